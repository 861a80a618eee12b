#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BodyPart.h"
#include "core/CameraMode.h"
#include "core/Event.h"
#include "core/IDestroyable.h"
#include "core/IIShootableThrowable.h"
#include "core/IShootable.h"
#include "core/NetView.h"
#include "core/RpcTarget.h"
#include "core/TeamID.h"
#include "core/VehicleType.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/LayerMask.h"
#include "weapons/IWeaponHolder.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class CharacterController;
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace weapons {
class ArmGrenade;
class BaseWeaponScript;
}  // namespace weapons

namespace character {

class CharacterAnimation;
class CharacterAudioController;
class IPlayerSittableVehicle;
class JetPack;

// The match record of one character.
struct PlayerInfo {
  std::string name = "Player";
  float hitPoints = 0;  // 0 means dead
  std::string playerIcon;
  int max_hp = 70;
  int deathCount = 0;
  int killAssistsCount = 0;
  int score = 0;
};

// The rooster at the root of every character of a match. Its owner simulates it: every frame the
// movement input becomes a velocity, gravity and jumps change the vertical speed, and the capsule is
// moved. Everyone else shows a copy that follows the owner's state stream, 0.2 s behind.
//
// Health: a hit is checked by the client that saw it (the shooter's), on its copy of the victim, and
// sent to everyone as "DamageRPC"; the victim's owner lowers the hit points and tells everyone the
// new value with "UpdateHP". At 0 every client runs the death: the character falls, its body gives
// way to a ghost, and the match controller credits the kill and the assists. The owner names the
// killer with "KilledByR" just before its "UpdateHP" with 0, so every client credits the same one.
// "RespawnRPC" brings the character back; it stays at 0 HP (unhurt and unable to move) for half a
// second after it reappears.
//
// Remote calls on the character's view (arguments in order):
//   "OnStartJetFlyingRPC"(), "OnStopJetFlyingRPC"()              owner -> Others
//   "EnterPauseModeRPC"(), "OutFromPauseModeRPC"()               our player -> All
//   "StartShootRPC"(), "StopShootingRPC"()                       owner -> Others
//   "PushBulletRPC"(vector3 pos, vector3 rot, float timeSinceGameStart)   owner's weapon -> All
//   "ThrowBulletRPC"(vector3 pos, vector3 rot, float strength)            owner's weapon -> All
//   "ThrowGrenadeRPC"(byte grenadeType)                          owner -> All
//   "ThrowGrenadeEvR"(vector3 pos, vector3 dir, byte grenadeType) owner -> All
//   "DamageRPC"(float dmg, int fromWhom)                         the client that saw the hit -> All
//   "KilledByR"(int killerId)                                    owner -> Others, before "UpdateHP" 0
//   "UpdateHP"(float newHP)                                      owner -> All
//   "RespawnRPC"()                                               owner -> All
//   "UpdStateOnNew"(float newHP, byte frags, short score, int myCurrentSittingCar, byte gunId)
//                                                                 our player -> the joining player
//   "SynsPropsR"(byte killsCount, byte assistsCount, byte deathsCount, short score)
//                                                                 owner -> Others (and the joining player)
//   "OnEnterCarRPC"(int carViewId), "OnLeaveCarRPC"(int carViewId) owner -> All
// State stream, seven shorts: position x, y, z in hundredths, yaw in tenths of a degree, movement
// input x, y in hundredths, spine pitch in tenths of a degree.
//
// Pickups are triggers tagged "Ammo", "LootGun", "Grenade", "SmokeGrenade", "MolotovGrenade", "Life"
// and "JetPack". Only the owner's client decides on a touch (it knows what its character can use);
// it removes its own copy and, through the world's IPickups, has every other client remove theirs.
class CharacterMotor : public engine::Component,
                       public core::IDestroyable,
                       public core::IShootable,
                       public core::IIShootableThrowable,
                       public weapons::IWeaponHolder {
 public:
  static constexpr float MAX_NEGATIVE_SPEED_VALUE = 30;
  // A jump press is checked on this many frames, the first at once.
  static constexpr int JUMP_CHECK_FRAMES = 10;
  // The landing sound plays only after more time than this in the air.
  static constexpr float LANDING_SOUND_AIR_TIME = 0.5f;
  static constexpr float TURN_SPEED = 600;   // degrees per second, turning to aim
  static constexpr float AIM_TOLERANCE = 1;  // degrees
  static constexpr float MARKING_DISTANCE = 120;
  // Remote copies show the owner's state this long after it arrived.
  // After a respawn the character stays at 0 HP this long once it shows again.
  static constexpr float RESPAWN_PROTECTION = 0.5f;
  // What the pickups give.
  static constexpr float LIFE_HEAL = 25;
  static constexpr float JETPACK_FUEL_BONUS = 7;

  struct BonusSounds {
    std::shared_ptr<const engine::AudioClip> lifeHeart;
    std::shared_ptr<const engine::AudioClip> ammo;
    std::shared_ptr<const engine::AudioClip> jump;
    std::shared_ptr<const engine::AudioClip> grounded;
  };

  // One received stream sample.
  struct BufferRecord {
    engine::Vec3 pos;
    double time = 0;  // network clock, when it was received here
    float spineAngle = 0;
    float eulerY = 0;
  };

  // Raised on every score change of any character of the world.
  static core::Event<CharacterMotor&>& ScoreChanged(engine::World& world = engine::World::Current());
  // A period's counters as a character's owner had them when it started them again from 0.
  struct PeriodCounters {
    int kills = 0;
    int assists = 0;
    int deaths = 0;
    int score = 0;
    friend bool operator==(const PeriodCounters&, const PeriodCounters&) = default;
  };
  // Raised on every client when a character's counters start again from 0: on the owner at once, on the
  // others when its 0s arrive, after every update the owner sent before them (the reliable channel keeps
  // their order). It carries the counters as they stood, the period's last word on them.
  static core::Event<CharacterMotor&, const PeriodCounters&>& CountersRestarted(
      engine::World& world = engine::World::Current());
  // On the client that saw it, when a hit on one of a character's body parts was sent: (character,
  // damage, attacker view id).
  static core::Event<CharacterMotor&, float, int>& BodyPartHit(
      engine::World& world = engine::World::Current());
  // While the battle-royale lobby waits for its players, hits on body parts are ignored (damage by
  // other paths still counts). The lobby's waiting panel sets it; false in a world without one.
  static bool& BattleRoyaleLobbyWaiting(engine::World& world = engine::World::Current());

  // On the owner, after a hit lowered the hit points: (character, attacker view id).
  core::Event<CharacterMotor&, int> DamagedBySomeone;
  // On every client when the character dies.
  core::Event<CharacterMotor&> PlayerCrashed;
  // On every client when a respawn has placed the character.
  core::Event<CharacterMotor&> PlayerRespawned;

  PlayerInfo playerInfo;
  int fragsCount = 0;
  int lastDamagedMeViewId = 0;
  // The attacker id frozen at the moment of death.
  int lastKillerId = 0;
  // Distinct attackers since the last respawn, in first-hit order.
  std::vector<int> myDamagers;
  // The ghost of the current death (from the projectile pool); cleared at respawn.
  engine::Ref<engine::GameObject> killFXgo;
  // Death sounds; one is picked at random when the ghost appears.
  std::vector<std::shared_ptr<const engine::AudioClip>> killSXs;
  // The model's parts hidden while the character is dead (the body parts' colliders with them).
  std::vector<engine::GameObject*> bodyObjects;

  // Movement input: x strafe (right positive), y forward; each in [-1, 1], not normalised.
  engine::Vec2 moveNormalDir;
  float vertVelocity = 0;
  engine::CharacterController* characterController = nullptr;
  float gravity = 20;
  float jumpSpeed = 11;
  float SpeedValue = 5;
  // Used by the move step; SpeedValue once the start routine has run.
  float currentSpeed = 0;
  float timeInAir = 0;
  // The velocity of the last move step.
  engine::Vec3 bufMoveDir;
  float prevVelocityX = 0;
  float prevVelocityY = 0;
  engine::Vec3 TargetAndLookPoint;
  bool isInRotatingState = false;
  bool isJetFlying = false;
  JetPack* myJetPack = nullptr;
  bool isPaused = false;
  // Holding fire: set by "StartShootRPC", cleared by "StopShootingRPC", on every client.
  bool isNowShooting = false;
  float lastShootTime = 0;
  uint8_t bufGrenadeType = 0;
  engine::Transform* grenagePivot = nullptr;
  // Where the HUD floats this character's plate; the character itself unless set.
  engine::Transform* hudPivot = nullptr;
  // The grenade of the last throw (from the projectile pool).
  weapons::ArmGrenade* grenade = nullptr;
  // Game time at which our player last had this character in sight.
  float lastAtGunPointTime = 0;
  core::TeamID myTeam = core::TeamID::None;
  bool isInCar = false;
  // The view id of the vehicle being ridden, -1 on foot.
  int mySittingCarViewId = -1;
  // The vehicle offered for boarding: the free one whose sensor our player stands in.
  engine::Ref<IPlayerSittableVehicle> myCar;
  // On every client as the character sits down in a vehicle and as it gets off.
  core::Event<IPlayerSittableVehicle&> PlayerSitCar;
  core::Event<IPlayerSittableVehicle&> PlayerLeaveCar;
  engine::AudioSource* footstepsAudio = nullptr;
  engine::AudioSource* BonusAudioSource = nullptr;
  BonusSounds bonusSounds;
  CharacterAnimation* characterAnimation = nullptr;
  CharacterAudioController* characterAudioController = nullptr;

  // Received state of a remote copy.
  std::vector<BufferRecord> BufferedPositions;
  engine::Vec3 recivedPlayerPos;
  float recivedPlayerRotY = 0;
  float cloneSpineEules = 0;
  int index = 0;
  float smt = 0;
  engine::Quat q1 = engine::Quat::Identity();
  engine::Quat q2 = engine::Quat::Identity();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  // Pickups: every client for its copy. Boarding sensors: our player.
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The character's network identity; null when it has none.
  core::NetView* netView() const override { return view_; }
  int ViewId() const;
  // This client simulates the character (also when it has no network identity).
  bool IsMine() const override;
  // The animator of its CharacterAnimation.
  engine::Animator* HolderAnimator() const override;

  // ---- Movement (owner) ----
  void Jump();
  bool CanJump() const { return IsGrounded(); }
  bool IsGrounded() const;
  bool isInAir() const { return !IsGrounded(); }
  // The third-person camera's aim point 10 units ahead; turns the character when it moves, in the
  // near view or while shooting.
  void SetTargetAndLookPoint(const engine::Vec3& point, core::CamMode camMode);
  // Run key of the movement input: 1 forward or right, 0 backward or left, 0.5 standing.
  float GetRunDir() const;
  // |yaw of the character - yaw towards TargetAndLookPoint|, both in [0, 360), no wrap-around.
  float HorizontalDeltaAngleToTarget() const;
  // The turn-to-aim routine: towards TargetAndLookPoint at TURN_SPEED; then the action, if any.
  engine::Routine RotateToTargetPoint(std::function<void()> actionOnRotationComplete);
  void OnRunStart();
  void OnStartJetFlying();
  void OnStopJetFlying();

  // ---- Bodyguard (our player) ----
  // Spawns over the network the bodyguard bought under that shop id (the catalogue's template for
  // it) 3 units ahead and 2 to the left, facing as the character does, and keeps it; its spawn data
  // names this character as its owner. Nothing when one is already there or the id is unknown.
  void CallBodyguard(const std::string& guardId);
  // Removes the bodyguard everywhere, if there is one.
  void DestroyCurrentBodyguard();
  // The bodyguard called last while it lives, or null.
  engine::GameObject* MyBodyguard() const { return myBodyguard.Get(); }
  // The owner's view id carried by a bodyguard's spawn data; 0 when the data holds none.
  static int BodyguardOwnerOf(const std::vector<uint8_t>& spawnData);
  engine::Ref<engine::GameObject> myBodyguard;

  // ---- Pause between matches ----
  void EnterPauseMode();
  void OutFromPauseMode();

  // ---- Shooting relay (owner) ----
  // Ignored while shooting, within the current weapon's shootDuration of the last start, and while
  // it reloads.
  void StartShoot(float holdStrength) override;
  void StopShooting() override;
  void OnCursorFindAim();
  void OnCursorLostAim();
  // The attack animation's shot: the weapon in hand, if active, fires.
  void PushBullet();
  void PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot, float timeSinceGameStart) override;
  int AttackerViewId() const override { return ViewId(); }
  void ThrowBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength) override;
  // Owner: 2 hand grenade, 4 smoke, 5 molotov; nothing without one of that type in stock.
  void ThrowGrenade(int grenadeType);
  // The throw animation's release: the owner takes one from the stock and throws it everywhere.
  void ThrowGrenadeAnimEvent();
  // The throw animation's end: the gun shows again.
  void ThrowGrenadeAnimEventEnd();

  // Whether the character's shapes cast shadows from the light; off from the start on a weak device.
  void EnableShadow(bool enable);

  // ---- Riding ----
  // Our player, once the master client gave it the seat: takes the vehicle over and sits down on
  // every client ("OnEnterCarRPC").
  void OnEnterCar(IPlayerSittableVehicle& car);
  // Our player gets off on every client ("OnLeaveCarRPC").
  void OnLeaveCar(IPlayerSittableVehicle& car);
  // The vehicle being ridden, or null.
  IPlayerSittableVehicle* RiddenVehicle() const;
  // Back on foot here at once (the vehicle is being wrecked); nothing on foot.
  void GetOffHere();

  // ---- Health and match counters ----
  bool IsAlive() const { return playerInfo.hitPoints > 0; }
  float HP() const { return playerInfo.hitPoints; }
  // A hit on a body part, already scaled by the part: ignored while the battle-royale lobby waits;
  // a negative value counts as its size.
  virtual void ApplyDamage(float val, core::BodyPart bodyPart, int fromWhom);
  // A hit seen by this client, on its copy: ignored on a dead character, between team mates in team
  // fight, and for values that are not a size of damage (negative or not finite). Sent to everyone;
  // a hit that looks fatal shows the ghost here at once.
  void ApplyDamage(float val, int fromWhom) override;
  // Owner: heals by val (capped at max_hp) and tells everyone; nothing while dead, until the
  // respawn's own heal.
  void ApplyHeal(float val) override;
  // The character whose view id is lastKillerId, or null.
  CharacterMotor* LastKiller() const;
  bool IsThisIdKillerAssist(int damagerId) const;
  // Our player, while dead: shows the character again and starts the respawn everywhere.
  void Respawn();
  // Owner: experience for the profile.
  void AddExp(int exp);
  void AddScore(int score);
  void SetScore(int score);
  void HandleMakeKill();
  void HandleMakeKillAssist();
  void HandleMyDeath();
  void ResetFragsCount();
  // Owner: full health, counters zeroed, fuel display refreshed.
  void ResetOnPlayAgain();
  // Sends the four counters to the others.
  void SynsProps();
  // Our player tells the owner of a character that just announced itself our current state: the
  // four counters ("SynsPropsR"), then health, frags, score, vehicle and weapon ("UpdStateOnNew").
  void OnNewPlayerJoined(CharacterMotor& connectedPlayer);
  // Applies the spawn data: name, team, object name and look (bytes 1 to 4: hat, eyes, beak and
  // shoes indices, see PlayerClothingManager; an index beyond its list leaves that kind bare).
  void ApplySkinClothing();

 private:
  engine::Routine StartUp();
  engine::Routine JumpRoutine();
  engine::Routine RespawnRoutine();
  void RegisterCalls();
  void WriteState(core::StreamWriter& out);
  void ReadState(core::StreamReader& in);
  void ApplyBufferedState();
  void SnapTo(const BufferRecord& record);
  // Yaw only: pitch and roll zeroed.
  void Face(float yaw);
  // Yaw changed, pitch and roll kept.
  void SetYaw(float yaw);
  void PlayFootstepSound(const std::shared_ptr<const engine::AudioClip>& clip);
  std::string OwnerNickname() const;
  void SetSpineAngle(float degrees);
  void MovementStartCheck();
  void UpdateVerticalSpeed();
  void MoveStep();
  void MarkEnemies();
  // Puts the character there at once, physics included.
  void Teleport(const engine::Transform& point);
  core::CameraMode CameraMode() const;
  double NetworkTime() const;
  void Warn(const std::string& text) const;
  // The weapon in hand, or null without a weapon manager.
  weapons::BaseWeaponScript* CurrentWeapon() const;

  // ---- Health ----
  // Anybody may send "DamageRPC", but only for an attacker the sender controls: the view `fromWhom`
  // owned by the sender and, when it is a character, alive.
  bool SenderMayDamageFrom(int fromWhom) const;
  // The checks and the send of ApplyDamage; true when the hit was sent.
  bool SendDamage(float val, int fromWhom);
  bool IsFriendlyHit(int fromWhom) const;
  void AddDamager(int fromWhom);
  // The death, on every client, once per death.
  void Die();
  // The ghost instead of the body; once per death.
  void PlayDeathEffect();
  void ShowBody(bool show);
  void OnPickup(engine::GameObject& pickup);
  // "SynsPropsR" to one player, or to everyone else without one.
  void SendCounters(std::optional<int> actor);
  // Our character takes the pickup: gone here and, through the world's IPickups, on every client.
  void TakePickup(engine::GameObject& pickup, const std::shared_ptr<const engine::AudioClip>& clip);

  void OnStartJetFlyingRPC();
  void OnStopJetFlyingRPC();
  void EnterPauseModeRPC();
  void OutFromPauseModeRPC();
  void StartShootRPC();
  void StopShootingRPC();
  void ThrowGrenadeRPC(uint8_t grenadeType);
  void PushBulletRPC(const engine::Vec3& pos, const engine::Vec3& rot, float timeSinceGameStart);
  void ThrowBulletRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength);
  void ThrowGrenadeEvR(const engine::Vec3& pos, const engine::Vec3& dir, uint8_t grenadeType);
  void DamageRPC(float dmg, int fromWhom);
  void KilledByR(int killerId);
  void UpdateHP(float newHP);
  void RespawnRPC();
  void UpdStateOnNew(float newHP, uint8_t frags, int16_t score, int32_t myCurrentSittingCar, uint8_t gunId);
  void SynsPropsR(uint8_t killsCount, uint8_t assistsCount, uint8_t deathsCount, int16_t score);
  void OnEnterCarRPC(int32_t carViewId);
  void OnLeaveCarRPC(int32_t carViewId);
  IPlayerSittableVehicle* VehicleOfView(int viewId) const;
  void SitIn(IPlayerSittableVehicle& car, bool claim);
  // The vehicle sensor tags and the kind of vehicle each one offers.
  static std::optional<core::VehicleType> SensorKind(const std::string& tag);

  template <class... Args>
  void Rpc(std::string_view name, core::RpcTarget target, Args... args) {
    if (view_) view_->RPC(name, target, args...);
  }

  core::NetView* view_ = nullptr;
  // The vehicle being ridden.
  engine::Ref<IPlayerSittableVehicle> ridden_;
  // The death has run and no respawn has started since.
  bool dead_ = false;
  bool deathEffectShown_ = false;
  // What this client's own hits that looked fatal add up to, while their ghost shows before the
  // owner has confirmed the death.
  float predictedDamage_ = 0;
};

}  // namespace character
