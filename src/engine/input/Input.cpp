/*
 * Queues key and touch events as they arrive, sums mouse movement, scrolling and text, and turns
 * them into a state that stays fixed for one frame. FrameStart moves the pending data into what
 * the getters read: it clears the last frame's changes, takes the sums and replays the queue in
 * order. ApplyKey and ApplyTouch refuse an event that would change a key or finger too often in
 * one frame, and refused events return to the queue for the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

#include "engine/World.h"

namespace engine {

Input::Input(World& world) : world_(world) {
  SetAxisKeys("Horizontal", {"A", "Left"}, {"D", "Right"});
  SetAxisKeys("Vertical", {"S", "Down"}, {"W", "Up"});
}

// ---- feeding ----

void Input::PressKey(std::string_view key) {
  pending_.push_back({EventKind::KeyDown, std::string(key), 0, {}});
}

void Input::ReleaseKey(std::string_view key) {
  pending_.push_back({EventKind::KeyUp, std::string(key), 0, {}});
}

// Steps add up between frames: positions x = 10, 14, 12 give a delta of +4 - 2 = 2.
void Input::MoveMouse(const Vec2& position) {
  // The first position only places the pointer: there is nothing to move from yet.
  if (mousePositionKnown_) pendingMouseDelta_ += position - pendingMousePosition_;
  pendingMousePosition_ = position;
  mousePositionKnown_ = true;
}

void Input::ScrollWheel(const Vec2& delta) {
  pendingScroll_ += delta;
}

void Input::BeginTouch(int fingerId, const Vec2& position) {
  pending_.push_back({EventKind::TouchBegin, {}, fingerId, position});
}

void Input::MoveTouch(int fingerId, const Vec2& position) {
  pending_.push_back({EventKind::TouchMove, {}, fingerId, position});
}

void Input::EndTouch(int fingerId, const Vec2& position) {
  pending_.push_back({EventKind::TouchEnd, {}, fingerId, position});
}

void Input::TypeText(std::string_view text) {
  pendingText_ += text;
}

// ---- frame ----

void Input::FrameStart() {
  pressedThisFrame_.clear();
  releasedThisFrame_.clear();
  // Must run before the replay: an Ended touch still in the list would make ApplyTouch put off a
  // new touch with the same finger id.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    // Leaving Began behind is what lets a TouchEnd deferred from the last frame through in this
    // one.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2::Zero();
  }

  mousePosition_ = pendingMousePosition_;
  mouseDelta_ = std::exchange(pendingMouseDelta_, Vec2::Zero());
  mouseScrollDelta_ = std::exchange(pendingScroll_, Vec2::Zero());
  inputString_ = std::exchange(pendingText_, std::string());

  // Once one event of a key or finger waits, the later ones wait behind it to keep their order.
  std::vector<PendingEvent> events;
  // Empties pending_ before the loop, so deferred events can be pushed back onto it while the old
  // ones are walked.
  events.swap(pending_);
  NameSet deferredKeys;
  std::set<int> deferredFingers;
  for (PendingEvent& event : events) {
    const bool isKey = event.kind == EventKind::KeyDown || event.kind == EventKind::KeyUp;
    const bool applied = isKey ? ApplyKey(event, deferredKeys) : ApplyTouch(event, deferredFingers);
    if (!applied) pending_.push_back(std::move(event));
  }
}

bool Input::ApplyKey(const PendingEvent& event, NameSet& deferredKeys) {
  // Down, Up, Down of one key before a single frame spreads over three: pressed in the first,
  // released in the second, pressed again in the third.
  if (deferredKeys.contains(event.key) || pressedThisFrame_.contains(event.key) ||
      releasedThisFrame_.contains(event.key)) {
    deferredKeys.insert(event.key);
    return false;
  }
  if (event.kind == EventKind::KeyDown) {
    // A repeated KeyDown for a held key is used up without a new press; likewise a KeyUp for a key
    // that is not held does nothing.
    if (held_.insert(event.key).second) pressedThisFrame_.insert(event.key);
  } else if (auto it = held_.find(event.key); it != held_.end()) {
    held_.erase(it);
    releasedThisFrame_.insert(event.key);
  }
  return true;
}

bool Input::ApplyTouch(const PendingEvent& event, std::set<int>& deferredFingers) {
  if (deferredFingers.contains(event.fingerId)) return false;
  Touch* touch = FindTouchMutable(event.fingerId);
  // A finger lifted this frame touches again next frame; one that just began is lifted next frame.
  const bool wait = touch && (touch->phase == TouchPhase::Ended ||
                              (event.kind == EventKind::TouchEnd && touch->phase == TouchPhase::Began));
  if (wait) {
    deferredFingers.insert(event.fingerId);
    return false;
  }
  switch (event.kind) {
    case EventKind::TouchBegin:
      // A second begin for a finger already down is dropped, so touches_ holds one entry per
      // finger id.
      if (!touch) touches_.push_back({event.fingerId, event.position, Vec2::Zero(), TouchPhase::Began});
      break;
    case EventKind::TouchMove:
    case EventKind::TouchEnd:
      if (!touch) break;
      // A finger that began this frame keeps Began and a zero delta: begun at x = 10 and moved to
      // 15, it reads as Began at 15.
      if (touch->phase != TouchPhase::Began) {
        touch->deltaPosition += event.position - touch->position;
        touch->phase = event.kind == EventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Moved;
      }
      touch->position = event.position;
      break;
    default:
      break;
  }
  return true;
}

// ---- reading ----

bool Input::GetKey(std::string_view key) const {
  return held_.contains(key);
}

bool Input::GetKeyDown(std::string_view key) const {
  return pressedThisFrame_.contains(key);
}

bool Input::GetKeyUp(std::string_view key) const {
  return releasedThisFrame_.contains(key);
}

// The pointer leads into touches_, so don't keep it past the next FrameStart, which erases and
// adds entries.
const Touch* Input::FindTouch(int fingerId) const {
  auto it =
      std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  return it == touches_.end() ? nullptr : &*it;
}

Touch* Input::FindTouchMutable(int fingerId) {
  return const_cast<Touch*>(FindTouch(fingerId));
}

float Input::GetAxis(std::string_view axis) const {
  // Key bindings are looked up first, so binding keys to "Mouse X" replaces the mouse reading.
  if (auto it = axes_.find(axis); it != axes_.end()) {
    auto anyHeld = [&](const std::vector<std::string>& keys) {
      return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return GetKey(k); });
    };
    return (anyHeld(it->second.positive) ? 1.0f : 0.0f) - (anyHeld(it->second.negative) ? 1.0f : 0.0f);
  }
  if (axis == "Mouse X") return mouseDelta_.x;
  if (axis == "Mouse Y") return mouseDelta_.y;
  // The insert succeeds once per name, which keeps an axis polled every frame from flooding the
  // log.
  if (unknownAxesReported_.insert(std::string(axis)).second) {
    world_.logger().Write(LogLevel::Warning, "input: unknown axis \"" + std::string(axis) + "\" reads 0");
  }
  return 0.0f;
}

void Input::SetAxisKeys(std::string axis, std::vector<std::string> negativeKeys,
                        std::vector<std::string> positiveKeys) {
  // Replaces both key lists of the axis at once, without waiting for the next frame.
  axes_[std::move(axis)] = {std::move(negativeKeys), std::move(positiveKeys)};
}

}  // namespace engine
