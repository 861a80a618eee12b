/*
 * Builds show-only copies of characters and drives the one on display in the menu. SpawnForShow
 * instantiates a template inactive, gathers the components that would play and destroys them
 * before the caller activates the object. On the finished character, the pose and speed calls both
 * go through MenuAnimator, which puts the menu's controller in place first, while ShowWeapon
 * switches the models under the hand.
 */
#include "menus/PlayerShopPreview.h"

#include <vector>

#include "character/CharacterPose.h"
#include "character/PlayerClothingManager.h"
#include "data/DataModel.h"
#include "data/ShopItem.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/templates/Templates.h"
#include "menus/IMenuCharacterLook.h"

namespace menus {

namespace {

// Walks the object and its whole subtree, appending what must go. It only gathers, so no component
// list changes while it is being looped over; the caller destroys afterwards.
void CollectPlaying(engine::GameObject& object, std::vector<engine::Component*>& playing) {
  // A posed model keeps its pose and the animator that drives it.
  const bool posed = object.GetComponent<character::CharacterPose>() != nullptr;
  for (const auto& component : object.components()) {
    engine::Component* part = component.get();
    // An animator survives only on the very object that has the CharacterPose; animators on other
    // objects, parents and children included, are gathered.
    const bool kept =
        dynamic_cast<engine::ShapeRenderer*>(part) || dynamic_cast<data::ShopItem*>(part) ||
        dynamic_cast<character::PlayerClothingManager*>(part) || dynamic_cast<IMenuCharacterLook*>(part) ||
        dynamic_cast<character::CharacterPose*>(part) || (posed && dynamic_cast<engine::Animator*>(part));
    if (!kept) playing.push_back(part);
  }
  for (engine::Transform* child : object.transform().children()) CollectPlaying(child->gameObject(), playing);
}

// Null entries and entries without a ShopItem are skipped, and the first matching id wins.
const engine::GameObject* CatalogueEntry(const std::vector<engine::GameObject*>& entries,
                                         std::string_view id) {
  for (engine::GameObject* entry : entries) {
    const auto* item = entry ? entry->GetComponent<data::ShopItem>() : nullptr;
    if (item && item->id == id) return entry;
  }
  return nullptr;
}

// Searches depth first: a child's whole subtree is tried before its next sibling, so the first
// match need not be the shallowest. The root itself is not tested.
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
  // Only the position is reset to the parent's origin; rotation and scale stay as instantiated.
  if (parent) object->transform().SetLocalPosition(engine::Vec3(0, 0, 0));
  return object;
}

bool PlayerShopPreview::IsUnlocked() const {
  const data::DataModel* catalog = data::DataModel::instance(world());
  const engine::GameObject* entry = catalog ? CatalogueEntry(catalog->Players, characterId) : nullptr;
  const auto* item = entry ? entry->GetComponent<data::ShopItem>() : nullptr;
  // A missing catalogue, entry or ShopItem counts as locked.
  return item && item->IsBought();
}

IMenuCharacterLook* PlayerShopPreview::Look() const {
  return GetComponent<IMenuCharacterLook>();
}

engine::Animator* PlayerShopPreview::animator() const {
  const auto* pose = GetComponentInChildren<character::CharacterPose>(true);
  return pose ? pose->GetComponent<engine::Animator>() : nullptr;
}

engine::Animator* PlayerShopPreview::MenuAnimator() {
  engine::Animator* model = animator();
  // The flag records whether SetController succeeded. After a failure the next call tries again,
  // and until one succeeds null is returned, so speed and pose requests do nothing.
  if (model && !menuController_) menuController_ = model->SetController(MENU_CONTROLLER);
  return menuController_ ? model : nullptr;
}

void PlayerShopPreview::SetAnimationSpeed(float speed) {
  if (engine::Animator* model = MenuAnimator()) model->speed = speed;
}

void PlayerShopPreview::PlayMenuPose(std::string_view state) {
  if (engine::Animator* model = MenuAnimator()) model->Play(state);
}

void PlayerShopPreview::ShowWeapon(std::string_view gunId) {
  // Cleared first, so a character without a hand or without that weapon reports an empty id.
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
