#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "character/IPickups.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/math/Vec3.h"
#include "match/BonusType.h"

namespace engine {
class Transform;
}

namespace service {
class NetViewComponent;
}

namespace match {

class LootBox;

// The map's pickups, one per map scene on a placed NetView. Its master client draws a bonus every
// spawnPeriod seconds (at once when it becomes the master, never on two clients) and names the point
// and the kind to everybody; every client then drops its own copy of that pickup onto the point's
// ground, unless the point holds one already (the draw is lost; the master does not even send a draw
// for a point of its own that is occupied). The pickups' tags are those the character takes ("Ammo",
// "Life", "SmokeGrenade", "MolotovGrenade", "JetPack"). Only a character's owner takes on a touch; it
// names the pickup to everybody else, and every client removes its copy. A player who joins later is told by
// the master client, to it alone, the point and kind of every pickup still lying on the master's points, and
// every crate broken before (with its item when that still lies there), so that it sees what the others see.
// In the battle royales no timed bonus ever appears.
//
// A loot crate (LootBox) that breaks where it was shot has its client draw one of lootItems and tell
// everybody; each client breaks its own copy of that crate and drops the item there from the object
// pool, named after its template (a weapon is taken by that name, tagged "LootGun").
//
// Remote calls on its view:
//   "CreateBonus"(int posIndex, int type)        master client -> All; and -> a joining player, once
//                                                for each pickup lying
//   "OnBoomLootBoxR"(byte index, vector3 pos)    the client where a crate broke -> All; only for a
//                                                crate of this client's that has not dropped its loot;
//                                                also master client -> a joining player
//   "CrateBrokenR"(vector3 pos)                  master client -> a joining player: the crate there
//                                                broke before, and its item has been taken
//   "PickupTakenR"(int takerViewId, int posIndex, vector3 pos)
//                                                the taker's owner -> Others: the character of that
//                                                view took the pickup on point posIndex, or with
//                                                posIndex -1 the crate's item lying at pos; only from
//                                                the owner of that character
class AmmoGenerator : public engine::Component, public character::IPickups {
 public:
  // Pickups fall onto their point from this high.
  static constexpr float DROP_HEIGHT = 500;
  // A dropped item appears this far above the crate.
  static constexpr float LOOT_LIFT = 0.5f;
  // A crate is the one named by "OnBoomLootBoxR" when it stands this near the position.
  static constexpr float CRATE_REACH = 0.25f;
  static constexpr float LOOT_START_SCALE = 0.1f;
  static constexpr float LOOT_GROW_TIME = 0.3f;

  static AmmoGenerator* instance(engine::World& world = engine::World::Current());
  // The kind of a draw v in [0, 1].
  static BonusType DrawType(float v);

  static constexpr float DEFAULT_PERIOD = 10;

  float spawnPeriod = DEFAULT_PERIOD;
  // The arena's BonusPointsContainer and every object below it, taken on the first frame.
  std::vector<engine::Transform*> respawnPoints;
  std::string AmmoPrefab, LifeHeartPrefab, SmokeGrenadePrefab, MolotovGrenadePrefab, JetPackBonusPrefab;
  std::vector<std::string> lootItems;

  void Awake() override;
  void Start() override;

  // A crate broke here, on this client.
  void OnBoomLootBox(const engine::Vec3& lootPos);
  bool Take(engine::GameObject& pickup, character::CharacterMotor& taker) override;
  // The pickups laid on this client's points and the crates' items dropped here since the match
  // scene loaded, and how many of them characters have taken (they are gone from here).
  int PickupsLaid() const { return pickupsLaid_; }
  int PickupsTaken() const;

 private:
  bool IsMasterClient() const;
  bool Idle() const;
  void StartDrawsIfMaster();
  void DrawBonus();
  // The master client tells a joining player the pickups lying on its points and the crates broken.
  void ReplayLyingTo(int actor);
  void OnCreateBonus(int32_t posIndex, int32_t type);
  void OnBoomLootBoxR(uint8_t index, const engine::Vec3& pos);
  void OnCrateBrokenR(const engine::Vec3& pos);
  void OnPickupTakenR(int32_t takerViewId, int32_t posIndex, const engine::Vec3& pos);
  // The sender of the call being handled owns the character of that view.
  bool SenderOwnsCharacter(int32_t viewId) const;
  // The pickup lying on a point, or null.
  engine::GameObject* PickupOn(const engine::Transform& point) const;
  // The crate under a loot position (pos is LOOT_LIFT above it) that has not dropped its loot; null
  // when none stands within CRATE_REACH or the position is off the map.
  LootBox* UnbrokenCrateAt(const engine::Vec3& pos) const;
  const std::string* TemplateOf(int32_t type) const;
  bool HoldsPickup(const engine::Transform& point) const { return PickupOn(point) != nullptr; }

  service::NetViewComponent* view_ = nullptr;
  // The draws come from a generator of their own (seeded with the world's), so every other draw of
  // the world stays as it was.
  engine::Random random_;
  // The kind of the pickup last laid on each point, by point index.
  std::vector<int32_t> laidTypes_;
  // Every crate broken here (at most one entry per crate of the map), with its item until taken.
  struct BrokenCrate {
    uint8_t index;
    engine::Vec3 lootPos;
    engine::Ref<engine::GameObject> loot;
  };
  std::vector<BrokenCrate> brokenCrates_;
  // The crate's item is still there to be taken.
  static bool LootLying(const BrokenCrate& crate);
  int pickupsLaid_ = 0;
  core::Subscription masterSwitched_;
  core::Subscription playerEntered_;
};

}  // namespace match
