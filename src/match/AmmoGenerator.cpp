/*
 * Lays bonus pickups on the arena's points, drops loot from broken crates and keeps the clients
 * agreed on both. The master client draws on a timer and sends the result to all, and each client
 * checks it against its own state before spawning. A take destroys the pickup locally, then tells
 * the others. Messages name a point by its index in respawnPoints, so all clients must collect the
 * points in the same order; laidTypes_ runs parallel to it. brokenCrates_ is the record from which
 * players who enter later are brought up to date.
 */
#include "match/AmmoGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/templates/ObjectPool.h"
#include "engine/templates/Templates.h"
#include "engine/templates/Tweens.h"
#include "match/ArenaScript.h"
#include "match/LootBox.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace match {

namespace {

// The name under which DrawBonus is exposed, repeated and cancelled. The network message of the
// same name is registered separately on the view.
constexpr const char* DRAW_METHOD = "CreateBonus";
// Mixed into the world's seed for the generator's own draws.
constexpr uint64_t RANDOM_SALT = 0xB0B05EEDull;
// Positions from the network stay within the maps' reach.
constexpr float MAP_LIMIT = 327;

// Depth first, parent before children: a container P with children A and B, where A holds A1,
// gives P, A, A1, B.
void CollectPoints(engine::Transform& point, std::vector<engine::Transform*>& points) {
  points.push_back(&point);
  for (size_t i = 0; i < point.childCount(); ++i) CollectPoints(*point.GetChild(i), points);
}

// The limits are inclusive, so 327 passes and 327.1 does not; NaN and infinities fail.
bool InsideMap(const engine::Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::fabs(p.x) <= MAP_LIMIT &&
         std::fabs(p.y) <= MAP_LIMIT && std::fabs(p.z) <= MAP_LIMIT;
}

}  // namespace

AmmoGenerator* AmmoGenerator::instance(engine::World& world) {
  return world.Singleton<AmmoGenerator>();
}

// For example, 0.1 gives a heart, 0.3 smoke, 0.5 a molotov and 0.9 a jet pack. Ammo takes what the
// ranges leave: 0.7, but also 0 and values above 0.99.
BonusType AmmoGenerator::DrawType(float v) {
  if (v > 0 && v <= 0.2f) return BonusType::LifeHeart;
  if (v > 0.2f && v <= 0.4f) return BonusType::Smoke;
  if (v > 0.4f && v <= 0.6f) return BonusType::Molotov;
  if (v > 0.8f && v <= 0.99f) return BonusType::JetPack;
  return BonusType::Ammo;
}

void AmmoGenerator::Awake() {
  world().RegisterSingleton<AmmoGenerator>(*this);
  world().RegisterSingleton<character::IPickups>(*this);
  random_.Seed(world().seed() ^ RANDOM_SALT);
  ExposeMethod(DRAW_METHOD, [this] { DrawBonus(); });
  view_ = GetComponent<service::NetViewComponent>();
  // The generator stays registered without a view, which is why the sending methods test view_
  // again.
  if (!view_) {
    world().logger().Write(engine::LogLevel::Error, "AmmoGenerator on \"" + gameObject().name() +
                                                        "\" has no NetView: no pickups appear");
    return;
  }
  view_->On("CreateBonus", core::RpcFrom::MasterClient,
            std::function<void(int32_t, int32_t)>(
                [this](int32_t posIndex, int32_t type) { OnCreateBonus(posIndex, type); }));
  // Accepted from any client, because the one that calls OnBoomLootBox sends it. The handler acts
  // only if it finds an unbroken crate at the position.
  view_->On("OnBoomLootBoxR", core::RpcFrom::Anybody,
            std::function<void(uint8_t, engine::Vec3)>(
                [this](uint8_t index, engine::Vec3 pos) { OnBoomLootBoxR(index, pos); }));
  view_->On("CrateBrokenR", core::RpcFrom::MasterClient,
            std::function<void(engine::Vec3)>([this](engine::Vec3 pos) { OnCrateBrokenR(pos); }));
  // Any client may take a pickup, so the handler checks that the sender owns the character it
  // names.
  view_->On("PickupTakenR", core::RpcFrom::Anybody,
            std::function<void(int32_t, int32_t, engine::Vec3)>(
                [this](int32_t takerViewId, int32_t posIndex, engine::Vec3 pos) {
                  OnPickupTakenR(takerViewId, posIndex, pos);
                }));
}

void AmmoGenerator::Start() {
  // In the battle royales no points are collected, no draws start and newcomers get no replay from
  // here. The handlers set up in Awake stay registered.
  if (Idle()) return;
  if (const ArenaScript* arena = ArenaScript::instance(world()); arena && arena->BonusPointsContainer) {
    CollectPoints(*arena->BonusPointsContainer, respawnPoints);
  }
  // Sized before the draws start, since OnCreateBonus writes to it by point index.
  laidTypes_.assign(respawnPoints.size(), 0);
  StartDrawsIfMaster();
  service::NetworkClient& client = world().Get<service::NetworkClient>();
  masterSwitched_ = client.MasterClientSwitched.Subscribe([this](int32_t) {
    // Cancelled on every client first, so a master that was already drawing does not end up with
    // two timers; then only the current master starts again.
    CancelInvoke(DRAW_METHOD);
    StartDrawsIfMaster();
  });
  playerEntered_ = client.PlayerEntered.Subscribe([this](const service::PlayerInfo& player) {
    // Only the master answers, so the newcomer gets the state once and not from every client.
    if (IsMasterClient()) ReplayLyingTo(player.actor);
  });
}

bool AmmoGenerator::Idle() const {
  const core::GameMode mode = net::MultiplayerController::gameType(world());
  return mode == core::GameMode::BattleRoyalePvP || mode == core::GameMode::BattleRoyaleTeams;
}

bool AmmoGenerator::IsMasterClient() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  return client && client->IsMasterClient();
}

void AmmoGenerator::StartDrawsIfMaster() {
  if (IsMasterClient()) InvokeRepeating(DRAW_METHOD, 0, spawnPeriod);
}

void AmmoGenerator::DrawBonus() {
  if (!view_ || respawnPoints.empty()) return;
  const BonusType type = DrawType(random_.Value());
  const int index = random_.Range(0, static_cast<int>(respawnPoints.size()));
  // Lost on every client: a take the master has not heard of yet must not open the point elsewhere.
  if (HoldsPickup(*respawnPoints[static_cast<size_t>(index)])) return;
  // Nothing is spawned here: the master lays its own copy in OnCreateBonus, like the other
  // clients.
  view_->RPC("CreateBonus", core::RpcTarget::All, static_cast<int32_t>(index), static_cast<int32_t>(type));
}

// Sends the present state as the ordinary messages, so a newcomer goes through the same handlers
// as everyone else. Points whose pickup was taken are skipped. A crate whose loot is gone is sent
// as merely broken, so the loot does not appear again.
void AmmoGenerator::ReplayLyingTo(int actor) {
  if (!view_) return;
  for (size_t i = 0; i < respawnPoints.size(); ++i) {
    if (HoldsPickup(*respawnPoints[i]))
      view_->RPCToPlayer("CreateBonus", actor, static_cast<int32_t>(i), laidTypes_[i]);
  }
  for (const BrokenCrate& crate : brokenCrates_) {
    if (LootLying(crate)) {
      view_->RPCToPlayer("OnBoomLootBoxR", actor, crate.index, crate.lootPos);
    } else {
      view_->RPCToPlayer("CrateBrokenR", actor, crate.lootPos);
    }
  }
}

// The number comes from the network; one that matches no case gives null, and OnCreateBonus then
// drops the message.
const std::string* AmmoGenerator::TemplateOf(int32_t type) const {
  switch (static_cast<BonusType>(type)) {
    case BonusType::Ammo:
      return &AmmoPrefab;
    case BonusType::LifeHeart:
      return &LifeHeartPrefab;
    case BonusType::Smoke:
      return &SmokeGrenadePrefab;
    case BonusType::Molotov:
      return &MolotovGrenadePrefab;
    case BonusType::JetPack:
      return &JetPackBonusPrefab;
  }
  return nullptr;
}

// The points nest (the container is a point too), so a pickup is a child that is no point.
engine::GameObject* AmmoGenerator::PickupOn(const engine::Transform& point) const {
  for (size_t i = 0; i < point.childCount(); ++i) {
    const engine::Transform* child = point.GetChild(i);
    // A pickup taken this frame is still there until the frame ends.
    if (child->gameObject().IsBeingDestroyed()) continue;
    if (std::find(respawnPoints.begin(), respawnPoints.end(), child) == respawnPoints.end())
      return &child->gameObject();
  }
  return nullptr;
}

void AmmoGenerator::OnCreateBonus(int32_t posIndex, int32_t type) {
  if (Idle() || posIndex < 0 || static_cast<size_t>(posIndex) >= respawnPoints.size()) return;
  const std::string* templateName = TemplateOf(type);
  if (!templateName || templateName->empty()) return;
  engine::Transform& point = *respawnPoints[static_cast<size_t>(posIndex)];
  // Keeps a point to one pickup, also when a newcomer gets both a live draw and the replay for the
  // same point.
  if (HoldsPickup(point)) return;
  engine::Vec3 position = point.position();
  // Looks for the ground from DROP_HEIGHT above the point straight down, passing through triggers.
  // If nothing is hit, the pickup lies at the point itself.
  const auto ground = world().Get<engine::Physics>().Raycast(
      position + engine::Vec3(0, DROP_HEIGHT, 0), engine::Vec3::Down(), engine::Mathf::INF,
      engine::LayerMask::All(), engine::QueryTriggers::Ignore);
  if (ground) position = ground->point;
  // Spawned as a child of the point, which is how PickupOn finds it later. The type and the count
  // are recorded only if the spawn worked.
  if (engine::Templates::Spawn(world(), *templateName, position, engine::Quat::Identity(), &point)) {
    laidTypes_[static_cast<size_t>(posIndex)] = type;
    ++pickupsLaid_;
  }
}

// Derived instead of counted at each take: 5 laid with 2 still lying gives 3. Takes by other
// players are thus included once their pickups are gone here.
int AmmoGenerator::PickupsTaken() const {
  int lying = 0;
  for (const engine::Transform* point : respawnPoints) lying += HoldsPickup(*point) ? 1 : 0;
  for (const BrokenCrate& crate : brokenCrates_) lying += LootLying(crate) ? 1 : 0;
  return pickupsLaid_ - lying;
}

// Loot comes from an object pool, so an object that is only switched off counts as gone too.
bool AmmoGenerator::LootLying(const BrokenCrate& crate) {
  return crate.loot && crate.loot->activeInHierarchy() && !crate.loot->IsBeingDestroyed();
}

// ---- Taking ----

bool AmmoGenerator::Take(engine::GameObject& pickup, character::CharacterMotor& taker) {
  // Stays -1 for crate loot, which tells the receivers to search by position instead of by point.
  int32_t posIndex = -1;
  engine::Vec3 pos;
  for (size_t i = 0; i < respawnPoints.size() && posIndex < 0; ++i) {
    if (PickupOn(*respawnPoints[i]) == &pickup) posIndex = static_cast<int32_t>(i);
  }
  if (posIndex < 0) {
    const auto crate = std::find_if(brokenCrates_.begin(), brokenCrates_.end(),
                                    [&](const BrokenCrate& c) { return c.loot.Get() == &pickup; });
    // The object is neither on a point nor crate loot known here: nothing is destroyed or sent.
    if (crate == brokenCrates_.end()) return false;
    // Crate loot is named by its position, because the order of brokenCrates_ can differ between
    // clients.
    pos = crate->lootPos;
  }
  // The taker does not wait for an answer: the pickup goes here at once, and the message is for
  // the others only.
  world().Destroy(pickup);
  if (view_)
    view_->RPC("PickupTakenR", core::RpcTarget::Others, static_cast<int32_t>(taker.ViewId()), posIndex, pos);
  return true;
}

// Meant to be called while a message is being handled, since it reads the sender from the view's
// call info. It uses view_ unchecked: its caller is a handler registered only when the view
// exists.
bool AmmoGenerator::SenderOwnsCharacter(int32_t viewId) const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  const service::NetViewComponent* taker = client ? client->FindView(viewId) : nullptr;
  return taker && taker->OwnerActor() == view_->CallInfo().senderActor &&
         taker->GetComponent<character::CharacterMotor>();
}

void AmmoGenerator::OnPickupTakenR(int32_t takerViewId, int32_t posIndex, const engine::Vec3& pos) {
  if (!SenderOwnsCharacter(takerViewId)) {
    world().logger().Write(engine::LogLevel::Warning, "pickup taken by " + std::to_string(takerViewId) +
                                                          " refused: actor " +
                                                          std::to_string(view_->CallInfo().senderActor) +
                                                          " does not own that character");
    return;
  }
  engine::GameObject* pickup = nullptr;
  if (posIndex >= 0 && static_cast<size_t>(posIndex) < respawnPoints.size()) {
    pickup = PickupOn(*respawnPoints[static_cast<size_t>(posIndex)]);
  } else if (posIndex == -1 && InsideMap(pos)) {
    // Positions are matched within CRATE_REACH, not exactly; if several loots are that near, the
    // last one recorded is taken.
    for (const BrokenCrate& crate : brokenCrates_) {
      if (LootLying(crate) && (crate.lootPos - pos).Magnitude() <= CRATE_REACH) pickup = crate.loot.Get();
    }
  }
  // Null if the pickup is already gone here, so a second message for the same one does nothing.
  if (pickup) world().Destroy(*pickup);
}

// ---- Loot ----

void AmmoGenerator::OnBoomLootBox(const engine::Vec3& lootPos) {
  // Only draws the item and announces it; the crate breaks in OnBoomLootBoxR. The position is sent
  // lifted by LOOT_LIFT, where the loot will appear.
  if (!view_ || lootItems.empty()) return;
  const int index = random_.Range(0, static_cast<int>(lootItems.size()));
  view_->RPC("OnBoomLootBoxR", core::RpcTarget::All, static_cast<uint8_t>(index),
             lootPos + engine::Vec3(0, LOOT_LIFT, 0));
}

// Takes the lift off again to compare with the crates' own positions. Crates marked lootDropped
// are passed over, so a repeated message for one crate finds nothing. Among several within reach
// the last one found wins.
LootBox* AmmoGenerator::UnbrokenCrateAt(const engine::Vec3& pos) const {
  if (!InsideMap(pos)) return nullptr;
  const engine::Vec3 cratePos = pos - engine::Vec3(0, LOOT_LIFT, 0);
  LootBox* crate = nullptr;
  for (LootBox* box : world().FindObjectsOfType<LootBox>()) {
    if (!box->lootDropped && (box->transform().position() - cratePos).Magnitude() <= CRATE_REACH) crate = box;
  }
  return crate;
}

void AmmoGenerator::OnBoomLootBoxR(uint8_t index, const engine::Vec3& pos) {
  if (index >= lootItems.size()) return;
  LootBox* crate = UnbrokenCrateAt(pos);
  if (!crate) return;
  // From here on UnbrokenCrateAt no longer finds this crate, which limits it to one loot.
  crate->lootDropped = true;
  crate->Break();
  const std::string& templateName = lootItems[index];
  engine::GameObject* loot =
      world().Get<engine::ObjectPool>().Spawn(templateName, pos, engine::Quat::Identity());
  // Recorded even if the spawn failed: LootLying is then false, and newcomers still learn that the
  // crate is broken.
  brokenCrates_.push_back({index, pos, engine::Ref<engine::GameObject>(loot)});
  // It carries its template's name, by which a character takes a weapon.
  if (!loot) return;
  ++pickupsLaid_;
  loot->transform().SetLocalScale(engine::Vec3::One() * LOOT_START_SCALE);
  world().Get<engine::Tweens>().Scale(*loot, engine::Vec3::One(), LOOT_GROW_TIME);
}

// The replay's form for a crate whose loot is gone: it breaks the crate without spawning anything
// or raising pickupsLaid_.
void AmmoGenerator::OnCrateBrokenR(const engine::Vec3& pos) {
  LootBox* crate = UnbrokenCrateAt(pos);
  if (!crate) return;
  crate->lootDropped = true;
  crate->Break();
  // The index 0 is only a filler. With an empty loot reference LootLying is false, so a later
  // replay from this client sends just the position.
  brokenCrates_.push_back({0, pos, {}});
}

}  // namespace match
