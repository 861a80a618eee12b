/*
 * Loads the scene of each map id from 0 up to MAP_ID_COUNT into a fresh world and checks that the
 * placed content can be played on. The fixture prepares the world and its scene loader; the test
 * then loads the scene, looks for logged problems, syncs transforms to physics and only after that
 * casts rays and compares bounds. The modes read from the catalogue decide which point lists may
 * be empty, but points that do exist are checked whatever the mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/MapID.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/templates/Templates.h"
#include "match/ArenaScript.h"
#include "match/FloorTrigger.h"
#include "match/LootBox.h"
#include "support/ContentWorld.h"

namespace matchtest {
namespace {

using core::GameMode;
using engine::Transform;
using engine::Vec3;
using match::ArenaScript;

constexpr float MAP_LIMIT = 327;
constexpr float GROUND_REACH = 3;          // a point stands at most this far above what it stands on
constexpr float BODY_RADIUS = 0.45f;       // room a character needs around its middle
constexpr float PICKUP_DROP_HEIGHT = 500;  // pickups fall onto their point from this high

// The limits are inclusive and hold for height too: y = 327 passes, y = -327.5 fails.
bool InsideMap(const Vec3& p) {
  return std::fabs(p.x) <= MAP_LIMIT && std::fabs(p.y) <= MAP_LIMIT && std::fabs(p.z) <= MAP_LIMIT;
}

// The modes the catalogue offers the map for.
std::vector<GameMode> CatalogueModes(data::MapID id) {
  std::ifstream in(std::string(ROOSTER_CONTENT_DIR) + "/catalog/maps.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  data::Catalog catalog;
  const std::string error = catalog.Read("maps.json", text);
  EXPECT_EQ(error, "");
  // The ordinary maps are searched first, so a map in both lists gets the modes of its entry
  // there.
  for (const auto* list : {&catalog.Maps, &catalog.ZombieMaps}) {
    for (const data::Map& map : *list) {
      if (map.mapID == id) return map.compModes;
    }
  }
  ADD_FAILURE() << "the catalogue has no map " << data::MapIDName(id);
  // The failure above doesn't stop the test. With no modes, the lists that depend on a mode aren't
  // required, while the rest of the scene is still checked.
  return {};
}

class MapScenesTest : public ::testing::TestWithParam<int> {
 protected:
  MapScenesTest() : world(support::ContentConfig()) {
    // The match systems every map holds: the controller's placed view and the game window.
    support::PrepareGameWorld(world);
    engine::InstallSceneLoader(world);
  }

  // Returns the texts rather than a count, so a failed comparison with the empty list prints the
  // messages themselves.
  std::vector<std::string> Problems() {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : world.logger().Lines()) {
      if (line.level >= engine::LogLevel::Warning) lines.push_back(line.text);
    }
    return lines;
  }

  // A character can stand here: something solid a little below, room around its middle.
  void ExpectStandsOnGround(const Transform& point, const std::string& what) {
    const Vec3 p = point.position();
    EXPECT_TRUE(InsideMap(p)) << what;
    // The ray starts at the point itself. Triggers are ignored, since a volume that only detects
    // touches holds nobody up.
    const auto ground = physics().Raycast(p, Vec3::Down(), GROUND_REACH, engine::LayerMask::All(),
                                          engine::QueryTriggers::Ignore);
    EXPECT_TRUE(ground.has_value()) << what << " floats above nothing";
    // Centred 1 above the point with radius 0.45, the sphere covers heights 0.55 to 1.45, so the
    // ground underfoot doesn't count as an obstacle.
    const auto inside = physics().OverlapSphere(p + Vec3(0, 1, 0), BODY_RADIUS, engine::LayerMask::All(),
                                                engine::QueryTriggers::Ignore);
    // The streamed message is built only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(inside.empty()) << what << " is inside " << inside.front()->gameObject().name();
  }

  engine::Physics& physics() { return world.Get<engine::Physics>(); }

  engine::World world;
};

TEST_P(MapScenesTest, SceneHoldsAPlayableArena) {
  const auto id = static_cast<data::MapID>(GetParam());
  const std::string name(data::MapIDName(id));
  const std::vector<GameMode> modes = CatalogueModes(id);
  auto offers = [&](GameMode mode) { return std::find(modes.begin(), modes.end(), mode) != modes.end(); };

  ASSERT_TRUE(world.LoadScene(name));
  EXPECT_EQ(Problems(), std::vector<std::string>());
  // The queries below ask physics, which has to know where the newly loaded objects are.
  physics().SyncTransforms();

  ASSERT_EQ(world.FindObjectsOfType<ArenaScript>().size(), 1u);
  ArenaScript* arena = ArenaScript::instance(world);
  ASSERT_NE(arena, nullptr);
  EXPECT_EQ(arena->gameObject().name(), "Arena");

  struct Kind {
    const char* what;
    const std::vector<Transform*>& points;
    bool needed;
  };
  // The first three lists are needed on every map. One offered only for ZombieSurvival also needs
  // zombie points, but passes with all three lobby lists empty.
  const Kind kinds[] = {
      {"free-for-all", arena->RespawnPoints, true},
      {"team A", arena->TeanARespawnPoints, true},
      {"team B", arena->TeanBRespawnPoints, true},
      {"battle royale lobby", arena->BattleRoyalePvPLobbyPoints, offers(GameMode::BattleRoyalePvP)},
      {"team A lobby", arena->BattleRoyaleTeamALobbyPoints, offers(GameMode::BattleRoyaleTeams)},
      {"team B lobby", arena->BattleRoyaleTeamBLobbyPoints, offers(GameMode::BattleRoyaleTeams)},
      {"zombie", arena->ZombieSpawnPoints, offers(GameMode::ZombieSurvival)},
  };
  for (const Kind& kind : kinds) {
    if (kind.needed) {
      EXPECT_FALSE(kind.points.empty()) << "no " << kind.what << " points";
    }
    for (const Transform* point : kind.points) {
      ExpectStandsOnGround(*point, std::string(kind.what) + " point " + point->gameObject().name());
    }
  }

  // Pickups: the container and everything under it, each under open sky.
  ASSERT_NE(arena->BonusPointsContainer, nullptr);
  std::vector<const Transform*> bonus{arena->BonusPointsContainer};
  // The list grows while it is walked, which brings in children of children. An index stays valid
  // when push_back reallocates; an iterator would not.
  for (size_t i = 0; i < bonus.size(); ++i) {
    for (const Transform* child : bonus[i]->children()) bonus.push_back(child);
  }
  // The container itself is the first entry, so more than one means it has at least one child.
  EXPECT_GT(bonus.size(), 1u);
  for (const Transform* point : bonus) {
    const std::string what = "bonus point " + point->gameObject().name();
    ExpectStandsOnGround(*point, what);
    const auto drop = physics().Raycast(point->position() + Vec3(0, PICKUP_DROP_HEIGHT, 0), Vec3::Down());
    ASSERT_TRUE(drop.has_value()) << what;
    // The difference is the point's height above the spot where a falling pickup lands. For a
    // point at 2, a roof at 10 gives -8 and fails the second check; ground at -2 gives 4 and fails
    // this one. The -0.01 leaves room for rounding when the point lies right on the surface.
    EXPECT_LT(point->position().y - drop->point.y, GROUND_REACH) << what << " is covered";
    EXPECT_GT(point->position().y - drop->point.y, -0.01f) << what << " is covered";
  }

  // Loot crates stand on the ground, clear of everything else solid.
  for (const match::LootBox* crate : world.FindObjectsOfType<match::LootBox>()) {
    const std::string what = "loot crate " + crate->gameObject().name();
    const engine::Collider* box = crate->GetComponent<engine::Collider>();
    ASSERT_NE(box, nullptr) << what;
    // Starting 0.1 above the crate's position and reaching 0.3, the ray accepts ground down to 0.2
    // below it.
    const auto ground = physics().Raycast(crate->transform().position() + Vec3(0, 0.1f, 0), Vec3::Down(),
                                          0.3f, engine::LayerMask::All(), engine::QueryTriggers::Ignore);
    EXPECT_TRUE(ground.has_value()) << what << " floats";
    // Takes 0.05 off each side, so touching the ground or a neighbour isn't an overlap: a crate 2
    // wide is tested as 1.9.
    const engine::Bounds inner(box->bounds().center, box->bounds().Size() - Vec3(0.1f, 0.1f, 0.1f));
    for (const engine::Collider* other : world.FindObjectsOfType<engine::Collider>()) {
      if (other == box || other->isTrigger()) continue;
      EXPECT_FALSE(inner.Intersects(other->bounds())) << what << " is inside " << other->gameObject().name();
    }
  }

  // The hidden point: on a floor, under a cover.
  ASSERT_NE(arena->HiddenPoint, nullptr);
  ExpectStandsOnGround(*arena->HiddenPoint, "hidden point");
  // No length is given, so the cover isn't held to GROUND_REACH as the floor is.
  EXPECT_TRUE(physics().Raycast(arena->HiddenPoint->position(), Vec3::Up()).has_value())
      << "hidden point is in sight";

  // Everything solid inside the map; the out-of-map floor below all of it and as wide.
  float lowest = MAP_LIMIT;
  engine::Bounds solid;
  bool first = true;
  for (const engine::Collider* collider : world.FindObjectsOfType<engine::Collider>()) {
    const engine::Bounds bounds = collider->bounds();
    // Comes before the trigger test below, so triggers, the out-of-map floor among them, must keep
    // to the limits too.
    EXPECT_TRUE(InsideMap(bounds.Min()) && InsideMap(bounds.Max())) << collider->gameObject().name();
    if (collider->isTrigger()) continue;
    lowest = std::min(lowest, bounds.Min().y);
    // The first box replaces the default value, which would otherwise become part of the union.
    if (first) solid = bounds;
    solid.Encapsulate(bounds);
    first = false;
  }
  const auto floors = world.FindObjectsOfType<match::FloorTrigger>();
  ASSERT_EQ(floors.size(), 1u);
  const engine::Collider* floor = floors[0]->GetComponent<engine::Collider>();
  ASSERT_NE(floor, nullptr);
  EXPECT_TRUE(floor->isTrigger());
  // Height is strict, while the sides may line up exactly with the outermost solids. A solid floor
  // would have counted towards lowest and failed here.
  EXPECT_LT(floor->bounds().Max().y, lowest);
  EXPECT_LE(floor->bounds().Min().x, solid.Min().x);
  EXPECT_GE(floor->bounds().Max().x, solid.Max().x);
  EXPECT_LE(floor->bounds().Min().z, solid.Min().z);
  EXPECT_GE(floor->bounds().Max().z, solid.Max().z);

  const engine::Camera* camera = engine::Camera::Main(world);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject().tag(), "MainCamera");

  if (arena->isNavMeshArena) {
    EXPECT_TRUE(world.Get<engine::NavMesh>().BakeFromScene());
  }
}

// Range leaves out its end value. The map names become test name suffixes, so gtest needs them
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryMap, MapScenesTest, ::testing::Range(0, data::MAP_ID_COUNT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(data::MapIDName(static_cast<data::MapID>(info.param)));
                         });

}  // namespace
}  // namespace matchtest
