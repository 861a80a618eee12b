#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/WorldSystem.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Widget.h"

namespace engine {

class World;
class Input;
class InputField;

// One visible widget as laid out for a screen, in screen pixels (origin bottom-left, y up).
struct UiElement {
  Widget* widget = nullptr;
  Rect rect;
  // The part of the screen it may show in: scroll lists cut their rows off at their edges.
  Rect clip;
};

// The widget tree of one world (world.Get<Ui>()): screen size and scaling, layout, hit-testing and
// the routing of pointers and typing from Input to the widgets.
//
// Widgets are measured in pixels of the reference resolution (1280x720 by default). On a screen
// of another size everything is scaled by one factor, which follows the width (match 0), the
// height (match 1) or, by default, lies halfway between them on a logarithmic scale (match 0.5).
//
// At the start of every frame the mouse's left button and the fingers that went down or up in
// Input are routed like taps: the top-most visible widget under the pointer catches it and the
// nearest control at or above it (button, toggle, slider, input field, or a widget with pointer
// listeners) handles it when interactable. Text typed goes to the focused input field; Backspace
// removes a character and Return ends editing. The mouse wheel scrolls the list under the mouse.
class Ui : public WorldSystem {
 public:
  static constexpr int MOUSE_POINTER = -1;
  static constexpr Vec2 DEFAULT_RESOLUTION{1280, 720};

  explicit Ui(World& world);

  // The object at a path of names, "GameWindow/PausePanel/ResumeButton", and its part T.
  static GameObject* FindObject(World& world, std::string_view path);
  template <class T = Widget>
  static T* Find(World& world, std::string_view path) {
    GameObject* object = FindObject(world, path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  // ---- Screen ----
  const Vec2& screenSize() const { return screenSize_; }
  // Sizes must be positive; others are refused with a log line.
  bool SetScreenSize(const Vec2& size);
  const Vec2& referenceResolution() const { return referenceResolution_; }
  bool SetReferenceResolution(const Vec2& size);
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  // Screen pixels per reference pixel on a screen of this size (1 for a size that is not positive).
  float ScaleFactor(const Vec2& screen) const;
  // The screen of this size measured in reference pixels.
  Vec2 CanvasSize(const Vec2& screen) const { return screen / ScaleFactor(screen); }

  // ---- Layout ----
  // Every visible widget with its rectangle, parents before children and earlier siblings before
  // later ones: the drawing order, the last one on top.
  std::vector<UiElement> Layout(const Vec2& screen) const;
  // One widget's rectangle on a screen of this size.
  Rect ScreenRect(const Widget& widget, const Vec2& screen) const;
  // One widget's rectangle in reference pixels on a canvas of this size.
  static Rect CanvasRect(const Widget& widget, const Vec2& canvas);
  // The top-most widget catching the pointer at a position of the current screen, or null.
  Widget* HitTest(const Vec2& position) const;

  // ---- Pointers (screen pixels of the current screen) ----
  // True when a widget caught the press (also when it handles nothing or is not interactable).
  bool PointerDown(int pointerId, const Vec2& position);
  void PointerMove(int pointerId, const Vec2& position);
  // True when the pointer was pressed on a widget.
  bool PointerUp(int pointerId, const Vec2& position);
  // The mouse wheel at a position: positive scrolls the list under it up.
  bool Scroll(const Vec2& position, float wheel);
  // A tap on this control without a pointer: its pointer listeners, then its action. Refused
  // (false) when it is hidden, not interactable or has nothing to do.
  bool Click(GameObject& control);

  // ---- Typing ----
  InputField* focusedField() const { return focused_.Get(); }
  void Focus(InputField& field);
  // Ends editing of the focused field, if any.
  void EndEditing();

  void FrameStart() override;

 private:
  // The nearest object at or above this one that handles pointers; null when none.
  static GameObject* PointerHandler(GameObject& hit);
  static bool HandlesPointer(const GameObject& object);
  // Button click or toggle flip.
  static void Activate(GameObject& control);
  void ApplySliderPointer(GameObject& control, const Vec2& position) const;
  void RouteTyping();
  void RoutePointers();

  World& world_;
  Input& input_;
  Vec2 screenSize_;
  Vec2 referenceResolution_;
  float match_ = 0.5f;
  std::map<int, Ref<GameObject>> pressed_;
  Ref<InputField> focused_;
};

}  // namespace engine
