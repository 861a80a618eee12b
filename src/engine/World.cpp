/*
 * Runs one world: a step moves the clock, starts new components, runs fixed steps, updates,
 * routines and delayed calls, and ends by destroying what was marked and loading a requested
 * scene. Destroying has two parts: Destroy marks and queues, and FlushDestroys removes, so a hook
 * can destroy things while lists are being walked. stepping_ and the Busy counter hold that flush
 * back while hooks run. Lists that can change under a loop are walked by index, with entries
 * blanked and closed up afterwards. Scope makes the world the current one for the thread while its
 * code runs.
 */
#include "engine/World.h"

#include <algorithm>
#include <cassert>

#include "engine/RoutineState.h"

namespace engine {

namespace {
thread_local World* currentWorld = nullptr;
// Tolerance for comparing accumulated frame times with due times.
constexpr double TIME_EPSILON = 1e-7;
}  // namespace

World::World(WorldConfig config) : config_(std::move(config)), random_(config_.seed), logger_(config_.name) {}

World::~World() {
  Scope scope(*this);
  stepping_ = true;  // objects are removed in one go below
  // Routines first: their frames may hold references into components.
  for (auto& state : routines_) {
    if (state->root) state->root.destroy();
  }
  routines_.clear();
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    if (!(*it)->transform().parent() && !(*it)->destroying_) DestroyNow(**it);
  }
  objects_.clear();
  // These lists hold plain pointers to services that serviceOrder_ owns, so they are emptied
  // first; the owners then go in reverse order of adding.
  systems_.clear();
  services_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
}

World& World::Current() {
  assert(currentWorld && "no world is current");
  return *currentWorld;
}

World* World::TryCurrent() {
  return currentWorld;
}

World::Scope::Scope(World& world) : previous_(currentWorld) {
  currentWorld = &world;
}
World::Scope::~Scope() {
  currentWorld = previous_;
}

std::string World::Setting(std::string_view key, std::string_view fallback) const {
  auto it = config_.settings.find(std::string(key));
  return it == config_.settings.end() ? std::string(fallback) : it->second;
}

void World::AddService(std::type_index type, std::unique_ptr<WorldService> service) {
  WorldService* raw = service.get();
  services_[type] = raw;
  serviceOrder_.push_back(std::move(service));
  if (auto* system = dynamic_cast<WorldSystem*>(raw)) systems_.push_back(system);
}

// ---- frame ----

template <class Hook>
void World::ForEachSystem(Hook hook) {
  // By index: a hook may create a service (an object waking up asks for its system), which appends.
  for (size_t i = 0; i < systems_.size(); ++i) hook(*systems_[i]);
}

namespace {
// Closes the holes of a list of components, keeping the order, and renumbers their places.
void Compact(std::vector<Component*>& list, size_t Component::*slot, bool& holes) {
  if (!holes) return;
  std::erase(list, nullptr);
  // The stored places must match the list, because removal blanks by place: in A, hole, C, the
  // place of C goes from 2 to 1.
  for (size_t i = 0; i < list.size(); ++i) list[i]->*slot = i;
  holes = false;
}
}  // namespace

template <class Hook>
void World::ForEachLive(uint8_t frameHook, Hook hook) {
  Compact(updated_, &Component::liveSlot_, updatedHaveHoles_);
  // Components that start updating meanwhile wait for the next pass.
  const size_t count = updated_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updated_[i];
    if (c && (c->frameHooks_ & frameHook) && !c->destroying_ && c->isActiveAndEnabled()) hook(*c);
  }
}

void World::StartUpdating(Component& component) {
  if (component.liveSlot_ != Component::NO_SLOT || component.frameHooks_ == 0) return;
  component.liveSlot_ = updated_.size();
  updated_.push_back(&component);
}

void World::StopUpdating(Component& component) {
  if (component.liveSlot_ == Component::NO_SLOT) return;
  // Only blanked, because a pass may be walking the list by index; erasing would make it skip the
  // next component. ForEachLive closes the hole.
  updated_[component.liveSlot_] = nullptr;
  component.liveSlot_ = Component::NO_SLOT;
  updatedHaveHoles_ = true;
}

void World::ForgetComponent(Component& component) {
  StopUpdating(component);
  if (component.slot_ == Component::NO_SLOT) return;
  components_[component.slot_] = nullptr;
  component.slot_ = Component::NO_SLOT;
  componentsHaveHoles_ = true;
}

void World::Step(double frameTime) {
  Scope scope(*this);
  stepping_ = true;
  time_.deltaTime = static_cast<float>(frameTime);
  time_.time += frameTime;
  time_.timeSinceLevelLoad += frameTime;
  ++time_.frameCount;

  // Before the fixed steps and updates, so a component gets Start before its first FixedUpdate or
  // Update.
  RunStarts();
  ForEachSystem([&](WorldSystem& s) { s.FrameStart(); });

  fixedAccumulator_ += frameTime;
  int steps = 0;
  // Whole fixed steps are taken out and the rest is carried over: from an empty accumulator, a
  // 0.05 frame runs two steps and leaves 0.01. The tolerance lets a sum that rounding left just
  // under 0.02 still count as a step.
  while (fixedAccumulator_ + TIME_EPSILON >= Time::FIXED_DELTA_TIME) {
    if (steps == MAX_FIXED_STEPS_PER_FRAME) {
      fixedAccumulator_ = 0;  // a very long frame: drop the backlog rather than spiral
      break;
    }
    fixedAccumulator_ -= Time::FIXED_DELTA_TIME;
    ++steps;
    time_.fixedTime += Time::FIXED_DELTA_TIME;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    ForEachLive(Component::FIXED_UPDATE, [](Component& c) { c.FixedUpdate(); });
    ForEachSystem([&](WorldSystem& s) { s.FixedStep(time_.fixedDeltaTime); });
    time_.inFixedStep = false;
    time_.deltaTime = static_cast<float>(frameTime);
  }

  ForEachSystem([&](WorldSystem& s) { s.Network(); });
  ForEachLive(Component::UPDATE, [](Component& c) { c.Update(); });
  RunRoutines();
  RunInvocations();
  ForEachSystem([&](WorldSystem& s) { s.AfterUpdate(); });
  ForEachLive(Component::LATE_UPDATE, [](Component& c) { c.LateUpdate(); });
  ForEachSystem([&](WorldSystem& s) { s.AfterLateUpdate(); });
  ForEachSystem([&](WorldSystem& s) { s.Flush(); });
  EndOfFrame();
  ForEachSystem([&](WorldSystem& s) { s.FrameEnd(); });
  stepping_ = false;
}

void World::RunStarts() {
  // In place, so a frame with nothing new to start allocates nothing. Start may add components.
  // Only enabled components wait here (see NotifyEnabled).
  const size_t count = pendingStart_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = pendingStart_[i].Get();
    // Turning a component off and on before its start queues it twice; the second entry is dropped
    // here.
    if (!c || c->destroying_ || c->started_) {
      pendingStart_[i] = Ref<Component>();
      continue;
    }
    if (!c->awoken_ || !c->isActiveAndEnabled()) {
      pendingStart_[i] = Ref<Component>();  // back in the queue when it is enabled again
      continue;
    }
    c->started_ = true;
    // Cleared before the call, as Start may append to pendingStart_ and move its storage. Joining
    // the update list first lets a Start that disables its component take it off again.
    pendingStart_[i] = Ref<Component>();
    StartUpdating(*c);
    c->Start();
  }
  std::erase_if(pendingStart_, [](const Ref<Component>& ref) { return !ref; });
}

void World::EndOfFrame() {
  for (auto& [due, ref] : delayedDestroy_) {
    if (ref && due <= time_.time + TIME_EPSILON) Destroy(*ref);
  }
  std::erase_if(delayedDestroy_, [&](auto& d) { return !d.second || d.second->destroying_; });
  FlushDestroys();

  if (hasPendingScene_) {
    hasPendingScene_ = false;
    PerformSceneLoad(pendingScene_);
  }
}

void World::FlushDestroys() {
  // Destroying may queue more (OnDestroy of one object destroying another): loop until settled.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Ref<Component>> components;
    // Taken out first, so what the hooks queue goes into fresh lists for the next round and does
    // not disturb this loop.
    components.swap(pendingComponentDestroy_);
    for (auto& ref : components) {
      if (ref) DestroyComponentNow(*ref);
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(pendingDestroy_);
    for (auto& ref : objects) {
      if (ref) DestroyNow(*ref);
    }
  }
  Compact(components_, &Component::slot_, componentsHaveHoles_);
  if (objectsDestroyed_) {
    // An object somebody still holds on to stays until it is let go.
    std::erase_if(objects_, [](const auto& o) { return o->destroying_ && !o->LifeToken().lock(); });
    objectsDestroyed_ =
        std::any_of(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroying_; });
  }
}

World::Busy::~Busy() {
  // Only the outermost Busy flushes, and not within a step, where EndOfFrame does it.
  if (--world_.busy_ == 0 && !world_.stepping_) world_.FlushDestroys();
}

// ---- objects ----

GameObject& World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, nextObjectId_++, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

void World::Destroy(GameObject& object, float delay) {
  if (object.destroying_) return;
  if (delay > 0) {
    // Until it is due the object stays unmarked and can be found: a delay of 2 at time 10 ends in
    // the first frame that reaches 12.
    delayedDestroy_.emplace_back(time_.time + delay, Ref<GameObject>(&object));
    return;
  }
  // Marked at once so lookups stop finding it; removed at the end of the frame.
  std::vector<Transform*> stack{&object.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // The whole subtree is marked but only its top is queued, as DestroyNow goes through the
    // children itself.
    t->gameObject().destroying_ = true;
    for (auto& c : t->gameObject().components_) c->destroying_ = true;
    for (Transform* child : t->children()) stack.push_back(child);
  }
  pendingDestroy_.emplace_back(&object);
  // Outside a step and any Busy the object is removed right here, so the caller must not count on
  // the reference afterwards.
  if (!stepping_ && busy_ == 0) FlushDestroys();
}

void World::Destroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  pendingComponentDestroy_.emplace_back(&component);
  if (!stepping_ && busy_ == 0) FlushDestroys();
}

void World::DestroyComponentNow(Component& component) {
  Busy busy(*this);
  // Cleared before the hook, so a nested disable does not report twice. A component that was not
  // reported enabled gets no OnDisable, and one not awoken gets no OnDestroy.
  if (component.enableNotified_) {
    component.enableNotified_ = false;
    component.OnDisable();
  }
  if (component.awoken_) component.OnDestroy();
  StopRoutines(component);
  CancelInvoke(component, "");
  ForgetComponent(component);
  auto& list = component.owner_->components_;
  // Last, since the owner's list owns the component and the reference is dead after the erase.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
  if (it != list.end()) list.erase(it);  // deletes the component
}

void World::DestroyNow(GameObject& object) {
  Busy busy(*this);
  object.destroying_ = true;
  // Children first, deepest first, so a child's OnDestroy still sees its parent.
  while (!object.transform().children().empty()) {
    // Each child detaches itself at the end of its own DestroyNow, which shortens this list and
    // ends the loop.
    DestroyNow(object.transform().children().back()->gameObject());
  }
  for (auto& c : object.components_) {
    c->destroying_ = true;
    if (c->enableNotified_) {
      c->enableNotified_ = false;
      c->OnDisable();
    }
  }
  // A second loop, so the OnDisable calls are all done before the first OnDestroy, and the sibling
  // components still exist until the clear below.
  for (auto& c : object.components_) {
    if (c->awoken_) c->OnDestroy();
    StopRoutines(*c);
    CancelInvoke(*c, "");
    ForgetComponent(*c);
  }
  object.components_.clear();
  objectsDestroyed_ = true;
  object.transform().SetParent(nullptr, true);
  object.EndLife();
}

void World::DontDestroyOnLoad(GameObject& object) {
  // Set on the root because PerformSceneLoad looks only at roots; the whole tree is then kept.
  object.transform().root().gameObject().surviveSceneLoad_ = true;
}

GameObject* World::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& object : objects_) {
    if (object->destroying_ || object->transform().parent() || object->name() != rootName) continue;
    if (slash == std::string_view::npos) return object.get();
    // When this root has no such descendant the search goes on with the next root of the same
    // name.
    if (Transform* t = object->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (!object->destroying_ && object->activeInHierarchy() && object->CompareTag(tag)) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (!object->destroying_ && object->activeInHierarchy() && object->CompareTag(tag)) {
      found.push_back(object.get());
    }
  }
  return found;
}

// ---- components ----

World::SpawnBatch::SpawnBatch(World& world) : world_(world) {
  ++world_.spawnBatchDepth_;
}

World::SpawnBatch::~SpawnBatch() {
  // Only the outermost batch wakes. By then the objects of the batch exist, so an Awake can find
  // the others; components added by an Awake wake at once.
  if (--world_.spawnBatchDepth_ > 0) return;
  Busy busy(world_);
  std::vector<Ref<Component>> wakes;
  wakes.swap(world_.batchedWakes_);
  for (auto& ref : wakes) {
    if (ref && !ref->awoken_ && ref->gameObject().activeInHierarchy()) world_.Wake(*ref);
  }
}

void World::OnComponentAdded(Component& component) {
  component.slot_ = components_.size();
  components_.push_back(&component);
  if (spawnBatchDepth_ > 0) {
    batchedWakes_.emplace_back(&component);
  } else if (component.gameObject().activeInHierarchy()) {
    Wake(component);
  }
}

void World::Wake(Component& component) {
  Scope scope(*this);
  Busy busy(*this);
  component.awoken_ = true;
  component.Awake();
  if (!component.destroying_ && component.isActiveAndEnabled()) NotifyEnabled(component, true);
}

void World::NotifyEnabled(Component& component, bool enabled) {
  // Makes OnEnable and OnDisable alternate: a repeated report of the same state does nothing.
  if (enabled == component.enableNotified_ || !component.awoken_) return;
  Busy busy(*this);
  component.enableNotified_ = enabled;
  if (enabled) {
    // Starts on the next frame; one that waits disabled (a pooled object) costs the frames nothing.
    if (component.started_) {
      // Joins at the end of the list: switched back on during Update, it can get LateUpdate in the
      // same frame but Update only in the next.
      StartUpdating(component);
    } else {
      pendingStart_.emplace_back(&component);
    }
    component.OnEnable();
  } else {
    StopUpdating(component);
    component.OnDisable();
  }
}

// ---- scenes ----

bool World::LoadScene(std::string_view sceneName) {
  if (!sceneLoader_) {
    logger_.Write(LogLevel::Error, "no scene loader: cannot load scene " + std::string(sceneName));
    return false;
  }
  // True here means only that the request was taken. EndOfFrame carries it out, and a later
  // request in the same step replaces it.
  if (stepping_) {
    pendingScene_ = std::string(sceneName);
    hasPendingScene_ = true;
    return true;
  }
  PerformSceneLoad(std::string(sceneName));
  return true;
}

void World::PerformSceneLoad(const std::string& sceneName) {
  Scope scope(*this);
  const bool wasStepping = stepping_;
  stepping_ = true;  // batch the destruction of the old scene
  for (const auto& object : objects_) {
    if (!object->transform().parent() && !object->surviveSceneLoad_) Destroy(*object);
  }
  FlushDestroys();
  stepping_ = wasStepping;
  sceneName_ = sceneName;
  time_.timeSinceLevelLoad = 0;
  // The old scene is already gone and sceneName_ already changed at this point, so a failing
  // loader does not bring the old scene back, and SceneLoaded is not raised.
  if (!sceneLoader_(*this, sceneName)) {
    logger_.Write(LogLevel::Error, "unknown scene " + sceneName);
    return;
  }
  SceneLoaded.Invoke(sceneName_);
}

// ---- routines ----

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  auto state = std::make_unique<RoutineState>();
  state->world = this;
  state->id = RoutineId{nextRoutineId_++};
  state->owner = Ref<Component>(&owner);
  state->ownerKey = &owner;
  state->root = handle;
  state->leaf = handle;
  // Must be set before the first resume: the wait awaiters follow this pointer to suspend.
  handle.promise().state = state.get();
  RoutineState& started = *state;
  routines_.push_back(std::move(state));
  Resume(started);
  return started.id;
}

void World::Suspend(RoutineState& state) {
  // RunRoutines compares this stamp: a routine that waits in frame 7 is not resumed before frame
  // 8, even if it was started in frame 7's Update.
  state.suspendedFrame = time_.frameCount;
}

void World::Resume(RoutineState& state) {
  Scope scope(*this);
  Busy busy(*this);
  state.wait = RoutineState::Wait::None;
  state.until = nullptr;
  // Tells StopRoutines not to destroy coroutine frames that are on the stack.
  state.running = true;
  state.leaf.resume();
  state.running = false;
  if (state.root.done()) state.finished = true;
}

void World::StopRoutine(Component& owner, RoutineId id) {
  for (auto& state : routines_) {
    // Only marked: the routine may be stopping itself, and then runs on to its next wait.
    // RunRoutines destroys it.
    if (state->ownerKey == &owner && state->id == id) state->stopped = true;
  }
}

void World::StopRoutines(const Component& owner) {
  for (auto& state : routines_) {
    if (state->ownerKey == &owner) state->stopped = true;
  }
  // With nothing running the frames go at once, before the owner is deleted, as their locals may
  // refer to it. Otherwise RunRoutines removes them.
  if (std::none_of(routines_.begin(), routines_.end(), [](auto& s) { return s->running; })) {
    std::erase_if(routines_, [](auto& s) {
      if (!s->stopped) return false;
      s->root.destroy();
      return true;
    });
  }
}

void World::RunRoutines() {
  // Routines started meanwhile are resumed next frame at the earliest.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& state = *routines_[i];
    if (state.stopped || state.finished) continue;
    Component* owner = state.owner.Get();
    // Deactivating the object ends its routines for good; disabling only the component does not.
    if (!owner || owner->destroying_ || !owner->gameObject().activeInHierarchy()) {
      state.stopped = true;
      continue;
    }
    if (state.suspendedFrame >= time_.frameCount) continue;
    bool due = false;
    switch (state.wait) {
      case RoutineState::Wait::None:
      case RoutineState::Wait::Frame:
        due = true;
        break;
      case RoutineState::Wait::Seconds:
        due = state.wakeTime <= time_.time + TIME_EPSILON;
        break;
      case RoutineState::Wait::Until:
        due = state.until && state.until();
        break;
    }
    if (due) Resume(state);
  }
  std::erase_if(routines_, [](auto& s) {
    if (!s->stopped && !s->finished) return false;
    // Destroying the root also destroys the routines it awaits, as their Routine objects live in
    // its frame.
    s->root.destroy();
    return true;
  });
}

// ---- delayed calls ----

void World::Invoke(Component& target, std::string_view method, float delay, float rate) {
  if (!target.HasMethod(method)) {
    logger_.Write(LogLevel::Warning,
                  "Invoke: no method " + std::string(method) + " on " + target.gameObject().name());
    return;
  }
  invocations_.push_back(
      {Ref<Component>(&target), std::string(method), time_.time + std::max(0.0f, delay), rate});
}

void World::CancelInvoke(const Component& target, std::string_view method) {
  // Entries are blanked, not erased, as RunInvocations may be calling from this list. An empty
  // method matches each call of the target.
  for (auto& inv : invocations_) {
    if (inv.target.Get() == &target && (method.empty() || inv.method == method))
      inv.target = Ref<Component>();
  }
}

bool World::IsInvoking(const Component& target, std::string_view method) const {
  return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
    return inv.target.Get() == &target && (method.empty() || inv.method == method);
  });
}

void World::RunInvocations() {
  const size_t count = invocations_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* target = invocations_[i].target.Get();
    if (!target || target->destroying_ || invocations_[i].due > time_.time + TIME_EPSILON) continue;
    // Copied, because the call may add invocations and move the storage.
    const std::string method = invocations_[i].method;
    // Rescheduled or cleared before the call, so a CancelInvoke from inside the method holds.
    if (invocations_[i].rate > 0) {
      // Counted from the due time, so late frames do not add up: due at 1.0 with rate 0.5 and run
      // at 1.2, the next is due at 1.5. An entry gets at most one call per frame.
      invocations_[i].due += invocations_[i].rate;
    } else {
      invocations_[i].target = Ref<Component>();
    }
    // A disabled component still gets its delayed calls; an inactive object does not.
    if (target->gameObject().activeInHierarchy()) target->CallMethod(method);
  }
  std::erase_if(invocations_, [](const Invocation& inv) { return !inv.target; });
}

}  // namespace engine
