#pragma once

#include <optional>
#include <string>
#include <vector>

#include "controls/BotDriver.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/LayerMask.h"

namespace character {
class CharacterMotor;
}

namespace core {
class IHostileCreature;
}

namespace match {
class GameController;
}

namespace vehicles {
class CarController;
}

namespace controls {

class GameInputController;

// Plays the local character of the world's match as a person would, through the operations of the
// match's GameInputController and nothing else: the joystick's output (keyboard range: each axis -1,
// 0 or 1, so a diagonal is not normalised), the fire button, jump presses, a held jump that starts the
// jetpack, the grenade buttons and the death window's Continue; and, standing in for the camera, the
// aim point 10 units ahead along its view, every frame.
//
// It roams between random points of the arena (along the navigation mesh's paths where the arena has
// one, straight otherwise). Short ray casts ahead feel for walls and for drops to below the map's
// ground (lava, pits): it turns away from them, following a long wall on one side, bears away from a
// wall that brushes its shoulder and jumps onto low obstacles. Found stuck, it backs off a step (a
// character pressed against a wall does not turn), jumps and turns round. Now and then it takes off
// with the jetpack where there is open sky, and flies back over firm ground when a flight carries it
// over lava. It chases the nearest enemy it can see, zig-zagging in and circling it up close, and fires
// at it in bursts once it is in range. Now and then it stops to throw a grenade of a kind it has in
// stock at an enemy in throwing range, mostly a hand grenade, sometimes a molotov or a smoke grenade,
// looking at the enemy until the throw is over. Its enemies are the other characters (in a team mode,
// not those of its own team; in zombie survival, where the players hold out together, and in the
// sandbox, where they build, none) and the hostile creatures (core::IHostileCreature: the zombies),
// which it shoots at the middle of their bodies and throws no grenades at. With no enemy to chase it
// walks to the nearest pickup in sight that its character would take and can use (a heart when hurt,
// ammo when its clip runs low, a grenade when that stock is not full, fuel when the tank is not full, a
// gun it has not looted yet); badly hurt, it also breaks off a chase for a heart nearby. In capture
// the flag it makes for the flags, firing as it goes, unless an enemy is close: home to its own base
// point with the enemy flag it carries (enemies or not), else to its own flag lying away from home,
// else to the enemy flag while no team mate carries it, along the navigation mesh's paths where they
// join it to the flag, and without taking off. In the sandbox it builds: now and then it opens the game
// window's catalogue, taps an object it owns and closes the catalogue again; the object it then holds
// it carries about for a while, turning it with E, and throws it towards the middle of the map with T
// held for a moment (the sandbox's desktop keys). Killed, it presses the death window's Continue after a few
// seconds; when a period ends it looks at the final table for a few seconds and plays again. Every choice
// comes from the world's random generator, so a seeded run replays.
//
// Cars: roaming to a point, or chasing an enemy, farther than farTargetDistance, it walks to the
// nearest free car (or motorbike) within carReach whose hit points are at least leaveCarHpShare of
// its full ones, and boards it with the board button once it stands at it (it gives that car up
// after boardPatience seconds). At the wheel (BotDriver: the car input controller's controls) it
// drives at the nearest living enemy within sight that the ride has not run over yet (one that a
// blow of the car would finish counts as three times nearer), to run it over, and otherwise to its waypoints
// (along the navigation mesh's paths where the arena has them); it gets off with the leave button
// when the car's hit points fall below leaveCarHpShare of its full ones, or when the car is stuck
// too often.
//
// Weapons (BotArsenal): every second of a chase it takes in hand, with the desktop's number keys,
// the weapon of its set best for the enemy's distance (a special one it has in reach before a gun),
// fires only with the enemy within the reach of the weapon in hand, and runs in close with a melee
// weapon or a flame thrower. Out of ammunition (the clip in hand empty) it breaks off a chase for an
// ammo box nearby, as it does for a heart when badly hurt.
//
// It lives on an object of its own (the program keeps one for the whole run) and acts whenever the
// match controller has a local character.
class BotPlayer : public engine::Component {
 public:
  // What the bot did since it started.
  struct Stats {
    int waypointsReached = 0;
    // Enemies it started to chase.
    int chases = 0;
    int jumps = 0;
    int jetpackFlights = 0;
    // Times it found itself stuck and turned away.
    int unstuck = 0;
    int playAgains = 0;
    // Presses of the fire button.
    int bursts = 0;
    // Presses of the death window's Continue button.
    int respawns = 0;
    int grenades = 0;
    // Pickups it walked to that went away as it reached them.
    int pickups = 0;
    // Horizontal distance walked or flown, in units.
    float distance = 0;
    // Sandbox: catalogue objects tapped, and objects thrown.
    int objectsCreated = 0;
    int objectsThrown = 0;
    // Times it sat down in a car, and got off one again.
    int boardings = 0;
    int carsLeft = 0;
    // Weapons taken in hand with the number keys.
    int weaponSwitches = 0;
  };

  // Enemies farther than this are not seen.
  float sightDistance = 60;
  // Nearer than this it circles the enemy instead of running at it.
  float closeDistance = 4;
  // Within this it runs at an enemy on a zig-zag, strafing as it goes.
  float zigZagDistance = 14;
  // Length of the feelers cast ahead at knee and head height.
  float probeDistance = 2.2f;
  // Obstacles whose top is lower than this are jumped onto rather than walked around.
  float stepUpHeight = 1.5f;
  // A waypoint this near (horizontally) is reached.
  float waypointReach = 1.5f;
  // Seconds after which an unreached waypoint or pickup is given up.
  float waypointPatience = 25;
  // Seconds without getting anywhere before it counts as stuck.
  float stuckSeconds = 0.8f;
  // Chance per second of taking off with the jetpack while roaming.
  float jetpackChance = 0.03f;
  float minFlight = 1;
  float maxFlight = 3;
  // It fires at an enemy in sight nearer than this, in bursts with pauses between them.
  float fireDistance = 30;
  float minBurst = 0.4f;
  float maxBurst = 1.2f;
  float minFirePause = 0.2f;
  float maxFirePause = 0.6f;
  // Chance per second of throwing a grenade at an enemy in sight between these distances; the kind
  // is a molotov or a smoke grenade at these shares, a hand grenade otherwise.
  float grenadeChance = 0.08f;
  float minGrenadeDistance = 8;
  float maxGrenadeDistance = 25;
  float molotovShare = 0.2f;
  float smokeShare = 0.1f;
  // Below this share of its hit points a heart this near comes before the chase and any other pickup.
  float lowHealthShare = 0.4f;
  float nearPickupDistance = 15;
  // Seconds after its death before it presses Continue (the death window offers it after 3 s).
  float minRespawnDelay = 3.5f;
  float maxRespawnDelay = 5;
  // Seconds it looks at the final table before it plays again.
  float minPlayAgainDelay = 2;
  float maxPlayAgainDelay = 5;
  // Sandbox: seconds between taking a hand free and the next catalogue tap; how long it carries what
  // it holds; how long it holds the throw key down (a full throw after a second).
  float minBuildPause = 3;
  float maxBuildPause = 8;
  float minCarry = 1.5f;
  float maxCarry = 4;
  float minThrowHold = 0.1f;
  float maxThrowHold = 0.3f;
  // Cars (see above).
  float farTargetDistance = 20;
  float carReach = 30;
  float leaveCarHpShare = 0.5f;
  float boardPatience = 15;
  // A waypoint this near (horizontally) is reached at the wheel.
  float carWaypointReach = 6;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  const Stats& stats() const { return stats_; }
  // The enemy being chased, or null.
  character::CharacterMotor* target() const { return target_.Get(); }
  // The hostile creature being chased, or null.
  core::IHostileCreature* creature() const;
  // Where it is heading while it roams.
  const std::optional<engine::Vec3>& waypoint() const { return waypoint_; }
  // The pickup it is after, or null.
  engine::GameObject* pickup() const { return pickup_.Get(); }
  // The car it walks to or drives, or null.
  vehicles::CarController* car() const { return car_.Get(); }

 private:
  // The way ahead and the input that walks it.
  struct Steering {
    engine::Vec3 heading;  // horizontal, unit length
    engine::Vec2 input;
    // Where it looks: the aim point is 10 units from the eyes towards it.
    engine::Vec3 lookAt;
  };

  // The match scene's on-screen controls, through which it plays.
  GameInputController& Buttons() const;
  void Begin(character::CharacterMotor& player);
  void Release();
  // Forgets the enemy, throw, pickup and way it was after.
  void DropPlans();
  void PlayAgainWhenDue(match::GameController& controller);
  // Dead: Continue once the death window has offered it (not in the battle royales).
  void RespawnWhenDue(character::CharacterMotor& player);
  // The fire button, held in bursts while the enemy aimed at is in range.
  void UpdateFire(character::CharacterMotor& player, const std::optional<engine::Vec3>& enemyAt);
  void ReleaseFire();
  void UpdateTarget(match::GameController& controller, character::CharacterMotor& player);
  // The other character is one to fight.
  bool IsEnemy(const character::CharacterMotor& player, const character::CharacterMotor& other) const;
  // Nothing stands between its eyes and the point but, when given, the one it looks at.
  bool CanSee(const character::CharacterMotor& player, const engine::Vec3& point,
              const engine::Component* looked = nullptr) const;
  // Now and then a grenade at the enemy aimed at; standing and looking at it while the throw lasts.
  void UpdateGrenades(character::CharacterMotor& player, character::CharacterMotor* enemy);
  // The kind to throw, chosen by the shares; none when that stock is empty.
  std::optional<int> ChooseGrenade(const character::CharacterMotor& player);
  // Counts the pickup gone as it was reached and looks again for the best one, twice a second.
  void UpdatePickup(const character::CharacterMotor& player);
  // The character would take the pickup and has a use for it.
  bool Wants(const character::CharacterMotor& player, const engine::GameObject& pickup) const;
  bool BadlyHurt(const character::CharacterMotor& player) const;
  // The weapon in hand has an empty clip.
  bool OutOfAmmo(const character::CharacterMotor& player) const;
  // The pickup is wanted at once: a heart while badly hurt, ammo while out of ammunition.
  bool Urgent(const character::CharacterMotor& player, const engine::GameObject& pickup) const;
  // The pickup comes before the chase: an urgent one nearby.
  bool PickupComesFirst(const character::CharacterMotor& player) const;
  // Now and then the weapon best for the enemy at that distance, by its number key.
  void UpdateWeapon(character::CharacterMotor& player, const std::optional<float>& enemyDistance);
  void ReleaseWeaponKey();
  // Straight for the point, looking the way it walks.
  Steering WalkTo(const character::CharacterMotor& player, const engine::Vec3& goal) const;
  // At the enemy standing at `enemyAt`, aiming at `aimAt`.
  Steering Chase(const character::CharacterMotor& player, const engine::Vec3& enemyAt,
                 const engine::Vec3& aimAt);
  // Capture the flag: where the flags send it, if anywhere (see above); `carrying` tells whether it
  // carries the enemy flag.
  std::optional<engine::Vec3> FlagObjective(const character::CharacterMotor& player, bool& carrying) const;
  // Along the navigation mesh's path to the goal (looked up again now and then), straight where there
  // is none.
  Steering GoFor(const character::CharacterMotor& player, const engine::Vec3& goal);
  Steering Roam(character::CharacterMotor& player);
  // Where roaming takes it next: the waypoint (chosen anew once reached within `reach`), or the next
  // corner of the path to it.
  engine::Vec3 RoamGoal(character::CharacterMotor& player, float reach);
  // On foot, heading `distance` away: chooses a car to board, or keeps the one chosen while it stays
  // free and the patience lasts; the walk to it, once it stands at it, presses the board button.
  void UpdateCarChoice(const character::CharacterMotor& player, float distance);
  void WalkToCar(const character::CharacterMotor& player, Steering& steering);
  // At the wheel of that car: gets off when it is due, drives on otherwise.
  void DriveCar(match::GameController& controller, character::CharacterMotor& player,
                vehicles::CarController& car);
  // Just got off (or was thrown off): lets go of the car's controls.
  void GotOffCar();
  void ChooseWaypoint(const character::CharacterMotor& player);
  // Where the input walks the character: sideways input moves it across its view.
  engine::Vec3 MoveDirection(const character::CharacterMotor& player, const Steering& steering) const;
  // A wall, or a step down to unsafe ground, lies a step along the direction.
  bool Blocked(const character::CharacterMotor& player, const engine::Vec3& direction) const;
  // Turns the way it walks away from walls and drops and jumps onto low obstacles.
  void AvoidWalls(character::CharacterMotor& player, Steering& steering);
  void TakeDetour(const character::CharacterMotor& player, Steering& steering) const;
  void CheckStuck(character::CharacterMotor& player, const Steering& steering);
  void Detour(const engine::Vec3& heading, float minDegrees, float maxDegrees, float sign);
  // Free length along a direction from the character at a height, up to `distance`; a surface that
  // can be walked up does not block.
  float FreeLength(const character::CharacterMotor& player, const engine::Vec3& direction, float height,
                   float distance) const;
  // The ground under the point is the map's playable ground or higher.
  bool SafeGroundBelow(const engine::Vec3& point) const;
  // In the air over unsafe ground: heads back to where it last stood and keeps flying.
  void KeepOverSafeGround(character::CharacterMotor& player, Steering& steering);
  void PressJump(character::CharacterMotor& player);
  // Fuel for a flight, the jump button free and open sky above.
  bool CanTakeOff(const character::CharacterMotor& player) const;
  void HoldJump(character::CharacterMotor& player, float seconds);
  void UpdateJumpHold(character::CharacterMotor& player);
  // Sandbox: creates, carries and throws objects (see above).
  void UpdateBuilding(character::CharacterMotor& player, Steering& steering);
  // Opens the catalogue, taps one of the objects it owns and closes the catalogue; false when there
  // was nothing to tap.
  bool TapCatalogueObject();
  // Lets go of the sandbox keys it holds.
  void ReleaseBuildKeys();

  Stats stats_;
  engine::Ref<character::CharacterMotor> player_;
  engine::Ref<character::CharacterMotor> target_;
  // The hostile creature chased instead of a character.
  engine::Ref<engine::Component> creature_;
  engine::LayerMask wallMask_ = engine::LayerMask::All();
  double nextTargetCheck_ = 0;
  std::optional<engine::Vec3> lastSeen_;

  std::optional<engine::Vec3> waypoint_;
  double waypointSince_ = 0;
  std::vector<engine::Vec3> path_;
  size_t pathIndex_ = 0;

  // The path GoFor follows, and when it is looked up again.
  std::vector<engine::Vec3> goalPath_;
  size_t goalPathIndex_ = 0;
  double nextGoalPath_ = 0;

  double detourUntil_ = 0;
  engine::Vec3 detourHeading_;
  // The side of the last detour (-1 left, 1 right), kept for the next one until sideUntil_.
  float side_ = 1;
  double sideUntil_ = 0;
  float strafeSign_ = 1;
  double nextStrafeChange_ = 0;

  // Way walked since the last stuck check.
  float stuckCheckPath_ = 0;
  double stuckCheckAt_ = 0;
  int stuckInARow_ = 0;
  // Found stuck, it walks backwards until then.
  double backOffUntil_ = 0;
  engine::Vec3 lastPosition_;
  std::optional<engine::Vec3> lastSafeGround_;

  double nextJumpAt_ = 0;
  // The jump button held: when it went down and when it goes up again.
  std::optional<double> jumpHeldSince_;
  double jumpReleaseAt_ = 0;
  bool flying_ = false;

  // The fire button is held; it is pressed or let go at fireToggleAt_.
  bool firing_ = false;
  double fireToggleAt_ = 0;

  // A throw lasts until then: it stands, looking at throwTarget_, and holds its fire.
  double throwUntil_ = 0;
  engine::Ref<character::CharacterMotor> throwTarget_;

  engine::Ref<engine::GameObject> pickup_;
  // Where the pickup lay, kept to tell whether it went as it was reached.
  std::optional<engine::Vec3> pickupAt_;
  double pickupSince_ = 0;
  double nextPickupCheck_ = 0;
  // Pickups not reached in time, not tried again.
  std::vector<engine::Ref<engine::GameObject>> givenUpPickups_;

  // Sandbox: the next catalogue tap, the end of the carry, the throw key held until throwReleaseAt_,
  // and the turn key held until turnUntil_.
  double nextBuildAt_ = 0;
  std::optional<double> carryUntil_;
  bool throwKeyHeld_ = false;
  double throwReleaseAt_ = 0;
  bool turnKeyHeld_ = false;
  double turnUntil_ = 0;

  BotDriver driver_;
  // The car chosen or driven; when it was chosen; the next press of the board or leave button.
  engine::Ref<vehicles::CarController> car_;
  double carSince_ = 0;
  double nextCarCheck_ = 0;
  double nextCarButton_ = 0;
  bool driving_ = false;
  // The enemies this ride has run over.
  std::vector<engine::Ref<character::CharacterMotor>> runOver_;

  double nextWeaponCheck_ = 0;
  // The number key held down for a frame.
  std::string weaponKey_;

  std::optional<double> playAgainAt_;
  std::optional<double> respawnAt_;
  core::Subscription matchFinished_, ourPlayerKilled_;
};

}  // namespace controls
