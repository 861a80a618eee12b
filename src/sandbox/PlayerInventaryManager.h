#pragma once

#include <string>
#include <string_view>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec3.h"
#include "sandbox/InventoryObject.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace data {
struct InventoryCategoryItem;
}

namespace character {
class CharacterMotor;
}

namespace service {
class NetViewComponent;
}

namespace sandbox {

class InventoryConnectionLine;

// The sandbox hands of a player character, on every copy of it. The owning client creates catalogue
// objects in front of the character, picks up the object it aims at, holds it at the distance it was
// picked at along the aim while the character moves, turns, drops, throws or deletes it; every other
// client mirrors the selection and draws the line from the holder's weapon to the held object. The
// owning client's copy takes the desktop keys (InventoryInputController).
//
// Creation goes through the master client, which keeps the arena's limit: at maxInvObjectsCount
// objects it removes the oldest one nobody holds (vehicles aside) before it spawns the new one, and
// refuses when there is none; so players creating at the limit at once leave exactly the limit. A car
// or motorbike counts against maxVehiclesCount instead (every vehicle of the scene, placed or not): at
// the limit the master removes a placed one nobody holds or drives, picked at random, and the player
// whose every vehicle is taken is told "too_many_vehicles" and nothing is asked. The
// master spawns every object (it may remove them all: the room lets only an object's creator remove
// it), with Takeover ownership; the requester claims the first object of its template spawned after the
// request and takes it over. A hostile client can neither spawn what the catalogue lacks, nor what
// the arena forbids, nor outside the map; it can only remove an object it holds.
//
// Remote calls on the character's view, each from its owner only:
//   "CreateSceneObj"  (string template, Vec3 position, Quat rotation)  MasterClient
//   "RemoveObject"    (int item view)                                    All: the master removes it when
//                                                                          the sender holds it
//   "ItemSelectedRPC" (int item view, int selector view, Vec3 grab point) All
//   "DecelectItemRPC" (int selector view)                                 All
//   "UpdStateOnNew"   (int item view, Vec3 grab point)                    to a player who joined: the
//                                                                          selection running here
class PlayerInventaryManager : public engine::Component {
 public:
  static constexpr float SELECT_DISTANCE = 20;
  static constexpr float GROUND_RAY_LENGTH = 25;
  static constexpr float GROUND_LIFT = 0.02f;
  static constexpr float LONG_OBJECT = 3;
  static constexpr float FOLLOW_RATE = 7.9f;
  static constexpr float DISTANCE_SPEED = 1.5f;
  static constexpr float TURN_PER_PIXEL = -0.505f;
  static constexpr float MIN_THROW_STRENGTH = 0.12f;
  static constexpr float THROW_SPEED = 80;
  static constexpr float DROP_LIFT = 1.2f;
  // Playable maps lie within this distance of the origin on every axis.
  static constexpr float MAP_EXTENT = 327.67f;
  static constexpr std::string_view NOT_CREATING = "-1";
  // The notice of a car refused at the arena's vehicle limit with every vehicle held or driven.
  static constexpr std::string_view TOO_MANY_VEHICLES = "too_many_vehicles";

  // Whether the sandbox places the catalogue entry: every object but the vehicles, and of those the
  // cars and motorbikes whose templates are sandbox vehicles.
  static bool Placeable(engine::World& world, const data::InventoryCategoryItem& item);

  engine::Ref<InventoryObject> currentItemObject;
  // Where new objects appear, in front of the character; a child of that name is made when unset.
  engine::Transform* itemPivotContainer = nullptr;
  InventoryConnectionLine* connectionLine = nullptr;
  float distanceToSelectedItem = 0;
  engine::Vec3 dirToItem;
  engine::Transform* bulletPivot = nullptr;
  std::string myCurrentCreatingObjPrfName{NOT_CREATING};

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The owning client asks the master for the catalogue object of that template; nothing while it holds
  // a selected object or when the catalogue or the arena does not offer the template.
  void CreateItem(std::string_view templateName);
  // Picks up the free selectable object the camera (without one, the weapon) aims at within
  // SELECT_DISTANCE. False when there is none.
  bool SelectItemInFront();
  void DeselectCurrentItem();
  void RemoveSelectedItem();
  void ThrowItem(float strengthK);
  void SetRotationDelta(float dx, float dy);
  void UpdateDistance(int sign);

  bool IsMine() const;
  bool IsHolding() const { return currentItemObject && currentItemObject->isSelected(); }

 private:
  void CreateSceneObj(const std::string& templateName, const engine::Vec3& position,
                      const engine::Quat& rotation);
  bool MakeRoom();
  bool MakeVehicleRoom();
  void RemoveObject(int itemViewId);
  void ItemSelectedRPC(int itemViewId, int selectorViewId, const engine::Vec3& grabPoint);
  void DecelectItemRPC(int selectorViewId);
  void OnSomeItemCreated(InventoryObject& item);
  void OnPlayerJoined(character::CharacterMotor& player);
  void EndSelection();
  bool SelectAlong(const engine::Ray& ray);
  engine::Transform& AimOrigin();
  int OwnViewId() const;

  service::NetViewComponent* view_ = nullptr;
  character::CharacterMotor* character_ = nullptr;
  engine::Ref<engine::GameObject> marker_;
  core::Subscription created_;
  core::Subscription joined_;
  core::Subscription crashed_;
};

}  // namespace sandbox
