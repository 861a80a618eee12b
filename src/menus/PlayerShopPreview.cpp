#include "menus/PlayerShopPreview.h"

#include <vector>

#include "character/PlayerClothingManager.h"
#include "data/DataModel.h"
#include "data/ShopItem.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/Transform.h"
#include "engine/templates/Templates.h"
#include "menus/IMenuCharacterLook.h"

namespace menus {

namespace {

void CollectPlaying(engine::GameObject& object, std::vector<engine::Component*>& playing) {
  for (const auto& component : object.components()) {
    engine::Component* part = component.get();
    if (!dynamic_cast<engine::ShapeRenderer*>(part) && !dynamic_cast<data::ShopItem*>(part) &&
        !dynamic_cast<character::PlayerClothingManager*>(part) && !dynamic_cast<IMenuCharacterLook*>(part)) {
      playing.push_back(part);
    }
  }
  for (engine::Transform* child : object.transform().children()) CollectPlaying(child->gameObject(), playing);
}

const engine::GameObject* CatalogueEntry(const std::vector<engine::GameObject*>& entries,
                                         std::string_view id) {
  for (engine::GameObject* entry : entries) {
    const auto* item = entry ? entry->GetComponent<data::ShopItem>() : nullptr;
    if (item && item->id == id) return entry;
  }
  return nullptr;
}

engine::Transform* FindPart(engine::Transform& root, std::string_view name) {
  for (engine::Transform* child : root.children()) {
    if (child->gameObject().name() == name) return child;
    if (engine::Transform* found = FindPart(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

engine::GameObject* PlayerShopPreview::SpawnForShow(engine::World& world, std::string_view templateName,
                                                    engine::Transform* parent) {
  engine::GameObject* object =
      world.Get<engine::Templates>().Instantiate(templateName, parent, std::nullopt, false);
  if (!object) return nullptr;
  std::vector<engine::Component*> playing;
  CollectPlaying(*object, playing);
  for (engine::Component* part : playing) world.Destroy(*part);
  if (parent) object->transform().SetLocalPosition(engine::Vec3(0, 0, 0));
  return object;
}

bool PlayerShopPreview::IsUnlocked() const {
  const data::DataModel* catalog = data::DataModel::instance(world());
  const engine::GameObject* entry = catalog ? CatalogueEntry(catalog->Players, characterId) : nullptr;
  const auto* item = entry ? entry->GetComponent<data::ShopItem>() : nullptr;
  return item && item->IsBought();
}

IMenuCharacterLook* PlayerShopPreview::Look() const {
  return GetComponent<IMenuCharacterLook>();
}

void PlayerShopPreview::ShowWeapon(std::string_view gunId) {
  shownWeapon_.clear();
  engine::Transform* hand = FindPart(transform(), "Guns");
  if (!hand) return;
  // The character carries every weapon model under its hand, each named after its shop id.
  for (engine::Transform* model : hand->children()) {
    const bool shown = model->gameObject().name() == gunId;
    model->gameObject().SetActive(shown);
    if (shown) shownWeapon_ = std::string(gunId);
  }
}

}  // namespace menus
