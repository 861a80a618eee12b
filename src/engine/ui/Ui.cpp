/*
 * Lays out the widget tree for the screen and turns mouse, touch and key input into actions on
 * controls. Layout lists the elements in drawing order, HitTest searches them backwards for a
 * widget that catches the pointer, and PointerHandler climbs from there to the control that
 * reacts. PointerDown stores that control per pointer in pressed_, which PointerMove and PointerUp
 * then use, so a drag or click belongs to the control where it began. Typing goes to the field in
 * focused_. Both are held by Ref, as listeners may destroy the objects in between.
 */
#include "engine/ui/Ui.h"

#include <cmath>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// A widget catches the pointer when it draws or does something: a plain layout box does not.
bool CatchesPointer(const Widget& widget) {
  if (!widget.raycastTarget) return false;
  if (widget.onPointerDown.Count() > 0 || widget.onPointerUp.Count() > 0) return true;
  for (const auto& component : widget.gameObject().components()) {
    if (dynamic_cast<const UiComponent*>(component.get()) && !dynamic_cast<const Widget*>(component.get())) {
      return true;
    }
  }
  return false;
}

void LayOut(GameObject& object, const Rect& parentRect, const Rect& clip, float scale,
            std::vector<UiElement>& out) {
  if (!object.activeInHierarchy() || object.IsBeingDestroyed()) return;
  // An object without a Widget hands its parent's rectangle on to its children.
  Rect rect = parentRect;
  Rect childClip = clip;
  if (Widget* widget = object.GetComponent<Widget>()) {
    rect = widget->RectIn(parentRect);
    out.push_back({widget, rect * scale, clip * scale});
    // The list itself keeps the outer clip; only what lies below it is cut, and nested lists
    // narrow the clip further.
    if (object.GetComponent<ScrollList>()) childClip = Rect::Intersect(clip, rect);
  }
  for (Transform* child : object.transform().children())
    LayOut(child->gameObject(), rect, childClip, scale, out);
}

// Not-a-number fails the comparison and so counts as not positive.
bool Positive(const Vec2& size) {
  return size.x > 0 && size.y > 0;
}

}  // namespace

Ui::Ui(World& world)
    : world_(world),
      input_(world.Get<Input>()),
      screenSize_(DEFAULT_RESOLUTION),
      referenceResolution_(DEFAULT_RESOLUTION) {}

GameObject* Ui::FindObject(World& world, std::string_view path) {
  GameObject* object = world.Find(path);
  return object && !object->IsBeingDestroyed() ? object : nullptr;
}

// ---- screen ----

bool Ui::SetScreenSize(const Vec2& size) {
  if (!Positive(size)) {
    world_.logger().Write(LogLevel::Error, "ui: screen size must be positive");
    return false;
  }
  screenSize_ = size;
  return true;
}

bool Ui::SetReferenceResolution(const Vec2& size) {
  if (!Positive(size)) {
    world_.logger().Write(LogLevel::Error, "ui: reference resolution must be positive");
    return false;
  }
  referenceResolution_ = size;
  return true;
}

void Ui::SetMatchWidthOrHeight(float match) {
  match_ = Mathf::Clamp01(match);
}

float Ui::ScaleFactor(const Vec2& screen) const {
  if (!Positive(screen)) return 1.0f;
  // A screen of 2560x720 against 1280x720 gives the logarithms 1 and 0; match 0.5 lies at 0.5, and
  // the factor is 2^0.5, about 1.41.
  const float logWidth = std::log2(screen.x / referenceResolution_.x);
  const float logHeight = std::log2(screen.y / referenceResolution_.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

// ---- layout ----

std::vector<UiElement> Ui::Layout(const Vec2& screen) const {
  std::vector<UiElement> elements;
  const float scale = ScaleFactor(screen);
  const Rect canvas{Vec2::Zero(), screen / scale};
  for (const auto& object : world_.objects()) {
    if (!object->transform().parent()) LayOut(*object, canvas, canvas, scale, elements);
  }
  return elements;
}

Rect Ui::CanvasRect(const Widget& widget, const Vec2& canvas) {
  // The chain runs from the widget up to the root and is applied backwards, since a rectangle
  // depends on its parent's. Active flags are not looked at, so a hidden widget gets a rectangle
  // too.
  std::vector<const Widget*> chain;
  for (const Transform* t = &widget.transform(); t; t = t->parent()) {
    if (const Widget* w = t->gameObject().GetComponent<Widget>()) chain.push_back(w);
  }
  Rect rect{Vec2::Zero(), canvas};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = (*it)->RectIn(rect);
  return rect;
}

Rect Ui::ScreenRect(const Widget& widget, const Vec2& screen) const {
  return CanvasRect(widget, CanvasSize(screen)) * ScaleFactor(screen);
}

Widget* Ui::HitTest(const Vec2& position) const {
  const std::vector<UiElement> elements = Layout(screenSize_);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    // A widget that does not catch is passed over, so the pointer reaches what lies beneath it.
    if (it->rect.Contains(position) && it->clip.Contains(position) && CatchesPointer(*it->widget)) {
      return it->widget;
    }
  }
  return nullptr;
}

// ---- pointers ----

bool Ui::HandlesPointer(const GameObject& object) {
  if (object.GetComponent<Button>() || object.GetComponent<Toggle>() || object.GetComponent<Slider>() ||
      object.GetComponent<InputField>()) {
    return true;
  }
  const Widget* widget = object.GetComponent<Widget>();
  return widget && (widget->onPointerDown.Count() > 0 || widget->onPointerUp.Count() > 0);
}

GameObject* Ui::PointerHandler(GameObject& hit) {
  for (Transform* t = &hit.transform(); t; t = t->parent()) {
    if (HandlesPointer(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

void Ui::Activate(GameObject& control) {
  // A click listener may destroy the control, so it is checked before the toggle is looked up.
  Ref<GameObject> alive(&control);
  if (auto* button = control.GetComponent<Button>()) button->onClick.Invoke();
  if (!alive) return;
  if (auto* toggle = control.GetComponent<Toggle>()) toggle->SetIsOn(!toggle->isOn());
}

void Ui::ApplySliderPointer(GameObject& control, const Vec2& position) const {
  Slider* slider = control.GetComponent<Slider>();
  const Widget* widget = control.GetComponent<Widget>();
  if (!slider || !widget) return;
  const Rect rect = ScreenRect(*widget, screenSize_);
  // Position 150 on a slider from 100 to 300 gives 0.25; positions beyond the ends are clamped by
  // SetNormalizedValue.
  if (rect.width() > 0) slider->SetNormalizedValue((position.x - rect.min.x) / rect.width());
}

bool Ui::PointerDown(int pointerId, const Vec2& position) {
  Widget* hit = HitTest(position);
  GameObject* handler = hit ? PointerHandler(hit->gameObject()) : nullptr;
  Widget* widget = handler ? handler->GetComponent<Widget>() : nullptr;
  // A control that is not interactable is dropped as handler, but the press still counts as caught
  // and does not reach widgets beneath.
  if (!widget || !widget->IsInteractable()) handler = nullptr;
  InputField* field = handler ? handler->GetComponent<InputField>() : nullptr;
  // Unless the press goes to the focused field, its editing ends, even when nothing was hit.
  if (focused_ && focused_.Get() != field) EndEditing();
  if (!handler) return hit != nullptr;

  Ref<GameObject> pressed(handler);
  pressed_[pointerId] = pressed;
  if (field) Focus(*field);
  // Focusing and the listeners may destroy the control, so the Ref is asked again before each
  // step.
  if (pressed) widget->onPointerDown.Invoke();
  if (pressed) ApplySliderPointer(*pressed, position);
  return true;
}

void Ui::PointerMove(int pointerId, const Vec2& position) {
  auto it = pressed_.find(pointerId);
  // The pointer need not be over the control any more: a drag goes on past its edges.
  if (it == pressed_.end() || !it->second) return;
  const Widget* widget = it->second->GetComponent<Widget>();
  if (widget && widget->IsInteractable()) ApplySliderPointer(*it->second, position);
}

bool Ui::PointerUp(int pointerId, const Vec2& position) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return false;
  const Ref<GameObject> pressed = it->second;
  // Removed before the listeners run, so that a new press of this pointer made by one of them is
  // kept.
  pressed_.erase(it);
  if (!pressed) return true;
  if (Widget* widget = pressed->GetComponent<Widget>()) widget->onPointerUp.Invoke();
  if (!pressed) return true;
  // A click is a release over the control that was pressed.
  Widget* hit = HitTest(position);
  const Widget* widget = pressed->GetComponent<Widget>();
  // Both ends are compared by handler, so a press on the label and a release on the edge of one
  // button is a click.
  if (hit && PointerHandler(hit->gameObject()) == pressed.Get() && widget && widget->IsInteractable()) {
    Activate(*pressed);
  }
  return true;
}

bool Ui::Scroll(const Vec2& position, float wheel) {
  Widget* hit = HitTest(position);
  if (!hit) return false;
  ScrollList* list = hit->GetComponentInParent<ScrollList>();
  if (!list) return false;
  // One wheel step moves one row: offset 120 with pitch 50 and wheel 1 becomes 70. SetScrollOffset
  // clamps the result.
  list->SetScrollOffset(list->scrollOffset() - wheel * list->RowPitch());
  return true;
}

bool Ui::Click(GameObject& control) {
  auto refuse = [&](const char* why) {
    world_.logger().Write(LogLevel::Debug, "ui: click on " + control.name() + " refused: " + why);
    return false;
  };
  Widget* widget = control.GetComponent<Widget>();
  if (!widget || !widget->IsVisible()) return refuse("hidden");
  if (!widget->IsInteractable()) return refuse("not interactable");
  if (!HandlesPointer(control)) return refuse("nothing to click");

  // Follows the order of a real tap, but without a hit test and without moving a slider, as there
  // is no position.
  const Ref<GameObject> alive(&control);
  InputField* field = control.GetComponent<InputField>();
  if (focused_ && focused_.Get() != field) EndEditing();
  if (field) Focus(*field);
  if (alive) widget->onPointerDown.Invoke();
  if (alive) widget->onPointerUp.Invoke();
  if (alive) Activate(control);
  return true;
}

// ---- typing ----

void Ui::Focus(InputField& field) {
  if (focused_.Get() == &field) return;
  EndEditing();
  focused_ = Ref<InputField>(&field);
}

void Ui::EndEditing() {
  if (InputField* field = focused_.Get()) {
    // Cleared first, so that code run by EndEdit finds no focused field and a nested call does
    // nothing.
    focused_ = {};
    field->EndEdit();
  }
}

// ---- frame ----

void Ui::FrameStart() {
  // Typing comes first, so this frame's keys go to the field focused before this frame's presses
  // move the focus.
  RouteTyping();
  RoutePointers();
}

void Ui::RouteTyping() {
  InputField* field = focused_.Get();
  if (!field) return;
  const Widget* widget = field->GetComponent<Widget>();
  if (!widget || !widget->IsInteractable()) {
    EndEditing();
    return;
  }
  if (!input_.inputString().empty()) field->Append(input_.inputString());
  if (focused_ && input_.GetKeyDown("Backspace")) field->Backspace();
  // Text typed in the same frame as Return is appended before editing ends.
  if (focused_ && input_.GetKeyDown("Return")) EndEditing();
}

void Ui::RoutePointers() {
  const Vec2 mouse = input_.mousePosition();
  if (input_.GetMouseButtonDown(0)) {
    PointerDown(MOUSE_POINTER, mouse);
  } else if (input_.mouseDelta() != Vec2::Zero()) {
    PointerMove(MOUSE_POINTER, mouse);
  }
  // Not an else branch: a press and release within one frame still make a click.
  if (input_.GetMouseButtonUp(0)) PointerUp(MOUSE_POINTER, mouse);

  // Handlers may feed more input: it waits for the next frame and leaves this list alone.
  for (const Touch& touch : input_.touches()) {
    switch (touch.phase) {
      case TouchPhase::Began:
        PointerDown(touch.fingerId, touch.position);
        break;
      case TouchPhase::Moved:
        PointerMove(touch.fingerId, touch.position);
        break;
      case TouchPhase::Ended:
        PointerUp(touch.fingerId, touch.position);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  if (input_.mouseScrollDelta().y != 0) Scroll(mouse, input_.mouseScrollDelta().y);
}

}  // namespace engine
