#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "character/DamageReciver2.h"
#include "character/JetPack.h"
#include "core/GameMode.h"
#include "data/MapID.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "match/AmmoGenerator.h"
#include "match/GameController.h"
#include "match/LootBox.h"
#include "net/GameSim.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace matchtest {
namespace {

using character::CharacterMotor;
using core::GameMode;
using engine::Vec3;
using match::AmmoGenerator;
using match::BonusType;

TEST(BonusDraw, TheDrawnValueChoosesTheKind) {
  struct Case {
    float v;
    BonusType type;
  };
  const Case cases[] = {
      {0, BonusType::Ammo},        {0.1f, BonusType::LifeHeart}, {0.2f, BonusType::LifeHeart},
      {0.3f, BonusType::Smoke},    {0.4f, BonusType::Smoke},     {0.5f, BonusType::Molotov},
      {0.7f, BonusType::Ammo},     {0.8f, BonusType::Ammo},      {0.9f, BonusType::JetPack},
      {0.99f, BonusType::JetPack}, {0.995f, BonusType::Ammo},    {1, BonusType::Ammo}};
  for (const Case& c : cases) EXPECT_EQ(AmmoGenerator::DrawType(c.v), c.type) << c.v;
}

// Clients that go one after the other into a room of ten on the map that client 0 created.
class PickupRoom : public ::testing::Test {
 protected:
  // The first `clients` of `worlds` go in; the others wait outside for Join.
  void Open(size_t clients, GameMode mode, data::MapID map, size_t worlds = 0) {
    game_ = std::make_unique<nettest::GameSim>(std::max(clients, worlds));
    mode_ = mode;
    map_ = map;
    for (size_t i = 0; i < clients; ++i) Join(i);
  }

  void Join(size_t i) {
    net::MultiplayerController::gameType(World(i)) = mode_;
    game().Connection(i).selectedMapID = map_;
    game().Connection(i).ConnectToService();
    ASSERT_TRUE(
        game().sim.RunUntil([&] { return game().Client(i).State() == service::ClientState::InLobby; }));
    if (i == 0) {
      game().Connection(0).CreateRoom("Pickups", 10, "");
    } else {
      game().Connection(i).JoinRandomRoomWithThisName("Pickups");
    }
    ASSERT_TRUE(game().InMatchScene(i));
    ASSERT_TRUE(game().sim.RunUntil([&] { return Our(i) != nullptr; }, 20)) << i;
  }

  nettest::GameSim& game() { return *game_; }
  engine::World& World(size_t i) { return game().World(i); }
  CharacterMotor* Our(size_t i) {
    match::GameController* controller = match::GameController::instance(World(i));
    return controller ? controller->OurPlayer.Get() : nullptr;
  }
  AmmoGenerator& Generator(size_t i) { return *AmmoGenerator::instance(World(i)); }
  // The pickups lying on client i's points, as "point index: name".
  std::vector<std::string> Pickups(size_t i) {
    std::vector<std::string> found;
    const auto& points = Generator(i).respawnPoints;
    for (size_t p = 0; p < points.size(); ++p) {
      for (size_t c = 0; c < points[p]->childCount(); ++c) {
        const engine::GameObject& child = points[p]->GetChild(c)->gameObject();
        if (!child.name().starts_with("Point")) found.push_back(std::to_string(p) + ": " + child.name());
      }
    }
    return found;
  }
  // The names of what lies within a hand's breadth of the point in client i's world.
  std::vector<std::string> LyingAt(size_t i, const Vec3& point) {
    std::vector<std::string> found;
    for (const engine::SphereCollider* trigger : World(i).FindObjectsOfType<engine::SphereCollider>()) {
      if ((trigger->transform().position() - point).Magnitude() < 0.1f)
        found.push_back(trigger->gameObject().name());
    }
    return found;
  }

 private:
  std::unique_ptr<nettest::GameSim> game_;
  GameMode mode_ = GameMode::PvP;
  data::MapID map_ = data::MapID::Dust2;
};

TEST_F(PickupRoom, TheMasterDrawsAndEveryClientLaysTheSamePickupWhichATouchTakesEverywhere) {
  Open(2, GameMode::PvP, data::MapID::Dust2);
  // The master drew once as it came in, alone: client 1 is told of that pickup as it joins, and
  // sees the next draw as the master does.
  const std::vector<std::string> early = Pickups(0);
  EXPECT_EQ(early.size(), 1u);
  ASSERT_TRUE(game().sim.RunUntil([&] { return Pickups(1) == early; }, 2));
  ASSERT_TRUE(game().sim.RunUntil([&] { return Pickups(1).size() == early.size() + 1; },
                                  AmmoGenerator::DEFAULT_PERIOD + 1));
  const std::vector<std::string> master = Pickups(0);
  EXPECT_EQ(Pickups(1), master);
  std::string drawn;
  for (const std::string& pickup : master) {
    if (std::find(early.begin(), early.end(), pickup) == early.end()) drawn = pickup;
  }
  ASSERT_FALSE(drawn.empty());

  // Client 1's rooster, with a use for it (an empty tank, hurt), stands in it: gone on both clients.
  Our(1)->myJetPack->fuelCount = 0;
  Our(1)->playerInfo.hitPoints = 30;
  const size_t point = std::stoul(drawn.substr(0, drawn.find(':')));
  Our(1)->transform().SetPosition(Generator(1).respawnPoints[point]->position() + Vec3(0, 0.2f, 0));
  World(1).Get<engine::Physics>().SyncTransforms();
  ASSERT_TRUE(game().sim.RunUntil([&] { return Pickups(1) == early && Pickups(0) == early; }, 3))
      << drawn << " was not taken everywhere";
}

// Client 1 takes one of the pickups the master laid; client 2, joining later, lays every other one
// where the first two have it, and not the one taken.
TEST_F(PickupRoom, ALateJoinerLaysEveryPickupStillLyingAndNoneTaken) {
  Open(2, GameMode::PvP, data::MapID::Dust2, 3);
  ASSERT_TRUE(game().sim.RunUntil([&] { return Pickups(1).size() >= 3; }, 4 * AmmoGenerator::DEFAULT_PERIOD));
  Our(1)->myJetPack->fuelCount = 0;
  Our(1)->playerInfo.hitPoints = 30;
  const std::string taken = Pickups(1).front();
  const size_t point = std::stoul(taken.substr(0, taken.find(':')));
  Our(1)->transform().SetPosition(Generator(1).respawnPoints[point]->position() + Vec3(0, 0.2f, 0));
  World(1).Get<engine::Physics>().SyncTransforms();
  ASSERT_TRUE(game().sim.RunUntil(
      [&] {
        const std::vector<std::string> lying = Pickups(0);
        return std::find(lying.begin(), lying.end(), taken) == lying.end();
      },
      3))
      << taken;
  Our(1)->transform().SetPosition(Vec3(0, 50, 0));

  Join(2);
  game().sim.RunFor(1);
  const std::vector<std::string> lying = Pickups(0);
  EXPECT_GE(lying.size(), 2u);
  EXPECT_EQ(Pickups(1), lying);
  EXPECT_EQ(Pickups(2), lying);
  EXPECT_EQ(std::find(lying.begin(), lying.end(), taken), lying.end()) << taken;
}

// A heart the master laid: client 1's rooster at full health walks over it and it stays on every
// client; word of a take from anybody but the taker's owner changes nothing; hurt, the rooster walks
// over it again and takes it: gone on every client, its HP raised once as every client sees it.
TEST_F(PickupRoom, OnlyTheTakersOwnerDecidesAndEveryClientFollowsItsWord) {
  Open(3, GameMode::PvP, data::MapID::Dust2);
  game().sim.RunFor(1);
  // A point free on the master, and so on every client.
  const std::vector<std::string> before = Pickups(0);
  size_t point = 0;
  while (std::any_of(before.begin(), before.end(),
                     [&](const std::string& p) { return p.starts_with(std::to_string(point) + ":"); }))
    ++point;
  ASSERT_LT(point, Generator(0).respawnPoints.size());
  Generator(0).GetComponent<service::NetViewComponent>()->RPC("CreateBonus", core::RpcTarget::All,
                                                              static_cast<int32_t>(point),
                                                              static_cast<int32_t>(BonusType::LifeHeart));
  const std::string heart = std::to_string(point) + ": LifeHeartBonus";
  const auto lyingEverywhere = [&](bool lying) {
    for (size_t i = 0; i < 3; ++i) {
      const std::vector<std::string> pickups = Pickups(i);
      if ((std::find(pickups.begin(), pickups.end(), heart) != pickups.end()) != lying) return false;
    }
    return true;
  };
  ASSERT_TRUE(game().sim.RunUntil([&] { return lyingEverywhere(true); }, 1)) << heart;
  const auto walkOver = [&] {
    Our(1)->transform().SetPosition(Generator(1).respawnPoints[point]->position() + Vec3(0, 0.2f, 0));
    World(1).Get<engine::Physics>().SyncTransforms();
    game().sim.RunFor(1);
  };
  const auto walkAway = [&] {
    Our(1)->transform().SetPosition(Vec3(0, 50, 0));
    World(1).Get<engine::Physics>().SyncTransforms();
    game().sim.RunFor(0.5);
  };
  const int taker = Our(1)->ViewId();
  const auto copyOf = [&](size_t i) {
    const service::NetViewComponent* view = game().Client(i).FindView(taker);
    return view ? view->GetComponent<CharacterMotor>() : nullptr;
  };
  walkOver();
  EXPECT_TRUE(lyingEverywhere(true)) << "a rooster at full health leaves it";
  walkAway();

  Generator(2).GetComponent<service::NetViewComponent>()->RPC("PickupTakenR", core::RpcTarget::Others,
                                                              static_cast<int32_t>(taker),
                                                              static_cast<int32_t>(point), Vec3());
  game().sim.RunFor(0.5);
  EXPECT_TRUE(lyingEverywhere(true)) << "client 2 does not own client 1's rooster";

  Our(1)->ApplyDamage(40, 0);
  ASSERT_TRUE(game().sim.RunUntil(
      [&] {
        for (size_t i = 0; i < 3; ++i) {
          const CharacterMotor* copy = copyOf(i);
          if (!copy || copy->HP() != 30) return false;
        }
        return true;
      },
      2));
  walkOver();
  EXPECT_TRUE(lyingEverywhere(false)) << "taken everywhere";
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(copyOf(i)->HP(), 30 + CharacterMotor::LIFE_HEAL) << i;
  std::vector<std::string> left = Pickups(1);
  EXPECT_EQ(Pickups(0), left);
  EXPECT_EQ(Pickups(2), left);
}

TEST_F(PickupRoom, OnlyTheMasterDrawsAndANewMasterDrawsAtOnce) {
  Open(3, GameMode::PvP, data::MapID::Dust2);
  EXPECT_TRUE(Generator(0).IsInvoking("CreateBonus"));
  EXPECT_FALSE(Generator(1).IsInvoking("CreateBonus"));
  EXPECT_FALSE(Generator(2).IsInvoking("CreateBonus"));
  game().sim.RunFor(1);
  const size_t before = Pickups(1).size();
  // A draw of anybody else's is not believed.
  Generator(2).GetComponent<service::NetViewComponent>()->RPC(
      "CreateBonus", core::RpcTarget::All, static_cast<int32_t>(0), static_cast<int32_t>(0));
  game().sim.RunFor(0.5);
  EXPECT_EQ(Pickups(1).size(), before);
  World(0).LoadScene("MainMenu");
  ASSERT_TRUE(game().sim.RunUntil(
      [&] { return game().Client(1).IsMasterClient() || game().Client(2).IsMasterClient(); }));
  const size_t master = game().Client(1).IsMasterClient() ? 1 : 2;
  game().sim.RunFor(0.5);
  EXPECT_TRUE(Generator(master).IsInvoking("CreateBonus"));
  EXPECT_FALSE(Generator(3 - master).IsInvoking("CreateBonus"));
  EXPECT_EQ(Pickups(1).size(), before + 1) << "the new master's first draw comes at once";
  EXPECT_EQ(Pickups(1), Pickups(2));
}

TEST_F(PickupRoom, InABattleRoyaleNoTimedBonusAppears) {
  Open(2, GameMode::BattleRoyalePvP, data::MapID::SmallTown);
  game().sim.RunFor(25);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(Pickups(i).empty()) << i;
    EXPECT_FALSE(Generator(i).IsInvoking("CreateBonus")) << i;
  }
}

// Client 1 shoots a crate: it breaks on both clients, which drop the same one item where it stood and
// remove the crate; more news of that crate, or of a crate that is not there, drops nothing.
TEST_F(PickupRoom, AShotCrateBreaksOnEveryClientAndDropsOneItemThere) {
  Open(2, GameMode::PvP, data::MapID::Dust2);
  match::LootBox& crate = *World(1).Find("Pickups/LootCrate1")->GetComponent<match::LootBox>();
  const Vec3 loot = crate.transform().position() + Vec3(0, AmmoGenerator::LOOT_LIFT, 0);
  crate.GetComponent<character::DamageReciver2>()->Damage(5, Our(1)->ViewId());  // as its bullet would
  game().sim.RunFor(0.5);
  const std::vector<std::string> dropped = LyingAt(1, loot);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(LyingAt(0, loot), dropped);
  const std::vector<std::string> names = {"AK",         "Shotgun",      "Sniper",   "MachineGun",
                                          "LootMedkit", "Katana",       "Chainsaw", "BoxingGloves",
                                          "Bow",        "FlameThrower", "MiniRPG",  "GrenadeLauncher"};
  EXPECT_NE(std::find(names.begin(), names.end(), dropped.front()), names.end()) << dropped.front();
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(World(i).Find("Pickups/LootCrate1")->GetComponent<match::LootBox>()->hp, 0) << i;
    EXPECT_FALSE(World(i).Find("Pickups/LootCrate1/Crate")->activeSelf()) << i;
  }
  game().sim.RunFor(1);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(World(i).Find("Pickups/LootCrate1"), nullptr) << i;

  core::NetView& view = *Generator(1).GetComponent<service::NetViewComponent>();
  view.RPC("OnBoomLootBoxR", core::RpcTarget::All, static_cast<uint8_t>(0), loot);
  view.RPC("OnBoomLootBoxR", core::RpcTarget::All, static_cast<uint8_t>(0), Vec3(50, 0.5f, 50));
  view.RPC("OnBoomLootBoxR", core::RpcTarget::All, static_cast<uint8_t>(200), loot);
  game().sim.RunFor(0.5);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(LyingAt(i, loot).size(), 1u) << i;
    EXPECT_TRUE(LyingAt(i, Vec3(50, 0.5f, 50)).empty()) << i;
  }
}

// Two crates broke before client 2 came, and client 1 took the item of the second: the joiner sees
// both crates broken and only the first one's item, where the others have it.
TEST_F(PickupRoom, ALateJoinerSeesTheCratesBrokenBeforeAndOnlyTheItemsStillLying) {
  Open(2, GameMode::PvP, data::MapID::Dust2, 3);
  std::vector<Vec3> loot;
  for (const char* name : {"Pickups/LootCrate1", "Pickups/LootCrate2"}) {
    match::LootBox& crate = *World(1).Find(name)->GetComponent<match::LootBox>();
    loot.push_back(crate.transform().position() + Vec3(0, AmmoGenerator::LOOT_LIFT, 0));
    crate.GetComponent<character::DamageReciver2>()->Damage(5, Our(1)->ViewId());
  }
  // The broken crates go a second later.
  game().sim.RunFor(1.5);
  ASSERT_EQ(LyingAt(0, loot[1]).size(), 1u);
  Our(1)->myJetPack->fuelCount = 0;
  Our(1)->playerInfo.hitPoints = 30;
  Our(1)->transform().SetPosition(loot[1] - Vec3(0, 0.5f, 0));
  World(1).Get<engine::Physics>().SyncTransforms();
  ASSERT_TRUE(game().sim.RunUntil([&] { return LyingAt(0, loot[1]).empty(); }, 3)) << "taken everywhere";
  Our(1)->transform().SetPosition(Vec3(0, 50, 0));

  Join(2);
  game().sim.RunFor(1.5);
  const std::vector<std::string> first = LyingAt(0, loot[0]);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(LyingAt(2, loot[0]), first);
  EXPECT_TRUE(LyingAt(2, loot[1]).empty());
  for (const char* name : {"Pickups/LootCrate1", "Pickups/LootCrate2"}) {
    EXPECT_EQ(World(2).Find(name), nullptr) << name;
  }
  EXPECT_NE(World(2).Find("Pickups/LootCrate3"), nullptr) << "the unbroken one stands";
}

}  // namespace
}  // namespace matchtest
