/*
 * Checks the world's own services and the transform tree. The World tests cover singletons, the
 * current world, seeded random draws, scene loading, destruction from a hook and systems added in
 * mid-frame; the Transform tests cover parenting, pose conversion and change counting. Worlds are
 * built inside each test, so no state passes from one to another, and small components and systems
 * defined here act from their hooks while the test looks at the result from outside.
 */
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Component;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using engine::World;

// Compares by component with a tolerance, because turning and scaling leave small rounding errors
// in floats.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A per-world singleton that destroys a second copy of itself.
class Director : public Component {
 public:
  void Awake() override {
    // A false result means this world already has a Director; the newcomer then takes its whole
    // object down, not just the component.
    if (!world().RegisterSingleton(*this)) world().Destroy(gameObject());
  }
};

TEST(World, SingletonRefusesASecondCopyAndWorldsDoNotShare) {
  World a, b;
  auto& first = a.CreateObject("d1").AddComponent<Director>();
  // The returned reference is not kept, because this component's object is destroyed from its own
  // Awake.
  a.CreateObject("d2").AddComponent<Director>();
  auto& other = b.CreateObject("d").AddComponent<Director>();
  a.Step(0.02);
  EXPECT_EQ(a.Singleton<Director>(), &first);
  EXPECT_EQ(a.Find("d2"), nullptr);
  EXPECT_EQ(b.Singleton<Director>(), &other);
  a.Destroy(first.gameObject());
  EXPECT_EQ(a.Singleton<Director>(), nullptr);
}

TEST(World, CurrentIsTheWorldBeingStepped) {
  struct Probe : Component {
    World* seen = nullptr;
    void Update() override { seen = &World::Current(); }
  };
  World a, b;
  auto& pa = a.CreateObject("p").AddComponent<Probe>();
  auto& pb = b.CreateObject("p").AddComponent<Probe>();
  a.Step(0.02);
  b.Step(0.02);
  EXPECT_EQ(pa.seen, &a);
  EXPECT_EQ(pb.seen, &b);
  // A world is current only while it is being stepped, so nothing is left behind once Step
  // returns.
  EXPECT_EQ(World::TryCurrent(), nullptr);
}

TEST(World, SameSeedGivesTheSameDraws) {
  // The names differ and the seeds match, so equal draws show that the name plays no part in them.
  World a({.name = "a", .seed = 42, .settings = {}}), b({.name = "b", .seed = 42, .settings = {}});
  for (int i = 0; i < 100; ++i) {
    const float v = a.random().Value();
    EXPECT_EQ(v, b.random().Value());
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    // Both worlds must make the same calls in the same order to stay in step. The integer range
    // leaves out its upper bound, so 3 to 6 can come up.
    const int r = a.random().Range(3, 7);
    EXPECT_EQ(r, b.random().Range(3, 7));
    EXPECT_GE(r, 3);
    EXPECT_LT(r, 7);
  }
  // An empty range gives its lower bound.
  EXPECT_EQ(a.random().Range(5, 5), 5);
}

TEST(World, SceneLoadReplacesTheSceneAndKeepsSurvivors) {
  World world;
  world.SetSceneLoader([](World& w, std::string_view name) {
    if (name != "Arena") return false;
    w.CreateObject("ArenaFloor");
    return true;
  });
  GameObject& keeper = world.CreateObject("Keeper");
  // The child is not marked itself; it survives the load because its parent does.
  world.CreateObject("keeperChild", &keeper.transform());
  world.DontDestroyOnLoad(keeper);
  world.CreateObject("OldStuff");
  std::string loaded;
  auto subscription = world.SceneLoaded.Subscribe([&](const std::string& name) { loaded = name; });

  EXPECT_TRUE(world.LoadScene("Arena"));
  EXPECT_EQ(loaded, "Arena");
  EXPECT_EQ(world.sceneName(), "Arena");
  EXPECT_NE(world.Find("Keeper/keeperChild"), nullptr);
  EXPECT_NE(world.Find("ArenaFloor"), nullptr);
  EXPECT_EQ(world.Find("OldStuff"), nullptr);
}

TEST(Transform, ParentChangeKeepsOrResetsTheWorldPose) {
  World world;
  GameObject& parent = world.CreateObject("parent");
  parent.transform().SetPosition(Vec3(10, 0, 0));
  parent.transform().SetRotation(Quat::Euler(0, 90, 0));
  parent.transform().SetLocalScale(Vec3(2, 2, 2));

  GameObject& kept = world.CreateObject("kept");
  kept.transform().SetPosition(Vec3(10, 0, 4));
  // The world pose is kept by default, so the local scale has to become 0.5 to cancel the parent's
  // 2.
  kept.transform().SetParent(&parent.transform());
  ExpectNear(kept.transform().position(), Vec3(10, 0, 4));
  ExpectNear(kept.transform().localPosition(), Vec3(-2, 0, 0));  // parent's +x is world -z, scale 2
  ExpectNear(kept.transform().lossyScale(), Vec3(1, 1, 1));

  GameObject& reset = world.CreateObject("reset");
  reset.transform().SetLocalPosition(Vec3(0, 0, 1));
  // With false the local pose is kept instead: (0, 0, 1) is doubled by the scale and turned to
  // world +x, giving 10 + 2 = 12.
  reset.transform().SetParent(&parent.transform(), false);
  ExpectNear(reset.transform().position(), Vec3(12, 0, 0));  // local forward is world right
  ExpectNear(reset.transform().forward(), Vec3(1, 0, 0));

  parent.transform().SetPosition(Vec3(0, 0, 0));
  ExpectNear(reset.transform().position(), Vec3(2, 0, 0));
  ExpectNear(reset.transform().InverseTransformPoint(Vec3(2, 0, 0)), Vec3(0, 0, 0));
}

TEST(Transform, RefusesToBecomeItsOwnAncestor) {
  World world;
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b", &a.transform());
  // This would close a loop, since a is already above b; both parents stay as they were.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST(Transform, ChangeCountAndPoseFollowEveryMoveUpTheChain) {
  World world;
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b", &a.transform());
  GameObject& c = world.CreateObject("c", &b.transform());
  GameObject& other = world.CreateObject("other");
  other.transform().SetPosition(Vec3(0, 5, 0));

  auto seen = c.transform().changeCount();
  // Moves in a row with nobody reading a pose between them each count, down to the grandchild.
  for (int i = 1; i <= 3; ++i) {
    a.transform().Translate(Vec3(1, 0, 0));
    EXPECT_GT(c.transform().changeCount(), seen) << "move " << i;
    seen = c.transform().changeCount();
  }
  EXPECT_EQ(c.transform().position(), Vec3(3, 0, 0));

  // The local positions of b and c are still zero, so c lands exactly on other.
  b.transform().SetParent(&other.transform(), false);
  EXPECT_GT(c.transform().changeCount(), seen);
  EXPECT_EQ(c.transform().position(), Vec3(0, 5, 0));
  seen = c.transform().changeCount();
  a.transform().Translate(Vec3(1, 0, 0));  // no longer an ancestor
  EXPECT_EQ(c.transform().changeCount(), seen);
}

}  // namespace

namespace {

// Destroys its own object from a hook that runs outside any frame.
class SelfDestroyer : public engine::Component {
 public:
  void Awake() override { world().Destroy(gameObject()); }
};

TEST(World, ObjectDestroyedFromItsOwnHookOutsideAFrameGoesOnceTheHookReturns) {
  World world;
  GameObject& object = world.CreateObject("doomed");
  engine::Ref<GameObject> ref(&object);
  // Awake destroys the object inside this call, so the component returned here must not be used.
  object.AddComponent<SelfDestroyer>();
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.objects().size(), 0u);
}

}  // namespace

namespace {

struct LateSystem : engine::WorldSystem {
  explicit LateSystem(World&) {}
  int frames = 0;
  void FrameEnd() override { ++frames; }
};

// Asks for another system in the middle of the frame, as a waking object asks for its own.
struct EagerSystem : engine::WorldSystem {
  explicit EagerSystem(World& world) : world(world) {}
  World& world;
  void Network() override {
    // The first Get creates the system while the frame is running; the later ones return that same
    // system.
    for (int i = 0; i < 3; ++i) world.Get<LateSystem>();
  }
};

TEST(World, SystemCreatedDuringTheFrameJoinsItSafely) {
  World world;
  world.Get<EagerSystem>();
  world.Step(0.02);
  world.Step(0.02);
  // The frame that created the system counts too, as its FrameEnd comes after Network.
  EXPECT_EQ(world.Get<LateSystem>().frames, 2);
}

}  // namespace
