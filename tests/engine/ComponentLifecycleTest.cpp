/*
 * Pins down when the engine calls the hooks of a component: at creation, within a frame, on
 * activation changes and on destruction. Most tests let Recorder components write their hooks into
 * one journal, step the world by hand and compare the whole journal, so a missing, extra or
 * misplaced call fails alike. The journal is often cleared after a first step, to leave the
 * creation hooks and Start out of the comparison. Steps of 0.0 run a frame without a fixed step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::World;

// Records every hook it receives into a shared journal.
class Recorder : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label = "r";

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // journal must be set before the first hook runs, as it is used without a null check.
  void Note(const char* hook) { journal->push_back(label + "." + hook); }
};

// The batch ends as the function returns, so on an active object Awake and OnEnable are already in
// the journal when the caller goes on. Without it Awake would run inside AddComponent, with
// journal still null.
Recorder& AddRecorder(GameObject& object, std::vector<std::string>& journal, std::string label) {
  engine::World::SpawnBatch batch(object.world());  // set the fields before Awake
  auto& r = object.AddComponent<Recorder>();
  r.journal = &journal;
  r.label = std::move(label);
  return r;
}

TEST(ComponentLifecycle, HooksRunInFrameOrderAndStartWaitsForTheNextFrame) {
  std::vector<std::string> journal;  // outlives the world, which still reports to it
  World world;
  AddRecorder(world.CreateObject("a"), journal, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  journal.clear();
  world.Step(0.02);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(ComponentLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    std::vector<std::string>* journal = nullptr;
    bool spawned = false;
    void Update() override {
      // Without this guard the second frame would spawn another "late" and add its Awake and
      // OnEnable to the journal.
      if (spawned) return;
      spawned = true;
      AddRecorder(world().CreateObject("late"), *journal, "late");
    }
  };
  std::vector<std::string> journal;  // outlives the world, which still reports to it
  World world;
  world.CreateObject("s").AddComponent<Spawner>().journal = &journal;
  world.Step(0.01);
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  journal.clear();
  // The two steps of 0.01 add up to 0.02, enough for one fixed step, hence the single
  // late.FixedUpdate.
  world.Step(0.01);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST(ComponentLifecycle, FixedStepsFollowTheAccumulatedTime) {
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  World world;
  auto& c = world.CreateObject("c").AddComponent<Counter>();
  world.Step(0.0);  // Start
  // Ten frames of 0.01 make 0.1 seconds, which is five fixed steps of 0.02. The single frame of
  // 0.1 below gives five more at once, and the 10 seconds after it would be 500 without the cap.
  for (int i = 0; i < 10; ++i) world.Step(0.01);
  EXPECT_EQ(c.fixed, 5);
  world.Step(0.1);
  EXPECT_EQ(c.fixed, 10);
  world.Step(10.0);  // a stall does not replay every missed step
  EXPECT_EQ(c.fixed, 10 + World::MAX_FIXED_STEPS_PER_FRAME);
}

TEST(ComponentLifecycle, DestroyTakesEffectAtTheEndOfTheFrameWithChildren) {
  std::vector<std::string> journal;  // outlives the world, which still reports to it
  World world;
  GameObject& parent = world.CreateObject("parent");
  GameObject& child = world.CreateObject("child", &parent.transform());
  AddRecorder(parent, journal, "p");
  AddRecorder(child, journal, "c");
  engine::Ref<GameObject> childRef(&child);

  struct Killer : Component {
    GameObject* victim = nullptr;
    // Starts as true, so the test also fails if the killer never acts.
    bool sawVictimAfterDestroy = true;
    void Update() override {
      // Lets the first step pass, so the victims have had their Start before they are destroyed in
      // the second.
      if (world().time().frameCount < 2) return;
      world().Destroy(*victim);
      sawVictimAfterDestroy = world().Find("parent") != nullptr;
    }
  };
  // Created after the victims, so both still get their Update in the frame that destroys them. The
  // journal then shows no LateUpdate for either, and the child going before its parent.
  auto& killer = world.CreateObject("killer").AddComponent<Killer>();
  killer.victim = &parent;
  world.Step(0.0);
  journal.clear();
  world.Step(0.0);
  EXPECT_FALSE(killer.sawVictimAfterDestroy);  // no longer found, though gone only at the frame end
  EXPECT_FALSE(childRef);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Update", "c.Update", "c.OnDisable", "c.OnDestroy",
                                               "p.OnDisable", "p.OnDestroy"}));
}

TEST(ComponentLifecycle, DelayedDestroyWaitsItsTime) {
  World world;
  GameObject& object = world.CreateObject("o");
  engine::Ref<GameObject> ref(&object);
  world.Destroy(object, 0.5f);
  // Four steps reach 0.4 seconds, short of the 0.5 asked for; the fifth reaches it and the object
  // is gone when that step returns.
  for (int i = 0; i < 4; ++i) world.Step(0.1);
  EXPECT_TRUE(ref);
  world.Step(0.1);
  EXPECT_FALSE(ref);
}

TEST(ComponentLifecycle, DeactivationDisablesAndReactivationEnablesWithoutRestart) {
  std::vector<std::string> journal;  // outlives the world, which still reports to it
  World world;
  GameObject& parent = world.CreateObject("parent");
  GameObject& child = world.CreateObject("child", &parent.transform());
  AddRecorder(child, journal, "c");
  world.Step(0.0);
  journal.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // Long enough for a fixed step, but the inactive child gets no hook, and the step is not made up
  // for later: the journal holds just one FixedUpdate, from the step after reactivation.
  world.Step(0.02);
  parent.SetActive(true);
  world.Step(0.02);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.FixedUpdate", "c.Update",
                                               "c.LateUpdate"}));
}

TEST(ComponentLifecycle, ComponentOnInactiveObjectAwakesWhenFirstActivated) {
  std::vector<std::string> journal;  // outlives the world, which still reports to it
  World world;
  GameObject& object = world.CreateObject("o");
  object.SetActive(false);
  // The end of the batch inside does not wake the component, because its object is inactive; Awake
  // waits for SetActive(true).
  AddRecorder(object, journal, "o");
  world.Step(0.0);
  EXPECT_TRUE(journal.empty());
  object.SetActive(true);
  world.Step(0.0);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate"}));
}

// The frame calls only the hooks a component type has, wherever in its family it has them.
class PrivateUpdate : public Component {
 public:
  std::vector<std::string>* journal = nullptr;

 private:
  void Update() override { journal->push_back("private.Update"); }
};
// Declares no hook itself, so looking only at a type's own members would miss those it gets from
// Recorder.
class InheritedHooks : public Recorder {};
class NoHooks : public Component {};

TEST(ComponentLifecycle, HooksDeclaredPrivatelyOrByABaseClassRunToo) {
  std::vector<std::string> journal;
  World world;
  GameObject& object = world.CreateObject("o");
  {
    // The inner block ends the batch before the first step, and by then each journal is set for
    // the Awake that follows.
    engine::World::SpawnBatch batch(world);
    object.AddComponent<NoHooks>();
    object.AddComponent<PrivateUpdate>().journal = &journal;
    auto& inherited = object.AddComponent<InheritedHooks>();
    inherited.journal = &journal;
    inherited.label = "inherited";
  }
  world.Step(0.0);
  journal.clear();
  world.Step(0.0);
  // The frame finishes Update for all components before LateUpdate begins. PrivateUpdate adds no
  // LateUpdate entry and NoHooks adds nothing.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"private.Update", "inherited.Update", "inherited.LateUpdate"}));
}

TEST(ComponentLifecycle, LookupsSearchParentsAndChildren) {
  struct Marker : Component {};
  World world;
  GameObject& root = world.CreateObject("root");
  GameObject& mid = world.CreateObject("mid", &root.transform());
  GameObject& leaf = world.CreateObject("leaf", &mid.transform());
  auto& marker = mid.AddComponent<Marker>();
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &marker);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &marker);
  EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
  // With mid inactive, the search down from root skips its components unless the argument true
  // asks for inactive ones as well.
  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &marker);
  EXPECT_EQ(world.Find("root/mid/leaf"), &leaf);
  // A path must name each level: leaf is a grandchild of root, so leaving out mid finds nothing.
  EXPECT_EQ(world.Find("root/leaf"), nullptr);
}

}  // namespace
