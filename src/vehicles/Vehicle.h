#pragma once

#include <cstdint>

#include "character/IPlayerSittableVehicle.h"
#include "core/Event.h"
#include "core/IDestroyable.h"
#include "core/IShootable.h"
#include "core/VehicleType.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/math/Vec3.h"
#include "match/IFloorRemovable.h"
#include "match/ISandboxVehicle.h"

namespace core {
class StreamReader;
class StreamWriter;
}  // namespace core

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace service {
class NetViewComponent;
class NetworkClient;
}  // namespace service

namespace character {
class CharacterMotor;
class DamageReciver2;
class SmoothMove;
}  // namespace character

namespace weapons {
class BaseWeaponScript;
}

namespace vehicles {

// The base of every vehicle with one seat: a networked object that can be hit, burns below 30 % of
// its hit points, blows up at 0 and is removed 2.7 s later; whose seat is given out by the master
// client; and whose physics sleeps while nobody drives it (a hit wakes it).
//
// Who decides: while somebody sits on the seat, the rider's client simulates the vehicle, counts its
// hit points and is the only one whose word ("UpdateHp", the pose stream) the others take; the rider
// asks for the vehicle's view on boarding and asks again whenever somebody else takes it. An empty
// vehicle is its owner's.
//
// The seat: our player's client asks the master client ("AskSeatR"); the master client gives a free
// seat to a living character of the asker that rides nothing and stands at the vehicle
// ("OnPlayerSitMeRPC", to everyone), so two players boarding at once never share it. The rider's client then
// sits down on every client with the character's "OnEnterCarRPC" and gets off with its "OnLeaveCarRPC". A
// rider that leaves the room frees the seat on every client.
//
// Remote calls on the vehicle's view (arguments in order):
//   "ApplyDamageRPC"(int dmg, int fromWhom)    the attacker's client -> All; the rider's (or owner's)
//                                              client counts it
//   "UpdateHp"(float hp, int fromWhom)         the rider's (or owner's) client -> All, and to a player
//                                              who joins
//   "AskSeatR"(int playerViewId)               the boarding client -> MasterClient
//   "OnPlayerSitMeRPC"(int playerViewId)       the master client -> All
//   "StartShootRPC"(), "StopShootRPC"()        the rider's client -> All; the mounted gun starts and
//                                              stops its fire
//   "PushBulletRPC"(Vec3 pos, Vec3 rot, float time)
//                                              the rider's client, owning the view -> All; one shot of
//                                              the mounted gun from that pose
//
// The mounted gun (gunController, optional): the vehicle sends its synchronised shots over its own
// view, so its bullets skip the vehicle and hit as the vehicle's (the attacker is the vehicle's view).
// Its clip is counted by the client that owns the vehicle and never refilled: once it is empty the
// gun fires no more.
class Vehicle : public character::IPlayerSittableVehicle,
                public core::IShootable,
                public core::IDestroyable,
                public match::IFloorRemovable,
                public match::ISandboxVehicle {
 public:
  // At or below this share of maxHP the vehicle burns.
  static constexpr float FIRE_HP_SHARE = 0.3f;
  // From the explosion to the removal.
  static constexpr float DESTROY_DELAY = 2.7f;
  static constexpr float CRASH_TORQUE = 160;
  static constexpr float BLAST_SECONDS = 3;
  // The master client gives the seat only to a character this close (as its copy stands there).
  static constexpr float BOARDING_REACH = 8;
  // What the out-of-map floor deals to a fallen vehicle.
  static constexpr float FALLEN_DAMAGE = 10000;

  // ---- Template ----
  core::VehicleType vehicleType = core::VehicleType::Car;
  float maxHP = 100;
  // The seat: the rider becomes its child.
  engine::Transform* PlayerPlacePivot = nullptr;
  // Experience for the player who wrecks the vehicle.
  int expPoints = 10;
  // Where the vehicle's overhead indicator floats.
  engine::Transform* hudPivot = nullptr;
  // Where fire and explosion appear; the vehicle itself unless set.
  engine::Transform* FumePivot = nullptr;
  // The mounted gun, if any.
  weapons::BaseWeaponScript* gunController = nullptr;

  // ---- State ----
  float _hp = 0;
  character::SmoothMove* smoothMove = nullptr;
  // This client does not own the vehicle's view.
  bool isClone = false;
  character::DamageReciver2* damageReciver = nullptr;
  engine::Ref<character::CharacterMotor> myDriver;
  bool isBusyByPlayer = false;
  // The wreck sequence has started.
  bool crashed = false;
  engine::Ref<engine::GameObject> Fire;

  // Raised on every client as the wreck sequence starts.
  core::Event<Vehicle&> Crashed;

  float hp() const { return _hp; }
  bool Alive() const { return _hp > 0; }
  // This client owns the vehicle's view (also when it has none).
  bool IsMine() const;
  // This client simulates the vehicle: the rider's, or the owner's while nobody rides it.
  bool IsAuthority() const;
  // The player whose word counts: the rider's, or the owner's while nobody rides it.
  int RightfulActor() const;
  // The view id of the character the seat belongs to here; -1 when free.
  int SeatHolder() const { return seatHolder_; }
  service::NetViewComponent* netView() const { return view_; }

  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- Damage ----
  // A hit seen by this client: sent to everyone as whole points, counted by the rider's client.
  void ApplyDamage(float val, int fromWhom) override;
  void ApplyHeal(float val) override;

  // ---- Seat ----
  // Our player asks the master client for the seat.
  void AskSeat(character::CharacterMotor& player);
  core::VehicleType VehicleKind() const override { return vehicleType; }
  int VehicleViewId() const override;
  bool AreFreeForSitting() override;
  engine::Transform* SeatPivot() const override { return PlayerPlacePivot; }
  bool OnPlayerSitMe(character::CharacterMotor& player, bool claim) override;
  void OnPlayerLeaveMe(character::CharacterMotor& player) override;

  // ---- Out-of-map floor ----
  Kind floorRemovableKind() const override { return Kind::Vehicle; }
  bool IsOwnedLocally() const override { return IsMine(); }
  void RemoveFallenObject() override;

  // ---- Mounted gun ----
  bool Shootable() const { return gunController != nullptr; }
  // The rider's client: the gun starts and stops on every client.
  void StartShoot(float holdStrength) override;
  void StopShooting() override;
  void PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot, float timeSinceGameStart) override;
  // The gun's hits are the rider's; an empty vehicle's are its own.
  int AttackerViewId() const override;

  // How hard the rider works the engine, 0..1: known on the rider's client, 0 elsewhere.
  virtual float Throttle() const { return 0; }

  // ---- Sandbox ----
  bool IsOccupied() const override { return isBusyByPlayer; }

  // Physics on (driven) or asleep.
  void EnablePhysics(bool enable) override;
  // Puts the physics to sleep unless somebody sits on the seat.
  void DisablePhysics();

 protected:
  // How long after the first frame and after each wake-up an empty vehicle's physics sleeps.
  virtual float FirstSleepDelay() const { return 3; }
  virtual float SleepDelay() const { return 5; }
  // How long after the rider got off.
  virtual float LeaveSleepDelay() const { return SleepDelay(); }
  // Every client, as the master client gave the seat and as it became free.
  virtual void OnSeatTaken() {}
  virtual void OnSeatFreed() {}
  // The view moved to another client (true) or here (false).
  virtual void OnOwnerTransfer(bool hasBecomeClone);
  // Every client, a frame after the wreck began: the explosion and, on the authority, the push of
  // AddCrashPhysics; the vehicle is removed WreckDelay() later.
  virtual void ShowWreck();
  virtual float WreckDelay() const { return DESTROY_DELAY; }
  virtual void AddCrashPhysics();
  // Whether it burns at or below FIRE_HP_SHARE.
  virtual bool Burns() const { return true; }
  // The wreck's fire and explosion effects, from the projectile pool's templates.
  engine::GameObject* SpawnEffect(const std::string& templateName, bool attached) const;
  service::NetworkClient* Client() const;
  // The rider's (or owner's) copy is simulated; every other one follows the stream by SmoothMove.
  void FollowStreamUnlessSimulated();
  // The pose in the stream: position x, y, z in hundredths, Euler angles x, y, z in tenths of a
  // degree (six shorts).
  void WritePose(core::StreamWriter& out) const;
  bool ReadPose(core::StreamReader& in, engine::Vec3& position, engine::Vec3& euler) const;
  // The stream comes from the player whose word counts: one who took the view from the rider is
  // not shown.
  bool StreamCounts() const;
  void ShowPose(const engine::Vec3& position, const engine::Vec3& euler);
  engine::Rigidbody* body_ = nullptr;

 private:
  void RegisterCalls();
  void ApplyDamageRPC(int32_t dmg, int32_t fromWhom);
  void UpdateHp(float newVal, int32_t fromWho);
  void AskSeatR(int32_t playerViewId);
  void OnPlayerSitMeRPC(int32_t playerViewId);
  // Every client: the master client gave the seat to that player.
  void SeatGiven(character::CharacterMotor& player);
  void GiveSeat(character::CharacterMotor& player);
  void FreeSeat();
  character::CharacterMotor* CharacterOfView(int viewId) const;
  // The sender of the call being handled may hit with the attacker `fromWhom`.
  bool SenderMayDamageFrom(int fromWhom) const;
  // The sender of the call being handled is the player whose word counts.
  bool SenderIsRightful() const;
  void SendHp(int fromWhom);
  void RegisterGunCalls();
  // The sender of the call being handled is the client of the character on the seat.
  bool SenderIsRider() const;
  void StartShootRPC();
  void StopShootRPC();
  void PushBulletRPC(const engine::Vec3& pos, const engine::Vec3& rot, float time);
  engine::Routine Wreck();
  void OnOwnershipChanged(int newOwner);

  service::NetViewComponent* view_ = nullptr;
  int seatHolder_ = -1;
  bool started_ = false;
  core::Subscription ownershipChanged_, playerEntered_;
};

}  // namespace vehicles
