/*
 * Checks how a rooster is dressed, first in a single world and then over the network. The
 * single-world tests read the lists of clothing items of each skin and put items on by id and by
 * index. The room tests pass a look as bytes in the spawn data, wait until the other client has
 * its copy, and compare what both show. What is worn is judged by which item objects are active,
 * so a wrong item, a leftover one or a missing one all show up in the same comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CharacterWorld.h"
#include "character/PlayerClothingManager.h"
#include "data/BootsShopItem.h"
#include "data/ShopItem.h"
#include "engine/ShapeRenderer.h"
#include "engine/Transform.h"
#include "engine/templates/Templates.h"
#include "match/GameController.h"
#include "service/client/NetViewComponent.h"
#include "support/Simulation.h"

namespace charactertest {
namespace {

using character::PlayerClothingManager;

std::vector<std::string> Ids(const std::vector<data::ShopItem*>& items) {
  std::vector<std::string> ids;
  for (const data::ShopItem* item : items) ids.push_back(item->id);
  return ids;
}

// The ids of the items shown, over the four kinds.
std::vector<std::string> Shown(const PlayerClothingManager& clothing) {
  std::vector<std::string> shown;
  // The order hats, eyes, beaks, shoes carries over into the result. The expected lists in the
  // tests are written in the same order and compared element by element.
  for (const auto& items :
       {clothing.AllHats(), clothing.AllEyes(), clothing.AllBeaks(), clothing.AllShoes()}) {
    for (const data::ShopItem* item : items) {
      if (item->gameObject().activeSelf()) shown.push_back(item->id);
    }
  }
  return shown;
}

PlayerClothingManager& ClothingOf(CharacterMotor& motor) {
  auto* clothing = motor.GetComponent<PlayerClothingManager>();
  EXPECT_NE(clothing, nullptr);
  return *clothing;
}

// A look travels as indices into these lists, so all skins have to list the same items in the same
// order; otherwise one index would mean different items on different skins.
TEST(Appearance, EverySkinCarriesTheSameItemsHiddenAndEachIsMadeOfShapes) {
  CharacterWorld w;
  std::vector<std::vector<std::string>> first;
  for (const char* name : {"Rooster", "RoosterWhite", "RoosterBlack", "RoosterGolden"}) {
    PlayerClothingManager& clothing = ClothingOf(w.SpawnRooster(Vec3(0, 0.05f, 0), name));
    const std::vector<std::vector<data::ShopItem*>> kinds = {clothing.AllHats(), clothing.AllEyes(),
                                                             clothing.AllBeaks(), clothing.AllShoes()};
    std::vector<std::vector<std::string>> ids;
    for (const auto& items : kinds) {
      // At least four items of a kind are needed because other tests here use the indices up to 3.
      ASSERT_GE(items.size(), 4u) << name;
      ids.push_back(Ids(items));
      // The first of a kind is the bare look, free; every other item can be seen.
      EXPECT_TRUE(items[0]->isFreeGood) << name << ": " << items[0]->id;
      for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_FALSE(items[i]->gameObject().activeSelf()) << name << ": " << items[i]->id;
        const auto shapes = items[i]->gameObject().GetComponentsInChildren<engine::ShapeRenderer>(true);
        // Only the first item, the bare look, may be without shapes. The items are still hidden at
        // this point, so the search is told to take in inactive objects too.
        EXPECT_EQ(shapes.empty(), i == 0) << name << ": " << items[i]->id;
      }
    }
    // Shoes come as two objects: the item's own and a second one, of the same name, under the
    // container for the right foot. Wearing has to switch both.
    for (data::ShopItem* item : kinds[3]) {
      auto* boots = dynamic_cast<data::BootsShopItem*>(item);
      ASSERT_NE(boots, nullptr) << item->id;
      ASSERT_TRUE(boots->rightShoe) << item->id;
      EXPECT_TRUE(boots->rightShoe->transform().IsChildOf(*clothing.rightShoesContainer));
      EXPECT_EQ(boots->rightShoe->name(), boots->gameObject().name());
    }
    // The first skin, Rooster, sets the reference and so matches itself; the other three are held
    // against it.
    if (first.empty()) first = ids;
    EXPECT_EQ(ids, first) << name << " lists its items in another order than Rooster";
    EXPECT_TRUE(Shown(clothing).empty()) << name;
  }
}

// Starts from a full outfit and then changes one kind at a time. An unknown id, an empty one or an
// index past the end has to leave the hat that is on in place, neither taking it off nor falling
// back to the first item.
TEST(Appearance, WearingShowsOneItemOfEachKindAndWhatIsNotInTheListChangesNothing) {
  CharacterWorld w;
  PlayerClothingManager& clothing = ClothingOf(w.Spawn(Vec3(0, 0.05f, 0)));
  const std::vector<std::string> hats = Ids(clothing.AllHats());
  const std::vector<std::string> shoes = Ids(clothing.AllShoes());

  clothing.Wear(hats[1], Ids(clothing.AllEyes())[2], Ids(clothing.AllBeaks())[3], shoes[1]);
  EXPECT_EQ(Shown(clothing), (std::vector<std::string>{hats[1], Ids(clothing.AllEyes())[2],
                                                       Ids(clothing.AllBeaks())[3], shoes[1]}));
  // Kept for the end of the test, where these shoes are replaced and both halves of the old pair
  // have to be hidden.
  auto* boots = dynamic_cast<data::BootsShopItem*>(clothing.AllShoes()[1]);
  EXPECT_TRUE(boots->rightShoe->activeSelf()) << "shoes come in pairs";

  struct Case {
    const char* what;
    std::function<void()> act;
    std::string hatShown;
  };
  // The cases run in order on one character, and each expects what the earlier ones left. That is
  // why hats[2] stays the answer through the bad inputs: it was put on by the first case. Valid
  // indices end at size() - 1, so size() is the nearest one out of range.
  const std::vector<Case> cases = {
      {"another hat replaces the first", [&] { clothing.WearHat(hats[2]); }, hats[2]},
      {"the same hat twice stays on", [&] { clothing.WearHat(hats[2]); }, hats[2]},
      {"an id no character has", [&] { clothing.WearHat("Sombrero"); }, hats[2]},
      {"an empty id", [&] { clothing.WearHat(""); }, hats[2]},
      {"an index beyond the list", [&] { clothing.WearHat(static_cast<uint8_t>(hats.size())); }, hats[2]},
      {"the last index", [&] { clothing.WearHat(static_cast<uint8_t>(hats.size() - 1)); }, hats.back()},
      {"the bare look", [&] { clothing.WearHat(uint8_t{0}); }, hats[0]},
  };
  for (const Case& c : cases) {
    c.act();
    std::vector<std::string> shownHats;
    for (const data::ShopItem* hat : clothing.AllHats()) {
      if (hat->gameObject().activeSelf()) shownHats.push_back(hat->id);
    }
    EXPECT_EQ(shownHats, std::vector<std::string>{c.hatShown}) << c.what;
    // The remembered hat must agree with the one shown, also after an input that was ignored.
    EXPECT_EQ(clothing.lastHat->id, c.hatShown) << c.what;
  }

  clothing.WearShoes(shoes[2]);
  EXPECT_FALSE(boots->gameObject().activeSelf());
  EXPECT_FALSE(boots->rightShoe->activeSelf()) << "both old shoes come off";

  EXPECT_EQ(clothing.HatIndex(hats[3]), 3);
  EXPECT_EQ(clothing.ShoesIndex(shoes[2]), 2);
  // The lookup differs from wearing here: WearHat ignores an unknown id, while the index lookups
  // answer 0, which is also the index of the bare look.
  EXPECT_EQ(clothing.EyeIndex("Sombrero"), 0) << "an id no character has goes as the first item";
  EXPECT_EQ(clothing.BeakIndex(""), 0);
}

// Two clients in one room with their match controllers; client 0 spawns roosters with the spawn data
// it likes, as a hostile client could.
class AppearanceRoom : public ::testing::Test {
 protected:
  // Builds both worlds alike after the clients have joined: ground, then a match controller on
  // view 1. The controllers have to be there before the spawns, as a remote copy takes its team
  // only once its world has one.
  AppearanceRoom() : sim(Options()) {
    sim.AllInRoom("Yard");
    for (size_t i = 0; i < sim.Size(); ++i) {
      engine::World& world = sim.World(i);
      support::AddGround(world);
      // The batch stays open to the end of the loop body, so the object gets its view, the view's
      // id and the controller within it.
      engine::World::SpawnBatch batch(world);
      engine::GameObject& object = world.CreateObject("GameController");
      object.AddComponent<service::NetViewComponent>().viewId = 1;
      object.AddComponent<match::GameController>();
    }
  }

  static sim::SimulationOptions Options() {
    sim::SimulationOptions options;
    options.seed = 9;
    options.clients = 2;
    options.link = {.latency = 0.03, .jitter = 0.01};
    options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return options;
  }

  // The owner's rooster and the other client's copy of it, once both have applied the spawn data.
  std::vector<CharacterMotor*> SpawnWith(std::vector<uint8_t> spawnData, float x) {
    engine::GameObject* spawned = sim.Client(0).Instantiate(
        "Rooster", Vec3(x, 0.05f, 0), engine::Quat::Identity(), 0, std::move(spawnData));
    EXPECT_NE(spawned, nullptr);
    const int id = spawned->GetComponent<service::NetViewComponent>()->viewId;
    // The copy appears only after the link's delay, so the test waits for it. The half second
    // after that gives both sides time to apply the spawn data.
    EXPECT_TRUE(sim.RunUntil([&] { return support::RoosterCopy(sim, 1, id) != nullptr; }));
    sim.RunFor(0.5);
    return {support::RoosterCopy(sim, 0, id), support::RoosterCopy(sim, 1, id)};
  }

  sim::Simulation sim;
};

TEST_F(AppearanceRoom, EveryClientDressesTheRoosterInTheLookOfItsSpawnData) {
  // The first byte is the team, 2 for TeamB, and the rest are the indices of hat, eyes, beak and
  // shoes. So {2, 1, 2, 3, 4} shows hat 1, eyes 2, beak 3 and shoes 4.
  const std::vector<CharacterMotor*> copies = SpawnWith({2, 1, 2, 3, 4}, 0);
  for (size_t i : {0, 1}) {
    ASSERT_NE(copies[i], nullptr);
    PlayerClothingManager& clothing = ClothingOf(*copies[i]);
    EXPECT_EQ(Shown(clothing),
              (std::vector<std::string>{clothing.AllHats()[1]->id, clothing.AllEyes()[2]->id,
                                        clothing.AllBeaks()[3]->id, clothing.AllShoes()[4]->id}))
        << "client " << i;
    EXPECT_EQ(copies[i]->myTeam, core::TeamID::TeamB);
  }
}

// Each kind is judged by itself: in {1, 200, 255, 2, 17} the beak's 2 is in range and is shown,
// while the other three are dropped. A look with bytes missing is dropped as a whole: in {1, 3, 3}
// both indices would be in range, yet nothing is shown. The team byte counts in all cases.
TEST_F(AppearanceRoom, BadLookBytesLeaveTheirKindsBareAndTheRoosterPlays) {
  struct Case {
    const char* what;
    std::vector<uint8_t> spawnData;
    size_t beakShown;  // index of the beak shown; 0 for none of the kind
  };
  const std::vector<Case> cases = {
      {"indices beyond every list", {1, 200, 255, 2, 17}, 2},
      {"the team and no look", {1}, 0},
      {"a look cut short", {1, 3, 3}, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    // Each rooster is placed 4 units further along x, at 4, 8 and 12, so that it does not spawn
    // inside the ones still standing there.
    const std::vector<CharacterMotor*> copies = SpawnWith(c.spawnData, x += 4);
    for (size_t i : {0, 1}) {
      ASSERT_NE(copies[i], nullptr) << c.what;
      const PlayerClothingManager& clothing = ClothingOf(*copies[i]);
      const std::vector<std::string> expected =
          c.beakShown ? std::vector<std::string>{clothing.AllBeaks()[c.beakShown]->id}
                      : std::vector<std::string>{};
      EXPECT_EQ(Shown(clothing), expected) << c.what << ", client " << i;
      EXPECT_EQ(copies[i]->myTeam, core::TeamID::TeamA) << c.what;
      EXPECT_TRUE(copies[i]->IsAlive()) << c.what;
    }
  }
  // The roosters of the earlier cases stay in the room, so client 1's controller ends up with one
  // player for each case, bad look or not.
  EXPECT_EQ(match::GameController::instance(sim.World(1))->Players.size(), cases.size());
}

}  // namespace
}  // namespace charactertest
