/*
 * Gives a placed object its catalogue identity and its way out of the world. Awake binds the
 * removal call and then looks the template up in the catalogue. Damage, the floor and a fall below
 * LOST_HEIGHT all lead to AskForRemoval, which reaches RemoveForEveryone through DestroySelfR, and
 * there each client decides whether it is the one to act.
 */
#include "sandbox/InventoryItem.h"

#include <functional>

#include "core/RpcTarget.h"
#include "data/DataModel.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace sandbox {

std::string InventoryItem::templateName() const {
  if (!_templateName.empty()) return _templateName;
  // "Wood Box(Clone)" becomes "WoodBox"; the loop also strips the repeated suffixes of a copy made
  // from a copy.
  std::string name = gameObject().name();
  for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
  std::erase(name, ' ');
  return name;
}

void InventoryItem::Awake() {
  view_ = GetComponent<service::NetViewComponent>();
  if (view_) {
    view_->On("DestroySelfR", core::RpcFrom::Anybody, std::function<void()>([this] { DestroySelfR(); }));
  }
  StampFromCatalog();
}

void InventoryItem::Update() {
  if (lostAsked_ || transform().position().y >= LOST_HEIGHT || !IsMine()) return;
  // Set before asking, because the object stays below the limit until it is removed and would
  // otherwise send the call every frame.
  lostAsked_ = true;
  AskForRemoval();
}

void InventoryItem::StampFromCatalog() {
  const data::DataModel* catalog = data::DataModel::instance(world());
  if (!catalog) return;
  // The view's template name wins over the object's own name. Without a match the fields keep
  // their present values.
  const std::string name = view_ && !view_->TemplateName().empty() ? view_->TemplateName() : templateName();
  for (const data::InventoryCategory& entry : catalog->InventoryCategories) {
    for (size_t i = 0; i < entry.items.size(); ++i) {
      if (!entry.items[i].object || entry.items[i].object->name() != name) continue;
      id = static_cast<uint8_t>(i);
      categoryId = entry.id;
      category = entry.categoryType;
      _templateName = name;
      return;
    }
  }
}

void InventoryItem::ApplyDamage(float val, int) {
  // Hit points are not clamped: from 50, three hits of 20 leave -10, and the third asks for
  // removal.
  hp -= val;
  if (hp <= 0) AskForRemoval();
}

void InventoryItem::RemoveFallenObject() {
  AskForRemoval();
}

void InventoryItem::AskForRemoval() {
  if (view_) {
    view_->RPC("DestroySelfR", core::RpcTarget::All);
  } else {
    DestroySelfR();
  }
}

void InventoryItem::ApplyHeal(float) {}

void InventoryItem::DestroySelfR() {
  RemoveForEveryone();
}

bool InventoryItem::IsMine() const {
  return !view_ || view_->IsOwnedLocally();
}

bool InventoryItem::RemoveForEveryone() {
  service::NetworkClient& client = world().Get<service::NetworkClient>();
  if (!view_ || !client.InRoom()) {
    world().Destroy(gameObject());
    return true;
  }
  // Exactly one actor number is chosen, so when the call reaches everyone the other clients return
  // false here.
  const int remover = view_->IsSceneObject() ? client.MasterClientActor() : view_->CreatorActor();
  if (remover != client.LocalActor()) return false;
  return client.Destroy(*view_);
}

}  // namespace sandbox
