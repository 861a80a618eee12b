#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WorldSystem.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"

namespace engine {

class World;

// Keyboard, mouse and touch state of one world (world.Get<Input>()).
//
// The window (or a test, or a bot) feeds events at any time; they take effect at the start of the
// next frame and then hold for that whole frame, so every Update, FixedUpdate and LateUpdate of a
// frame sees the same answers. A key pressed between two frames reads as down (GetKeyDown) during
// exactly the next frame. Each key, button or finger changes at most once a frame: a press and a
// release that arrive before the same frame are seen as down in one frame and up in the following
// one, so a quick tap is never lost.
//
// Key names follow the window's key names: "A".."Z", "0".."9", "Space", "Escape", "Return",
// "Backspace", "Left", "Right", "Up", "Down", ...; mouse buttons are "Mouse0" (left), "Mouse1"
// (right) and "Mouse2" (middle). Screen positions are pixels with the origin at the bottom-left
// corner and y up.
class Input : public WorldSystem {
 public:
  explicit Input(World& world);

  // ---- Feeding ----
  void PressKey(std::string_view key);
  void ReleaseKey(std::string_view key);
  void PressMouseButton(int button) { PressKey(MouseButtonName(button)); }
  void ReleaseMouseButton(int button) { ReleaseKey(MouseButtonName(button)); }
  void MoveMouse(const Vec2& position);
  void ScrollWheel(const Vec2& delta);
  void BeginTouch(int fingerId, const Vec2& position);
  void MoveTouch(int fingerId, const Vec2& position);
  void EndTouch(int fingerId, const Vec2& position);
  // Text typed on the keyboard (UTF-8), for the focused input field.
  void TypeText(std::string_view text);

  // ---- Reading, during a frame ----
  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;
  bool GetMouseButton(int button) const { return GetKey(MouseButtonName(button)); }
  bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseButtonName(button)); }
  bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseButtonName(button)); }
  const Vec2& mousePosition() const { return mousePosition_; }
  // Mouse movement and wheel since the previous frame.
  const Vec2& mouseDelta() const { return mouseDelta_; }
  const Vec2& mouseScrollDelta() const { return mouseScrollDelta_; }
  // Fingers in the order they touched; a lifted finger stays one frame with phase Ended.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* FindTouch(int fingerId) const;
  const std::string& inputString() const { return inputString_; }

  // Raw axis values, no smoothing: a key axis is +1 while one of its positive keys is held, -1
  // while one of its negative keys is, 0 when both or neither are. "Horizontal" is A/Left against
  // D/Right and "Vertical" S/Down against W/Up until rebound. "Mouse X" and "Mouse Y" are the
  // mouse movement of this frame in pixels. Unknown axes read 0.
  float GetAxis(std::string_view axis) const;
  void SetAxisKeys(std::string axis, std::vector<std::string> negativeKeys,
                   std::vector<std::string> positiveKeys);

  void FrameStart() override;

  static std::string MouseButtonName(int button) { return "Mouse" + std::to_string(button); }

 private:
  enum class EventKind { KeyDown, KeyUp, TouchBegin, TouchMove, TouchEnd };
  struct PendingEvent {
    EventKind kind;
    std::string key;
    int fingerId = 0;
    Vec2 position;
  };
  struct AxisKeys {
    std::vector<std::string> negative;
    std::vector<std::string> positive;
  };
  using NameSet = std::set<std::string, std::less<>>;

  // False when the event must wait for the next frame.
  bool ApplyKey(const PendingEvent& event, NameSet& deferredKeys);
  bool ApplyTouch(const PendingEvent& event, std::set<int>& deferredFingers);
  Touch* FindTouchMutable(int fingerId);

  World& world_;
  std::vector<PendingEvent> pending_;
  Vec2 pendingMousePosition_;
  Vec2 pendingMouseDelta_;
  bool mousePositionKnown_ = false;
  Vec2 pendingScroll_;
  std::string pendingText_;

  NameSet held_;
  NameSet pressedThisFrame_;
  NameSet releasedThisFrame_;
  Vec2 mousePosition_;
  Vec2 mouseDelta_;
  Vec2 mouseScrollDelta_;
  std::vector<Touch> touches_;
  std::string inputString_;

  std::map<std::string, AxisKeys, std::less<>> axes_;
  mutable NameSet unknownAxesReported_;
};

}  // namespace engine
