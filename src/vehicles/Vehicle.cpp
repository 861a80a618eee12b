/*
 * Holds what vehicles share: seat, hit points, pose stream, sleeping physics and mounted gun. The
 * view's owner (IsMine) runs the sleep timers, while the authority (the rider's client, or the
 * owner when the seat is empty) simulates the body and counts hit points. Damage is sent to
 * everyone, the authority subtracts it and sends the result back, and at 0 each client that
 * accepts it starts the wreck. Seats are granted by the master client. Awake finds the components
 * and registers the calls, which Start and the handlers rely on.
 */
#include "vehicles/Vehicle.h"

#include <cmath>
#include <functional>
#include <string>

#include "character/CharacterMotor.h"
#include "character/DamageReciver2.h"
#include "character/SmoothMove.h"
#include "core/NetPacking.h"
#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/templates/Templates.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/WeaponsPoolManager.h"

namespace vehicles {

using character::CharacterMotor;
using core::RpcFrom;
using core::RpcTarget;
using engine::Vec3;

void Vehicle::Awake() {
  view_ = GetComponent<service::NetViewComponent>();
  body_ = GetComponent<engine::Rigidbody>();
  if (!smoothMove) smoothMove = GetComponent<character::SmoothMove>();
  if (!damageReciver) damageReciver = GetComponent<character::DamageReciver2>();
  // RemoveFallenObject deals its damage through this component, so a vehicle built without one
  // gets it here.
  if (!damageReciver) damageReciver = &gameObject().AddComponent<character::DamageReciver2>();
  // The boarding sensor waits for characters; the ground under a parked vehicle costs nothing.
  for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>(true)) {
    if (collider->isTrigger()) collider->SetMeetsStatic(false);
  }
  // SpawnEffect dereferences FumePivot without a check, so it must be set from here on.
  if (!FumePivot) FumePivot = &transform();
  if (!hudPivot) hudPivot = &transform();
  // Before any call can arrive: a joining player may hear the hit points with the vehicle itself.
  _hp = maxHP;
  // Invoke and CancelInvoke name the method by this string; the spelling must match in all those
  // calls.
  ExposeMethod("DisablePhysics", [this] { DisablePhysics(); });
  RegisterCalls();
  RegisterGunCalls();
}

// Without a view no network call is registered, so the handlers reached by a call can use view_.
void Vehicle::RegisterCalls() {
  if (!view_) return;
  // Calls open to anybody are checked in their handlers, because the right sender changes with the
  // rider and need not own the view.
  view_->On("ApplyDamageRPC", RpcFrom::Anybody,
            std::function<void(int32_t, int32_t)>(
                [this](int32_t dmg, int32_t from) { ApplyDamageRPC(dmg, from); }));
  view_->On("UpdateHp", RpcFrom::Anybody,
            std::function<void(float, int32_t)>([this](float hp, int32_t from) { UpdateHp(hp, from); }));
  view_->On("AskSeatR", RpcFrom::Anybody,
            std::function<void(int32_t)>([this](int32_t playerViewId) { AskSeatR(playerViewId); }));
  view_->On("OnPlayerSitMeRPC", RpcFrom::MasterClient,
            std::function<void(int32_t)>([this](int32_t playerViewId) { OnPlayerSitMeRPC(playerViewId); }));
  ownershipChanged_ =
      view_->OwnershipChanged.Subscribe([this](int newOwner, int) { OnOwnershipChanged(newOwner); });
  if (service::NetworkClient* client = Client()) {
    // A player who joins hears the hit points from the one who counts them.
    playerEntered_ = client->PlayerEntered.Subscribe([this](const service::PlayerInfo& player) {
      if (IsAuthority() && !crashed && view_) {
        // Attacker 0 means nobody, so the newcomer's client pays no experience for this message.
        view_->RPCToPlayer("UpdateHp", player.actor, _hp, static_cast<int32_t>(0));
      }
    });
  }
}

void Vehicle::Start() {
  isClone = !IsMine();
  // Until this is set, Update ignores ownership changes, as isClone has no meaningful value yet.
  started_ = true;
  EnablePhysics(IsMine());
  // Must follow EnablePhysics, which cancels pending DisablePhysics timers and would drop this
  // one.
  if (IsMine()) Invoke("DisablePhysics", FirstSleepDelay());
}

void Vehicle::Update() {
  if (isBusyByPlayer && !myDriver) {
    // The rider left the room: its character is gone on every client.
    FreeSeat();
  }
  const bool clone = !IsMine();
  // Ownership is compared with the last known state, so OnOwnerTransfer runs once for each change.
  if (started_ && clone != isClone) {
    isClone = clone;
    OnOwnerTransfer(clone);
  }
}

service::NetworkClient* Vehicle::Client() const {
  return world().Find<service::NetworkClient>();
}

bool Vehicle::IsMine() const {
  return !view_ || view_->IsOwnedLocally();
}

bool Vehicle::IsAuthority() const {
  // The rider comes before the owner: if actor 1 owns the vehicle and actor 2's character sits in
  // it, this is true on actor 2's client and false on actor 1's.
  if (const CharacterMotor* driver = myDriver.Get()) return driver->IsMine();
  return IsMine();
}

// The same rule as IsAuthority, given as an actor number, so that any client can compare it with
// the sender of a call or the owner of the stream. It is 0 without a driver's view and a view of
// its own.
int Vehicle::RightfulActor() const {
  if (const CharacterMotor* driver = myDriver.Get(); driver && driver->netView()) {
    return driver->netView()->OwnerActor();
  }
  return view_ ? view_->OwnerActor() : 0;
}

int Vehicle::VehicleViewId() const {
  return view_ ? view_->ViewId() : 0;
}

// Null when there is no client, the id is unknown or the view belongs to something other than a
// character.
CharacterMotor* Vehicle::CharacterOfView(int viewId) const {
  const service::NetworkClient* client = Client();
  const service::NetViewComponent* view = client ? client->FindView(viewId) : nullptr;
  return view ? view->GetComponent<CharacterMotor>() : nullptr;
}

// ---- Damage ----

void Vehicle::ApplyDamage(float val, int fromWhom) {
  // NaN must be stopped here, since converting it to an integer is undefined in C++. Fractions are
  // cut off below: 12.7 becomes 12.
  if (!view_ || _hp <= 0 || !std::isfinite(val) || val < 0) return;
  // Whole points, as far as an int goes.
  const int32_t points = static_cast<int32_t>(std::fmin(val, 1e9f));
  // The call reaches every client, but ApplyDamageRPC acts on the one with authority alone, so
  // each hit is counted once.
  view_->RPC("ApplyDamageRPC", RpcTarget::All, points, static_cast<int32_t>(fromWhom));
}

void Vehicle::ApplyHeal(float val) {
  if (std::isfinite(val) && val > 0) _hp = std::fmin(maxHP, _hp + val);
}

// Tells whether the sender of the current call may name fromWhom as the attacker. Outside a room
// there is nobody else to check, so the answer is yes.
bool Vehicle::SenderMayDamageFrom(int fromWhom) const {
  const service::NetworkClient* client = Client();
  if (!client || !client->InRoom()) return true;
  const int sender = view_->CallInfo().senderActor;
  // Damage of no one's: the battle-royale zone (the master client's) or the out-of-map floor (ours).
  if (fromWhom == 0) return sender == client->MasterClientActor() || sender == RightfulActor();
  const service::NetViewComponent* attacker = client->FindView(fromWhom);
  if (!attacker || attacker->OwnerActor() != sender) return false;
  const CharacterMotor* character = attacker->GetComponent<CharacterMotor>();
  // An attacker without a character, such as a vehicle firing under its own view id, passes; a
  // character must be alive.
  return !character || character->IsAlive();
}

bool Vehicle::SenderIsRightful() const {
  const service::NetworkClient* client = Client();
  return !client || !client->InRoom() || view_->CallInfo().senderActor == RightfulActor();
}

void Vehicle::ApplyDamageRPC(int32_t dmg, int32_t fromWhom) {
  // At 0 the wreck is already on its way; another hit would send a second zero and could credit
  // another destroyer.
  if (!IsAuthority() || dmg < 0 || _hp == 0) return;
  if (!SenderMayDamageFrom(fromWhom)) {
    world().logger().Write(engine::LogLevel::Warning, "vehicle " + std::to_string(VehicleViewId()) +
                                                          ": damage from " + std::to_string(fromWhom) +
                                                          " refused: the sender does not control it");
    return;
  }
  // Stops at exactly 0, which the tests for a destroyed vehicle compare with: 30 points less 45
  // gives 0, not -15.
  _hp = _hp - static_cast<float>(dmg) <= 0 ? 0 : _hp - static_cast<float>(dmg);
  if (crashed) return;
  // A hit wakes a sleeping vehicle up; it sleeps again the usual while later.
  if (IsMine() && !isBusyByPlayer) EnablePhysics(true);
  SendHp(fromWhom);
}

void Vehicle::SendHp(int fromWhom) {
  if (view_) {
    view_->RPC("UpdateHp", RpcTarget::All, _hp, static_cast<int32_t>(fromWhom));
  } else {
    UpdateHp(_hp, fromWhom);
  }
}

// Takes over the hit points counted by the authority, on its own client too. Values outside
// 0..maxHP and senders other than the rightful actor are refused, and nothing changes after the
// crash.
void Vehicle::UpdateHp(float newVal, int32_t fromWho) {
  if (crashed) return;
  if (!SenderIsRightful() || !std::isfinite(newVal) || newVal < 0 || newVal > maxHP) {
    world().logger().Write(engine::LogLevel::Warning,
                           "vehicle " + std::to_string(VehicleViewId()) + ": hit points " +
                               std::to_string(newVal) + " refused from actor " +
                               std::to_string(view_ ? view_->CallInfo().senderActor : 0));
    return;
  }
  _hp = newVal;
  if (newVal == 0) {
    const service::NetworkClient* client = Client();
    const service::NetViewComponent* destroyer = client ? client->FindView(fromWho) : nullptr;
    // Only the client that owns the destroyer's view pays the experience, so it is given once
    // although the call reaches everyone.
    if (destroyer && destroyer->IsOwnedLocally()) {
      if (CharacterMotor* character = destroyer->GetComponent<CharacterMotor>()) character->AddExp(expPoints);
    }
    StartRoutine(Wreck());
  } else if (newVal <= FIRE_HP_SHARE * maxHP && !Fire && Burns()) {
    weapons::WeaponsPoolManager* pool = weapons::WeaponsPoolManager::instance(world());
    if (pool) Fire = SpawnEffect(pool->carFire, true);
  }
}

// Attached effects follow the pivot, as the fire does; the others stay where they were spawned, as
// the blast does. An empty name spawns nothing.
engine::GameObject* Vehicle::SpawnEffect(const std::string& templateName, bool attached) const {
  if (templateName.empty()) return nullptr;
  engine::Transform& pivot = *FumePivot;
  return engine::Templates::Spawn(world(), templateName, pivot.position(), pivot.rotation(),
                                  attached ? &pivot : nullptr);
}

engine::Routine Vehicle::Wreck() {
  // Set before the rider is put out and listeners are told, so that seat, damage and gun calls
  // arriving from now on are turned down.
  crashed = true;
  if (CharacterMotor* driver = myDriver.Get()) {
    // The rider is put back on foot, unhurt, on every client at once.
    if (driver->IsMine()) driver->OnLeaveCar(*this);
    driver->GetOffHere();
  }
  Crashed.Invoke(*this);
  co_await engine::NextFrame();
  ShowWreck();
  co_await engine::Seconds(WreckDelay());
  // Looked up after the waits, because the client may have left the room or become master client
  // meanwhile.
  service::NetworkClient* client = Client();
  if (!client || !client->InRoom() || !view_) {
    world().Destroy(gameObject());
  } else if (view_->IsSceneObject() ? client->IsMasterClient()
                                    : view_->CreatorActor() == client->LocalActor()) {
    // The relay takes the removal from the master client for a scene vehicle, from its creator else.
    client->Destroy(*view_);
  }
}

void Vehicle::ShowWreck() {
  if (weapons::WeaponsPoolManager* pool = weapons::WeaponsPoolManager::instance(world())) {
    if (engine::GameObject* blast = SpawnEffect(pool->carExplosion, false))
      world().Destroy(*blast, BLAST_SECONDS);
  }
  if (IsAuthority()) AddCrashPhysics();
}

void Vehicle::AddCrashPhysics() {
  // A kinematic body is not moved by torque, so the spin is given to a simulated one.
  if (body_ && !body_->isKinematic()) body_->AddTorque(Vec3(0, CRASH_TORQUE, 0), engine::ForceMode::Impulse);
}

void Vehicle::RemoveFallenObject() {
  // Attacker 0 marks damage by nobody, which SenderMayDamageFrom accepts from the master client or
  // the rightful actor.
  if (damageReciver) damageReciver->Damage(FALLEN_DAMAGE, 0);
}

// ---- Seat ----

bool Vehicle::AreFreeForSitting() {
  // A missing pivot counts as an empty seat. Where there is one, a child under it blocks boarding
  // even if seatHolder_ says free.
  const bool seatEmpty = !PlayerPlacePivot || PlayerPlacePivot->childCount() == 0;
  return Alive() && !crashed && seatHolder_ == -1 && seatEmpty;
}

void Vehicle::AskSeat(CharacterMotor& player) {
  // This early check spares a useless call; the master client repeats it against its own state
  // before it decides.
  if (!player.IsMine() || !AreFreeForSitting()) return;
  const service::NetworkClient* client = Client();
  if (!view_ || !client || !client->InRoom()) {
    // Outside a room there is no master client to ask, so the seat is given at once.
    SeatGiven(player);
    return;
  }
  view_->RPC("AskSeatR", RpcTarget::MasterClient, static_cast<int32_t>(player.ViewId()));
}

// Decides on the master client alone, so competing requests are judged in one place. The character
// must belong to the sender, be alive, on foot and within BOARDING_REACH as the master client sees
// it.
void Vehicle::AskSeatR(int32_t playerViewId) {
  const service::NetworkClient* client = Client();
  if (!client || !client->IsMasterClient()) return;
  const CharacterMotor* player = CharacterOfView(playerViewId);
  const int sender = view_->CallInfo().senderActor;
  const bool atHand =
      player && Vec3::Distance(player->transform().position(), transform().position()) <= BOARDING_REACH;
  if (!player || !player->netView() || player->netView()->OwnerActor() != sender || !player->IsAlive() ||
      player->isInCar || !atHand || !AreFreeForSitting()) {
    world().logger().Write(engine::LogLevel::Info, "vehicle " + std::to_string(VehicleViewId()) +
                                                       ": seat not given to " + std::to_string(playerViewId));
    return;
  }
  view_->RPC("OnPlayerSitMeRPC", RpcTarget::All, playerViewId);
}

void Vehicle::OnPlayerSitMeRPC(int32_t playerViewId) {
  // A client that does not know the character leaves its seat as it is.
  if (CharacterMotor* player = CharacterOfView(playerViewId)) SeatGiven(*player);
}

void Vehicle::SeatGiven(CharacterMotor& player) {
  if (crashed) return;
  // Skipped when OnPlayerSitMe has already seated this player, so OnSeatTaken does not run twice;
  // our own player is still told below.
  if (seatHolder_ != player.ViewId() || myDriver.Get() != &player) {
    // The master client's word is the last: whoever sat here on this client gets off.
    if (CharacterMotor* previous = myDriver.Get()) previous->GetOffHere();
    GiveSeat(player);
  }
  if (player.IsMine()) player.OnEnterCar(*this);
}

void Vehicle::GiveSeat(CharacterMotor& player) {
  seatHolder_ = player.ViewId();
  myDriver = &player;
  isBusyByPlayer = true;
  CancelInvoke("DisablePhysics");
  // Comes last because overrides ask IsAuthority, which reads the driver set above.
  OnSeatTaken();
}

// Returns whether the player holds the seat afterwards. With claim false it merely asks; with
// claim true it also takes a free seat, but never one held by somebody else.
bool Vehicle::OnPlayerSitMe(CharacterMotor& player, bool claim) {
  if (seatHolder_ == player.ViewId() && myDriver.Get() == &player) return true;
  if (!claim || seatHolder_ != -1 || !Alive() || crashed) return false;
  GiveSeat(player);
  return true;
}

void Vehicle::OnPlayerLeaveMe(CharacterMotor& player) {
  // Compares the holder first, so a previous rider who leaves late cannot empty the seat of the
  // new one.
  if (seatHolder_ == player.ViewId()) FreeSeat();
}

void Vehicle::FreeSeat() {
  seatHolder_ = -1;
  myDriver = nullptr;
  isBusyByPlayer = false;
  // Stops the gun directly: the vehicle's own StopShooting needs a driver, and that is already
  // cleared here.
  if (gunController) gunController->StopShooting();
  OnSeatFreed();
  if (IsMine()) {
    // Replaces any timer still running, so the full leave delay counts from now: 4 seconds for a
    // plane, 7 for a helicopter.
    CancelInvoke("DisablePhysics");
    Invoke("DisablePhysics", LeaveSleepDelay());
  }
}

void Vehicle::OnOwnershipChanged(int newOwner) {
  const CharacterMotor* driver = myDriver.Get();
  const service::NetworkClient* client = Client();
  // Only the client whose own player is the driver reacts, and not when it is the new owner
  // itself.
  if (!driver || !driver->IsMine() || !client || newOwner == client->LocalActor()) return;
  // Our player sits here: nobody else drives the vehicle.
  world().logger().Write(engine::LogLevel::Warning, "vehicle " + std::to_string(VehicleViewId()) +
                                                        " taken by actor " + std::to_string(newOwner) +
                                                        " while our player rides it; asking it back");
  view_->RequestOwnership(service::OwnershipReason::Boarding);
}

void Vehicle::OnOwnerTransfer(bool hasBecomeClone) {
  // A new owner wakes the body if it has authority, which also restarts the sleep timer. A former
  // owner goes kinematic unless its own player is still the driver.
  EnablePhysics(!hasBecomeClone || IsAuthority());
}

// ---- Pose ----

void Vehicle::FollowStreamUnlessSimulated() {
  if (!smoothMove) return;
  // Simulating and following exclude each other, so equal flags mean the state is about to flip.
  // That is the moment to clear the buffer, in either direction.
  const bool simulated = IsAuthority();
  // A copy that starts following again forgets the poses of before.
  if (simulated == smoothMove->enabled()) smoothMove->BufferedPositions.clear();
  smoothMove->SetEnabled(!simulated);
}

// Position x, y, z, then angles x, y, z; ReadPose relies on this order and on the same two scales.
void Vehicle::WritePose(core::StreamWriter& out) const {
  const Vec3 position = transform().position();
  const Vec3 euler = transform().eulerAngles();
  for (const float value : {position.x, position.y, position.z}) {
    out.Write(core::NetPacking::ToShort(value, core::NetPacking::POSITION_SCALE));
  }
  for (const float value : {euler.x, euler.y, euler.z}) {
    out.Write(core::NetPacking::ToShort(value, core::NetPacking::ANGLE_SCALE));
  }
}

bool Vehicle::ReadPose(core::StreamReader& in, Vec3& position, Vec3& euler) const {
  int16_t values[6] = {};
  for (int16_t& value : values) {
    // A stream that ends early leaves position and euler untouched, as they are assigned after all
    // six values have arrived.
    if (!in.Read(value)) return false;
  }
  position = Vec3(values[0], values[1], values[2]) / core::NetPacking::POSITION_SCALE;
  euler = Vec3(values[3], values[4], values[5]) / core::NetPacking::ANGLE_SCALE;
  return true;
}

bool Vehicle::StreamCounts() const {
  // Between boarding and the change of ownership the owner is not yet the rider; poses streamed in
  // that time are dropped.
  return view_ && view_->OwnerActor() == RightfulActor();
}

void Vehicle::ShowPose(const Vec3& position, const Vec3& euler) {
  if (smoothMove) smoothMove->AddStreamPack(position, engine::Quat::Euler(euler));
}

// ---- Sleeping physics ----

void Vehicle::EnablePhysics(bool enable) {
  // Enabling alone is not enough: on a client without authority the body stays kinematic, so
  // physics does not fight the streamed poses.
  if (body_) body_->SetIsKinematic(!enable || !IsAuthority());
  FollowStreamUnlessSimulated();
  if (enable && IsMine()) {
    // Each wake-up drops the old timer, so the delay counts from the latest one.
    CancelInvoke("DisablePhysics");
    Invoke("DisablePhysics", SleepDelay());
  }
}

void Vehicle::DisablePhysics() {
  // EnablePhysics can set the timer on a ridden vehicle too; it then runs out without effect, and
  // FreeSeat sets a new one.
  if (isBusyByPlayer) return;
  EnablePhysics(false);
}

// ---- Mounted gun ----

void Vehicle::RegisterGunCalls() {
  if (!gunController) return;
  // The gun hands its shots to this vehicle, which sends them over its own view.
  gunController->shootRPCDelegate = this;
  gunController->parentNetView = view_;
  if (!view_) return;
  view_->On("StartShootRPC", RpcFrom::Anybody, std::function<void()>([this] { StartShootRPC(); }));
  view_->On("StopShootRPC", RpcFrom::Anybody, std::function<void()>([this] { StopShootRPC(); }));
  view_->On("PushBulletRPC", RpcFrom::Owner,
            std::function<void(Vec3, Vec3, float)>(
                [this](Vec3 pos, Vec3 rot, float time) { PushBulletRPC(pos, rot, time); }));
}

// With an empty seat no gun call is obeyed. Inside a room the sender must also be the rightful
// actor, which is the rider's once its character has a view.
bool Vehicle::SenderIsRider() const {
  if (!myDriver) return false;
  const service::NetworkClient* client = Client();
  if (!client || !client->InRoom() || view_->CallInfo().senderActor == RightfulActor()) return true;
  world().logger().Write(engine::LogLevel::Warning,
                         "vehicle " + std::to_string(VehicleViewId()) + ": gun call refused from actor " +
                             std::to_string(view_->CallInfo().senderActor) + ", who does not ride it");
  return false;
}

void Vehicle::StartShoot(float /*holdStrength*/) {
  const CharacterMotor* driver = myDriver.Get();
  if (!gunController || !driver || !driver->IsMine() || !Alive() || crashed) return;
  if (view_) {
    // The sender is among the receivers, so its own gun starts through the same handler and needs
    // no separate call.
    view_->RPC("StartShootRPC", RpcTarget::All);
  } else {
    StartShootRPC();
  }
}

void Vehicle::StopShooting() {
  const CharacterMotor* driver = myDriver.Get();
  if (!gunController || !driver || !driver->IsMine()) return;
  if (view_) {
    view_->RPC("StopShootRPC", RpcTarget::All);
  } else {
    StopShootRPC();
  }
}

// With one round left the count is 0 when this runs and the shot is sent; the next attempt arrives
// with -1 and is dropped.
void Vehicle::PushBulletForRPC(const Vec3& pos, const Vec3& rot, float timeSinceGameStart) {
  // The gun counts the round off before it asks: past the last one, fire held on shoots nothing.
  if (!gunController || gunController->ammo() < 0) return;
  if (view_) {
    view_->RPC("PushBulletRPC", RpcTarget::All, pos, rot, timeSinceGameStart);
  } else {
    PushBulletRPC(pos, rot, timeSinceGameStart);
  }
}

// Hits count for the rider, and for the vehicle itself when the seat is empty.
int Vehicle::AttackerViewId() const {
  const CharacterMotor* rider = myDriver.Get();
  return rider ? rider->ViewId() : VehicleViewId();
}

void Vehicle::StartShootRPC() {
  if (SenderIsRider() && Alive() && !crashed) gunController->StartShooting(0);
}

void Vehicle::StopShootRPC() {
  // Unlike starting, stopping does not ask whether the vehicle is alive, so a gun still firing at
  // the crash can be silenced.
  if (SenderIsRider()) gunController->StopShooting();
}

void Vehicle::PushBulletRPC(const Vec3& pos, const Vec3& rot, float time) {
  // One NaN or infinite number would spread through the bullet's position and direction, so the
  // whole shot is dropped.
  const bool finite = std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z) &&
                      std::isfinite(rot.x) && std::isfinite(rot.y) && std::isfinite(rot.z) &&
                      std::isfinite(time);
  if (finite && SenderIsRider() && !crashed) gunController->ShootFromRPC(pos, rot, time);
}

}  // namespace vehicles
