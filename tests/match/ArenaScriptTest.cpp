/*
 * Checks how an arena turns its containers of points into arrays and hands out points from them at
 * random, by team or for a lobby, along with its filter of inventory categories. The fixture
 * builds a small arena in an empty world, with as many points per container as a test asks for.
 * Since the choice is random, the tests draw many times and check which container the points
 * belong to, not which one comes next.
 */
#include "match/ArenaScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace matchtest {
namespace {

using core::TeamID;
using data::InventoryCategoryType;
using engine::Transform;
using match::ArenaScript;

class ArenaScriptTest : public ::testing::Test {
 protected:
  // Without a sink, log messages of the world do not mix with the test's output.
  ArenaScriptTest() { world.logger().SetSink(nullptr); }

  // A container under the arena with `count` points, spread along x.
  Transform* Container(engine::GameObject& arena, const std::string& name, int count) {
    engine::GameObject& container = world.CreateObject(name, &arena.transform());
    for (int i = 0; i < count; ++i) {
      // Points are named after their container and number, so the third of "Free" is "Free2" and
      // stands at x = 2.
      world.CreateObject(name + std::to_string(i), &container.transform())
          .transform()
          .SetLocalPosition(engine::Vec3(static_cast<float>(i), 0, 0));
    }
    return &container.transform();
  }

  // An arena whose every container holds `count` points; the optional ones only when asked.
  ArenaScript& Arena(int count, bool optional = true) {
    // Opened before the arena is created and held until the function returns. The component is
    // added before it has its containers, so the assignments below have to stay within this scope.
    engine::World::SpawnBatch batch(world);
    engine::GameObject& object = world.CreateObject("Arena");
    ArenaScript& arena = object.AddComponent<ArenaScript>();
    arena.RespawnPointsContainer = Container(object, "Free", count);
    arena.TeamAPointsContainer = Container(object, "A", count);
    arena.TeamBPointsContainer = Container(object, "B", count);
    arena.BonusPointsContainer = Container(object, "Bonus", count);
    // Without these four the pointers stay unset, which is the case of a map that has no battle
    // royale lobby or zombies.
    if (optional) {
      arena.BattleRoyalePvPLobbyPointsContainer = Container(object, "Lobby", count);
      arena.BattleRoyaleTeamALobbyPointsContainer = Container(object, "LobbyA", count);
      arena.BattleRoyaleTeamBLobbyPointsContainer = Container(object, "LobbyB", count);
      arena.ZombieRespawnPointsContainer = Container(object, "Zombies", count);
    }
    return arena;
  }

  // A null point counts as not found, so a getter that returns nothing fails the check.
  static bool IsIn(const Transform* point, const std::vector<Transform*>& points) {
    return point && std::find(points.begin(), points.end(), point) != points.end();
  }

  engine::World world;
};

// Whole vectors are compared, so a missing point, an extra one or a changed order would each fail.
TEST_F(ArenaScriptTest, ArraysHoldTheContainersChildrenInChildOrder) {
  ArenaScript& arena = Arena(3);
  EXPECT_EQ(ArenaScript::instance(world), &arena);
  EXPECT_EQ(arena.RespawnPoints, arena.RespawnPointsContainer->children());
  EXPECT_EQ(arena.TeanARespawnPoints, arena.TeamAPointsContainer->children());
  EXPECT_EQ(arena.TeanBRespawnPoints, arena.TeamBPointsContainer->children());
  EXPECT_EQ(arena.BattleRoyalePvPLobbyPoints, arena.BattleRoyalePvPLobbyPointsContainer->children());
  EXPECT_EQ(arena.BattleRoyaleTeamALobbyPoints, arena.BattleRoyaleTeamALobbyPointsContainer->children());
  EXPECT_EQ(arena.BattleRoyaleTeamBLobbyPoints, arena.BattleRoyaleTeamBLobbyPointsContainer->children());
  EXPECT_EQ(arena.ZombieSpawnPoints, arena.ZombieRespawnPointsContainer->children());
  EXPECT_EQ(arena.RespawnPoints[2]->gameObject().name(), "Free2");
}

// An empty array must make its getter return null instead of picking from nothing. The last check
// shows that the required containers are still read.
TEST_F(ArenaScriptTest, MissingOptionalContainersLeaveTheirArraysEmpty) {
  ArenaScript& arena = Arena(2, false);
  EXPECT_TRUE(arena.BattleRoyalePvPLobbyPoints.empty());
  EXPECT_TRUE(arena.BattleRoyaleTeamALobbyPoints.empty());
  EXPECT_TRUE(arena.BattleRoyaleTeamBLobbyPoints.empty());
  EXPECT_TRUE(arena.ZombieSpawnPoints.empty());
  EXPECT_EQ(arena.GetBattleRoyalePvPLobbyPoint(), nullptr);
  EXPECT_EQ(arena.GetBattleRoyaleTeamsLobbyPoint(TeamID::TeamA), nullptr);
  EXPECT_EQ(arena.RespawnPoints.size(), 2u);
}

TEST_F(ArenaScriptTest, TeamPointsComeFromTheTeamsContainerAndNoneMeansTeamB) {
  ArenaScript& arena = Arena(4);
  struct Case {
    TeamID team;
    const std::vector<Transform*>* spawns;
    const std::vector<Transform*>* lobby;
  };
  const Case cases[] = {
      {TeamID::TeamA, &arena.TeanARespawnPoints, &arena.BattleRoyaleTeamALobbyPoints},
      {TeamID::TeamB, &arena.TeanBRespawnPoints, &arena.BattleRoyaleTeamBLobbyPoints},
      {TeamID::None, &arena.TeanBRespawnPoints, &arena.BattleRoyaleTeamBLobbyPoints},
  };
  // For each team 40 draws are made from both getters, as a single draw could land in the right
  // container by luck if the arrays were mixed up.
  for (const Case& c : cases) {
    for (int draw = 0; draw < 40; ++draw) {
      EXPECT_TRUE(IsIn(arena.GetTeamRespawnPoint(c.team), *c.spawns)) << static_cast<int>(c.team);
      EXPECT_TRUE(IsIn(arena.GetBattleRoyaleTeamsLobbyPoint(c.team), *c.lobby)) << static_cast<int>(c.team);
    }
  }
}

// The smallest range for a random index: with one point, an upper bound that is off by one would
// show as a wrong or missing result within the 20 draws.
TEST_F(ArenaScriptTest, OnePointPerContainerIsAlwaysTheOneGiven) {
  ArenaScript& arena = Arena(1);
  for (int draw = 0; draw < 20; ++draw) {
    EXPECT_EQ(arena.GetRandomRespawnPoint(), arena.RespawnPointsContainer->GetChild(0));
    EXPECT_EQ(arena.GetTeamRespawnPoint(TeamID::TeamA), arena.TeamAPointsContainer->GetChild(0));
    EXPECT_EQ(arena.GetTeamRespawnPoint(TeamID::TeamB), arena.TeamBPointsContainer->GetChild(0));
    EXPECT_EQ(arena.GetBattleRoyalePvPLobbyPoint(), arena.BattleRoyalePvPLobbyPointsContainer->GetChild(0));
    EXPECT_EQ(arena.GetBattleRoyaleTeamsLobbyPoint(TeamID::TeamA),
              arena.BattleRoyaleTeamALobbyPointsContainer->GetChild(0));
    EXPECT_EQ(arena.GetBattleRoyaleTeamsLobbyPoint(TeamID::TeamB),
              arena.BattleRoyaleTeamBLobbyPointsContainer->GetChild(0));
  }
}

TEST_F(ArenaScriptTest, RandomPointsReachEveryPoint) {
  ArenaScript& arena = Arena(5);
  std::set<Transform*> drawn;
  // With 5 points and even odds, the chance that a given one is missed in 200 draws is 0.8 to the
  // power of 200, about 4 in 10 to the power of 20. A failure is therefore no accident.
  for (int draw = 0; draw < 200; ++draw) drawn.insert(arena.GetRandomRespawnPoint());
  // Equal sets also rule out a null or a foreign point among the draws.
  EXPECT_EQ(drawn, std::set<Transform*>(arena.RespawnPoints.begin(), arena.RespawnPoints.end()));
}

TEST_F(ArenaScriptTest, EmptyCategoryListAllowsEveryCategoryAndAListOnlyItsOwn) {
  ArenaScript& arena = Arena(1);
  // Emptied explicitly, so the test does not depend on the list a new arena starts with.
  arena.allowedInvCategories.clear();
  // Walks the numeric values from 0 up to Food, so it takes Food as the end of the range it
  // checks.
  for (int c = 0; c <= static_cast<int>(InventoryCategoryType::Food); ++c) {
    EXPECT_TRUE(arena.IsCategoryAllowed(static_cast<InventoryCategoryType>(c))) << c;
  }
  arena.allowedInvCategories = {InventoryCategoryType::Props, InventoryCategoryType::Food};
  EXPECT_TRUE(arena.IsCategoryAllowed(InventoryCategoryType::Props));
  EXPECT_TRUE(arena.IsCategoryAllowed(InventoryCategoryType::Food));
  EXPECT_FALSE(arena.IsCategoryAllowed(InventoryCategoryType::Vehicles));
  EXPECT_FALSE(arena.IsCategoryAllowed(InventoryCategoryType::Horses));
}

// Each scene load builds a new arena, whatever the scene's name. After the second load the
// instance must be the newer arena, and the older one must be gone from the world.
TEST_F(ArenaScriptTest, TheNextMapScenesArenaReplacesTheInstance) {
  std::vector<ArenaScript*> built;
  world.SetSceneLoader([&](engine::World&, std::string_view) {
    built.push_back(&Arena(1));
    return true;
  });
  ASSERT_TRUE(world.LoadScene("Dust2"));
  EXPECT_EQ(ArenaScript::instance(world), built.back());
  ASSERT_TRUE(world.LoadScene("Lava"));
  // Confirms that the loader ran once per load. The first entry belongs to the scene that was
  // replaced, so it may be counted but not dereferenced.
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(ArenaScript::instance(world), built.back());
  EXPECT_EQ(world.FindObjectsOfType<ArenaScript>().size(), 1u);
}

}  // namespace
}  // namespace matchtest
