/*
 * Lets a player's character ask for sandbox objects, hold them, and move, throw or delete them. A
 * request goes from the owner's CreateItem to the master's CreateSceneObj, which spawns; the new
 * object comes back through CreatedEvent to OnSomeItemCreated, which claims it by template name
 * and announces the hold. ItemSelectedRPC opens a hold and EndSelection closes it, and both work
 * on currentItemObject, marker_ and the connection line. On the owning client the held object is a
 * child of the marker, so Update moves the marker and the object follows. Awake has to run first,
 * since it provides the pivot and the line the other methods use.
 */
#include "sandbox/PlayerInventaryManager.h"

#include <cmath>
#include <functional>
#include <vector>

#include "character/CharacterMotor.h"
#include "core/IGameMessageLogger.h"
#include "core/RpcTarget.h"
#include "data/DataModel.h"
#include "data/LocalizatioManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/templates/ContentFile.h"
#include "engine/templates/Templates.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"
#include "match/ISandboxVehicle.h"
#include "sandbox/InventoryCarObject.h"
#include "sandbox/InventoryConnectionLine.h"
#include "sandbox/InventoryInputController.h"
#include "sandbox/SandboxState.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "weapons/PlayerWeaponManager.h"

namespace sandbox {

namespace {

using core::RpcFrom;
using engine::Quat;
using engine::Vec3;

// Scans the whole catalogue and returns the first entry whose object has this name. Null means
// either no catalogue or no such entry, and both callers treat the two as a refusal. The pointer
// leads into the catalogue itself, so it is not the caller's to free.
const data::InventoryCategoryItem* CatalogItem(engine::World& world, std::string_view templateName) {
  const data::DataModel* catalog = data::DataModel::instance(world);
  if (!catalog) return nullptr;
  for (const data::InventoryCategory& category : catalog->InventoryCategories) {
    for (const data::InventoryCategoryItem& item : category.items) {
      // An entry may have no object, so that is tested before its name is read.
      if (item.object && item.object->name() == templateName) return &item;
    }
  }
  return nullptr;
}

// Wider than the plain Vehicles test that picks which limit applies: Placeable uses it to turn
// down the other two categories, and MakeRoom to spare all three.
bool IsVehicle(data::InventoryCategoryType category) {
  return category == data::InventoryCategoryType::Vehicles ||
         category == data::InventoryCategoryType::OtherVehicles ||
         category == data::InventoryCategoryType::Horses;
}

// The placed vehicles the master client may remove to make room: those nobody holds or drives.
std::vector<InventoryCarObject*> FreeCars(engine::World& world) {
  std::vector<InventoryCarObject*> free;
  for (InventoryCarObject* car : world.FindObjectsOfType<InventoryCarObject>()) {
    if (!car->isSelected()) free.push_back(car);
  }
  return free;
}

// The scene's vehicles, placed or not, have reached the arena's limit.
bool VehiclesAtLimit(engine::World& world) {
  // Without an arena there is no limit. The test is "at or above", because callers ask before
  // adding one more: with a maximum of 10, nine vehicles still leave room and ten do not.
  const match::ArenaScript* arena = match::ArenaScript::instance(world);
  return arena && static_cast<int>(world.FindObjectsOfType<match::ISandboxVehicle>().size()) >=
                      arena->maxVehiclesCount;
}

void ShowNotice(engine::World& world, std::string_view key) {
  data::LocalizatioManager* texts = data::LocalizatioManager::instance(world);
  // Without the localization manager the English table is used, and a key missing there is shown
  // as it stands, so the player still gets some notice.
  const std::string text =
      texts ? texts->GetStringByKey(key)
            : std::string(data::LocalizedText(data::LanguageKey::English, key).value_or(key));
  world.logger().Write(engine::LogLevel::Info, text);
  if (auto* line = world.Singleton<core::IGameMessageLogger>()) line->LogMessage(text);
}

bool InsideMap(const Vec3& p) {
  // NaN and infinity come out false, so a received position with such a component is refused. The
  // bound itself belongs to the map: 327.67 passes on either side of zero, 328 does not.
  auto inside = [](float v) {
    return std::isfinite(v) && std::fabs(v) <= PlayerInventaryManager::MAP_EXTENT;
  };
  return inside(p.x) && inside(p.y) && inside(p.z);
}

}  // namespace

void PlayerInventaryManager::Awake() {
  view_ = GetComponent<service::NetViewComponent>();
  character_ = GetComponent<character::CharacterMotor>();
  // A pivot set by the template is kept. The one made here is placed in local space, 1.2 up and
  // 2.5 ahead, so it turns and moves with the character.
  if (!itemPivotContainer) {
    engine::GameObject& pivot = world().CreateObject("ItemPivot");
    pivot.transform().SetParent(&transform(), false);
    pivot.transform().SetLocalPosition(Vec3(0, 1.2f, 2.5f));
    itemPivotContainer = &pivot.transform();
  }
  if (!connectionLine) connectionLine = &gameObject().AddComponent<InventoryConnectionLine>();
  // The callback captures this, so the subscription is kept in created_ and must end before the
  // component does.
  created_ = world().Get<SandboxState>().CreatedEvent.Subscribe(
      [this](InventoryObject& item) { OnSomeItemCreated(item); });
  if (!view_) return;
  // The handlers take calls from the view's owner only, so a client cannot act through another
  // player's character.
  view_->On(
      "CreateSceneObj", RpcFrom::Owner,
      std::function<void(std::string, Vec3, Quat)>([this](std::string name, Vec3 position, Quat rotation) {
        CreateSceneObj(name, position, rotation);
      }));
  view_->On("RemoveObject", RpcFrom::Owner,
            std::function<void(int32_t)>([this](int32_t id) { RemoveObject(id); }));
  view_->On("ItemSelectedRPC", RpcFrom::Owner,
            std::function<void(int32_t, int32_t, Vec3)>([this](int32_t item, int32_t selector, Vec3 grab) {
              ItemSelectedRPC(item, selector, grab);
            }));
  view_->On("DecelectItemRPC", RpcFrom::Owner,
            std::function<void(int32_t)>([this](int32_t selector) { DecelectItemRPC(selector); }));
  // A player who joined late opens the hold by the same path as everyone else. The message carries
  // no selector, so this view's own id is filled in, which satisfies the selector check in
  // ItemSelectedRPC.
  view_->On("UpdStateOnNew", RpcFrom::Owner,
            std::function<void(int32_t, Vec3)>(
                [this](int32_t item, Vec3 grab) { ItemSelectedRPC(item, OwnViewId(), grab); }));
}

void PlayerInventaryManager::Start() {
  // Only the owner's copy gets an input controller, and not a second one if the character already
  // has it; remote copies must not react to local keys.
  if (IsMine() && !GetComponent<InventoryInputController>())
    gameObject().AddComponent<InventoryInputController>();
  joined_ = match::GameController::PlayerJoined(world()).Subscribe(
      [this](character::CharacterMotor& player) { OnPlayerJoined(player); });
  if (character_) {
    // Every copy hears of the crash, but only the owner acts, because DeselectCurrentItem then
    // tells the other clients.
    crashed_ = character_->PlayerCrashed.Subscribe([this](character::CharacterMotor&) {
      if (IsMine() && currentItemObject) DeselectCurrentItem();
    });
  }
}

void PlayerInventaryManager::OnDestroy() {
  // The subscriptions end first, so no event can open a new hold while the old one is being
  // closed.
  created_.Reset();
  joined_.Reset();
  crashed_.Reset();
  // A player who leaves, or whose character goes, lets go of what it held on every client.
  EndSelection();
}

bool PlayerInventaryManager::IsMine() const {
  // A character without a network view counts as local, which lets the owner-only methods run
  // without one.
  return !view_ || view_->IsOwnedLocally();
}

int PlayerInventaryManager::OwnViewId() const {
  return view_ ? view_->viewId : 0;
}

engine::Transform& PlayerInventaryManager::AimOrigin() {
  // The weapon's muzzle is preferred and the item pivot is the fallback. Update asks again each
  // frame instead of relying on the pointer from the moment of selection.
  if (const auto* weapons = GetComponent<weapons::PlayerWeaponManager>()) return weapons->FirstBulletPivot();
  return *itemPivotContainer;
}

bool PlayerInventaryManager::Placeable(engine::World& world, const data::InventoryCategoryItem& item) {
  if (!item.object) return false;
  // Past the category test only non-Vehicles entries are left, so this refuses OtherVehicles and
  // Horses and accepts everything else without loading a template.
  if (item.category != data::InventoryCategoryType::Vehicles) return !IsVehicle(item.category);
  std::string error;
  // A template that fails to load counts as not placeable; the error text is not passed on.
  const auto file = world.Get<engine::Templates>().Load(item.object->name(), error);
  if (!file) return false;
  // Only the root's own components are looked at, so a vehicle component on a child object does
  // not make the template placeable.
  for (const engine::ComponentDesc& component : file->root().components) {
    const std::string& type = component.type->name();
    if (type == "InventoryCarObject" || type == "InventoryMotoObject") return true;
  }
  return false;
}

// Checks the request locally before sending it, which spares a pointless call and gives the player
// a reason. The master repeats the catalogue, arena and room checks in CreateSceneObj, so a rule
// changed here has to change there too.
void PlayerInventaryManager::CreateItem(std::string_view templateName) {
  if (!IsMine() || IsHolding()) return;
  const data::InventoryCategoryItem* item = CatalogItem(world(), templateName);
  const match::ArenaScript* arena = match::ArenaScript::instance(world());
  if (!item || !Placeable(world(), *item) || (arena && !arena->IsCategoryAllowed(item->category))) {
    world().logger().Write(engine::LogLevel::Warning,
                           "the sandbox does not offer " + std::string(templateName));
    return;
  }
  // The limit alone does not stop the request: if some placed vehicle is free, the master removes
  // one to make room. The notice is for the case where nothing could be removed.
  if (item->category == data::InventoryCategoryType::Vehicles && VehiclesAtLimit(world()) &&
      FreeCars(world()).empty()) {
    ShowNotice(world(), TOO_MANY_VEHICLES);
    return;
  }
  Vec3 position = itemPivotContainer->position();
  const Quat rotation = itemPivotContainer->rotation();
  // Read from the catalogue's own object, since the new one does not exist yet.
  const auto* object = item->object->GetComponent<InventoryObject>();
  if (object && object->raycastGroundForSpawnPoint) {
    // Looks for ground straight below the pivot. A hit places the object 0.02 above it; with no
    // hit within 25 the pivot's height stays.
    if (auto hit = world().Get<engine::Physics>().Raycast(position, Vec3(0, -1, 0), GROUND_RAY_LENGTH)) {
      position = hit->point + Vec3(0, GROUND_LIFT, 0);
      // Never lower than the character's own position: with ground at 3 and the character at 5,
      // 3.02 is raised to 5.
      position.y = std::max(position.y, transform().position().y);
    }
  }
  // Must be set before the request goes out, because OnSomeItemCreated compares against it and the
  // object may appear during the call itself.
  myCurrentCreatingObjPrfName = std::string(templateName);
  if (view_) {
    view_->RPC("CreateSceneObj", core::RpcTarget::MasterClient, myCurrentCreatingObjPrfName, position,
               rotation);
  } else {
    CreateSceneObj(myCurrentCreatingObjPrfName, position, rotation);
  }
}

void PlayerInventaryManager::CreateSceneObj(const std::string& templateName, const Vec3& position,
                                            const Quat& rotation) {
  service::NetworkClient& client = world().Get<service::NetworkClient>();
  if (!client.IsMasterClient()) return;
  const data::InventoryCategoryItem* item = CatalogItem(world(), templateName);
  const match::ArenaScript* arena = match::ArenaScript::instance(world());
  // Everything is checked again because the arguments come from another client, and the position
  // is tested here as well.
  if (!item || !Placeable(world(), *item) || (arena && !arena->IsCategoryAllowed(item->category)) ||
      !InsideMap(position)) {
    world().logger().Write(engine::LogLevel::Warning, "creation of \"" + templateName + "\" refused");
    return;
  }
  // Room is made before the spawn, so the count does not pass the limit even for a moment.
  // Vehicles and other objects have separate limits, and a failed removal cancels the creation.
  if (!(item->category == data::InventoryCategoryType::Vehicles ? MakeVehicleRoom() : MakeRoom())) return;
  // A received quaternion need not have unit length, so it is normalized: (0, 0, 0, 2) becomes (0,
  // 0, 0, 1).
  client.Instantiate(templateName, position, rotation.Normalized(), 0, {}, service::OwnershipMode::Takeover);
}

// At the arena's limit, removes the oldest object nobody holds (vehicles aside); false when there is
// none to remove.
bool PlayerInventaryManager::MakeRoom() {
  const match::ArenaScript* arena = match::ArenaScript::instance(world());
  if (!arena) return true;
  std::vector<InventoryObject*> objects = world().FindObjectsOfType<InventoryObject>();
  // Held objects count towards the limit although the loop below passes them over, so the limit
  // can be reached with nothing to remove.
  if (static_cast<int>(objects.size()) < arena->maxInvObjectsCount) return true;
  InventoryObject* oldest = nullptr;
  for (InventoryObject* object : objects) {
    if (object->isSelected() || IsVehicle(object->category)) continue;
    // createdOrder grows with each object created, so the smallest number is the oldest.
    if (!oldest || object->createdOrder < oldest->createdOrder) oldest = object;
  }
  return oldest && oldest->RemoveForEveryone();
}

// At the arena's vehicle limit, removes one of the placed vehicles nobody holds or drives, chosen at
// random; false when there is none.
bool PlayerInventaryManager::MakeVehicleRoom() {
  if (!VehiclesAtLimit(world())) return true;
  const std::vector<InventoryCarObject*> free = FreeCars(world());
  // The limit counts every vehicle in the scene while this list has only the free ones, so it can
  // be empty here; the random pick below needs at least one.
  if (free.empty()) return false;
  return free[static_cast<size_t>(world().random().Range(0, static_cast<int>(free.size())))]
      ->RemoveForEveryone();
}

// The id is resolved on the receiving client. One that no longer leads to a sandbox object is
// ignored, for instance when the object vanished before the call came in.
void PlayerInventaryManager::RemoveObject(int itemViewId) {
  service::NetViewComponent* itemView = world().Get<service::NetworkClient>().FindView(itemViewId);
  InventoryObject* item = itemView ? itemView->GetComponent<InventoryObject>() : nullptr;
  if (!item) return;
  // Only what the sender holds: it owns it once its take-over has gone through.
  if (view_ && itemView->OwnerActor() != view_->CallInfo().senderActor) return;
  item->RemoveForEveryone();
}

void PlayerInventaryManager::OnSomeItemCreated(InventoryObject& item) {
  // The event reports every sandbox object created in this world, other players' included, so the
  // awaited template name is the filter.
  if (!IsMine() || item.templateName() != myCurrentCreatingObjPrfName) return;
  currentItemObject = &item;
  // Cleared at once, so a second object of the same template is not claimed for the same request.
  myCurrentCreatingObjPrfName = std::string(NOT_CREATING);
  if (item.view() && !item.IsMine()) item.view()->RequestOwnership();
  const Vec3 size = item.Size();
  // A long object is pushed ahead by half its length so that it does not reach back into the
  // character: one 5 long moves 2.5, one exactly 3 long stays.
  if (size.z > LONG_OBJECT) {
    item.transform().SetPosition(item.transform().position() +
                                 itemPivotContainer->forward() * (size.z * 0.5f));
  }
  // Such an object is placed but not held. A physics object is raised by 1.2 first so that it
  // falls into place, and no selection is announced.
  if (item.shouldDeselectAfterCreation) {
    if (item.isPhysicsObject)
      item.transform().SetPosition(item.transform().position() + Vec3(0, DROP_LIFT, 0));
    currentItemObject = nullptr;
    return;
  }
  const int itemViewId = item.view() ? item.view()->viewId : 0;
  // The hold itself begins in ItemSelectedRPC, on this client too; until then the object is
  // current but not selected. The grab point is the object's position after the shift above.
  if (view_) {
    view_->RPC("ItemSelectedRPC", core::RpcTarget::All, static_cast<int32_t>(itemViewId),
               static_cast<int32_t>(OwnViewId()), item.transform().position());
  }
}

bool PlayerInventaryManager::SelectItemInFront() {
  if (!IsMine() || IsHolding()) return false;
  if (const engine::Camera* camera = engine::Camera::Main(world())) {
    return SelectAlong(engine::Ray(camera->transform().position(), camera->transform().forward()));
  }
  engine::Transform& origin = AimOrigin();
  return SelectAlong(engine::Ray(origin.position(), origin.forward()));
}

bool PlayerInventaryManager::SelectAlong(const engine::Ray& ray) {
  auto hit = world().Get<engine::Physics>().Raycast(ray, SELECT_DISTANCE);
  if (!hit || !hit->collider) return false;
  // The collider may sit on a child of the object, so the search goes up through the parents.
  InventoryObject* item = hit->collider->GetComponentInParent<InventoryObject>();
  // Both sides need a view, because the hold is announced by view ids.
  if (!item || item->isSelected() || !item->isSelectable || !item->view() || !view_) return false;
  // The point that was hit becomes the grab point, so the object is held where the aim touched it
  // and not by its origin.
  view_->RPC("ItemSelectedRPC", core::RpcTarget::All, static_cast<int32_t>(item->view()->viewId),
             static_cast<int32_t>(OwnViewId()), hit->point);
  if (!item->IsMine()) item->view()->RequestOwnership();
  return true;
}

void PlayerInventaryManager::ItemSelectedRPC(int itemViewId, int selectorViewId, const Vec3& grabPoint) {
  // The selector must be this character's own view, so a call cannot open a hold in another's
  // name, and the grab point has to lie on the map.
  if (selectorViewId != OwnViewId() || !InsideMap(grabPoint)) return;
  service::NetViewComponent* itemView = world().Get<service::NetworkClient>().FindView(itemViewId);
  InventoryObject* item = itemView ? itemView->GetComponent<InventoryObject>() : nullptr;
  // Tested before EndSelection, so a call that names an unusable object leaves the present hold as
  // it was.
  if (!item || !item->isSelectable) return;
  // Another player's hold, or one of ours that went unannounced, ends first.
  EndSelection();
  // Keeps one holder per object: when two players grab it at about the same time, the announcement
  // that arrives last wins.
  for (auto* other : world().FindObjectsOfType<PlayerInventaryManager>()) {
    if (other != this && other->currentItemObject == item) other->EndSelection();
  }
  bulletPivot = &AimOrigin();
  engine::GameObject& marker = world().CreateObject("SelectionPoint");
  marker.transform().SetPositionAndRotation(grabPoint, itemPivotContainer->rotation());
  marker_ = &marker;
  // The direction is stored in the pivot's local space, so the hold swings with the aim. With an
  // unrotated pivot at the origin and a grab point at (0, 0, 6), the direction is (0, 0, 1) and
  // the distance 6; once the pivot faces +x, Update aims for (6, 0, 0).
  const Vec3 toItem = grabPoint - bulletPivot->position();
  dirToItem = bulletPivot->InverseTransformDirection(toItem.Normalized());
  distanceToSelectedItem = toItem.Magnitude();
  currentItemObject = item;
  item->Select(selectorViewId);
  item->tempHitPoint = &marker.transform();
  // Only the owner hangs the object on the marker, keeping its world pose so it does not jump.
  // Other copies leave its transform alone.
  if (IsMine()) item->transform().SetParent(&marker.transform(), true);
  connectionLine->startPos = bulletPivot;
  connectionLine->SetEndPos(item->transform().position());
  connectionLine->Show(true);
}

void PlayerInventaryManager::DecelectItemRPC(int selectorViewId) {
  if (selectorViewId != OwnViewId()) return;
  EndSelection();
}

// Closes the hold on this client only and may be called with nothing held. The object leaves the
// marker before the marker is destroyed, so it does not stay the child of a destroyed parent.
void PlayerInventaryManager::EndSelection() {
  if (InventoryObject* item = currentItemObject.Get()) {
    // Detaches only from this manager's own marker; an object that has some other parent keeps it.
    if (item->transform().parent() && marker_ && item->transform().parent() == &marker_->transform()) {
      item->transform().SetParent(nullptr, true);
    }
    item->tempHitPoint = nullptr;
    item->Deselect(OwnViewId());
  }
  if (connectionLine) connectionLine->Show(false);
  if (engine::GameObject* marker = marker_.Get()) world().Destroy(*marker);
  marker_ = nullptr;
  currentItemObject = nullptr;
}

void PlayerInventaryManager::DeselectCurrentItem() {
  if (!IsMine()) return;
  if (view_) {
    view_->RPC("DecelectItemRPC", core::RpcTarget::All, static_cast<int32_t>(OwnViewId()));
  } else {
    EndSelection();
  }
}

void PlayerInventaryManager::Update() {
  InventoryObject* item = currentItemObject.Get();
  // Also skips an object that was just claimed but whose ItemSelectedRPC has not yet run.
  if (!item || !item->isSelected()) return;
  bulletPivot = &AimOrigin();
  connectionLine->startPos = bulletPivot;
  engine::GameObject* marker = marker_.Get();
  // Other clients do not steer the object; they just keep the line's end on it.
  if (!IsMine() || !marker) {
    connectionLine->SetEndPos(item->transform().position());
    return;
  }
  engine::Transform& point = marker->transform();
  // The held object is the marker's child, so turning the marker with the pivot turns the object
  // with the character.
  point.SetRotation(itemPivotContainer->rotation());
  const Vec3 target =
      bulletPivot->position() + bulletPivot->TransformDirection(dirToItem) * distanceToSelectedItem;
  // Covers a share of the remaining gap each frame, so the object trails the aim smoothly: at 0.02
  // s the share is 0.158.
  point.SetPosition(Vec3::Lerp(point.position(), target, world().time().deltaTime * FOLLOW_RATE));
  connectionLine->SetEndPos(point.position());
}

void PlayerInventaryManager::UpdateDistance(int sign) {
  engine::GameObject* marker = marker_.Get();
  if (!IsHolding() || !marker || !bulletPivot) return;
  engine::Transform& point = marker->transform();
  const Vec3 along = (point.position() - bulletPivot->position()).Normalized();
  const float step = DISTANCE_SPEED * world().time().deltaTime * static_cast<float>(sign);
  point.SetPosition(point.position() + along * step);
}

void PlayerInventaryManager::SetRotationDelta(float dx, float) {
  InventoryObject* item = currentItemObject.Get();
  if (!IsHolding() || !item) return;
  // The second argument of the method is ignored. The turn is applied on the left, about the
  // pivot's up axis and not the object's own: dx of 10 gives an angle of -5.05. It goes to the
  // object and not the marker, whose rotation Update overwrites.
  const Quat turn = Quat::AngleAxis(dx * TURN_PER_PIXEL, itemPivotContainer->up());
  item->transform().SetRotation(turn * item->transform().rotation());
}

void PlayerInventaryManager::ThrowItem(float strengthK) {
  InventoryObject* item = currentItemObject.Get();
  if (!IsMine() || !IsHolding() || !item) return;
  // Taken from the line, holder to object, while the hold still stands. The object was fetched
  // beforehand for the same reason: ending the hold empties currentItemObject.
  const Vec3 direction =
      connectionLine->endPos -
      (connectionLine->startPos ? connectionLine->startPos->position() : AimOrigin().position());
  DeselectCurrentItem();
  // The engine's mesh colliders are triangle meshes, never convex: such an object is only dropped.
  if (item->GetComponentInChildren<engine::MeshCollider>()) return;
  // Weak throws are raised to the minimum: strength 0.5 gives a speed of 40, while 0.05 counts as
  // 0.12 and gives 9.6.
  item->Thow(direction.Normalized() * (std::max(strengthK, MIN_THROW_STRENGTH) * THROW_SPEED));
}

void PlayerInventaryManager::RemoveSelectedItem() {
  InventoryObject* item = currentItemObject.Get();
  if (!IsMine() || !item) return;
  // The id and the ownership are read before the hold ends.
  const int itemViewId = item->view() ? item->view()->viewId : 0;
  const bool owned = item->IsMine();
  DeselectCurrentItem();
  // RemoveObject refuses a sender who does not own the object, so while the take-over is still
  // pending the object is dropped and not deleted.
  if (!owned) {
    world().logger().Write(engine::LogLevel::Warning, "cannot remove an object before it is ours");
    return;
  }
  if (view_) {
    view_->RPC("RemoveObject", core::RpcTarget::All, static_cast<int32_t>(itemViewId));
  } else {
    item->RemoveForEveryone();
  }
}

void PlayerInventaryManager::OnPlayerJoined(character::CharacterMotor& player) {
  InventoryObject* item = currentItemObject.Get();
  // The newcomer missed the ItemSelectedRPC that opened this hold, so the holder sends it again,
  // to that player alone.
  if (!IsMine() || !IsHolding() || !item || !item->view() || !view_) return;
  if (&player.gameObject() == &gameObject()) return;
  const auto* playerView = player.GetComponent<service::NetViewComponent>();
  // A character owned by this client is no newcomer from elsewhere and needs no message.
  if (!playerView || playerView->IsOwnedLocally()) return;
  view_->RPCToPlayer("UpdStateOnNew", playerView->OwnerActor(), static_cast<int32_t>(item->view()->viewId),
                     item->transform().position());
}

}  // namespace sandbox
