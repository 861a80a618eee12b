#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/IDestroyable.h"
#include "data/InventoryCategoryType.h"
#include "engine/Component.h"
#include "engine/math/Vec3.h"
#include "match/IFloorRemovable.h"

namespace service {
class NetViewComponent;
}

namespace sandbox {

// A networked object a player can place in the sandbox. It knows its catalogue entry (the catalogue
// stamps the template's numbers; a copy takes them from the catalogue by template name when it is
// created) and can be damaged: hit points are counted on each client apart from the damage that client
// applies, and the client that runs them out sends "DestroySelfR" (no arguments) to all.
//
// Fallen into the out-of-map floor, the owner's copy asks for its removal as running out of hit points
// does; so does an owner's copy that fell beside the floor (thrown beyond its edge) once it is below
// LOST_HEIGHT.
//
// Remote call on the object's view:
//   "DestroySelfR" ()  All, from anybody: the client that may remove the object (RemoveForEveryone)
//                       removes it; a second call finds nothing.
class InventoryItem : public engine::Component, public core::IDestroyable, public match::IFloorRemovable {
 public:
  uint8_t id = 0;  // position of the template in its category's list
  uint8_t categoryId = 0;
  data::InventoryCategoryType category = data::InventoryCategoryType::Props;
  float hp = 50;
  std::string _templateName;

  // Below the out-of-map floor, and well within the heights the pose stream carries.
  static constexpr float LOST_HEIGHT = -100;

  // _templateName when set; otherwise the object's name without "(Clone)" and blanks.
  std::string templateName() const;
  void SetTemplateName(std::string_view name) { _templateName = std::string(name); }

  void Awake() override;
  void Update() override;

  void ApplyDamage(float val, int fromWhom) override;
  void ApplyHeal(float val) override;

  Kind floorRemovableKind() const override { return Kind::SandboxObject; }
  bool IsOwnedLocally() const override { return IsMine(); }
  void RemoveFallenObject() override;

  // The object's network identity; null on an object without one.
  service::NetViewComponent* view() const { return view_; }
  // Whether this client owns the object (always outside a room or without a view).
  bool IsMine() const;
  // Removes the object here and on every client when this client is the one the room lets remove it:
  // its creator, or the master client for a scene object. Outside a room it goes at once. False when
  // this client may not.
  bool RemoveForEveryone();

 protected:
  virtual void DestroySelfR();

  service::NetViewComponent* view_ = nullptr;

 private:
  void StampFromCatalog();
  // "DestroySelfR" to every client, so that the one that may remove the object does.
  void AskForRemoval();

  bool lostAsked_ = false;
};

}  // namespace sandbox
