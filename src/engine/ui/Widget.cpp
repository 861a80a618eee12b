/*
 * Tells whether a widget shows and takes clicks, turns its anchors, pivot and offsets into a
 * rectangle, and copies its settings.
 */
#include "engine/ui/Widget.h"

#include "engine/GameObject.h"

namespace engine {

bool Widget::IsVisible() const {
  return !IsBeingDestroyed() && gameObject().activeInHierarchy();
}

bool Widget::IsInteractable() const {
  if (!IsVisible()) return false;
  // Starts at the widget's own transform, so its own flag counts too.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const Widget* w : t->gameObject().GetComponents<Widget>()) {
      if (!w->interactable) return false;
    }
  }
  return true;
}

Rect Widget::RectIn(const Rect& parent) const {
  const Vec2 anchorLow = parent.min + Vec2::Scale(parent.size(), anchorMin);
  const Vec2 anchorHigh = parent.min + Vec2::Scale(parent.size(), anchorMax);
  const Vec2 size = anchorHigh - anchorLow + sizeDelta;
  // Across a parent from 0 to 100 with default anchors and pivot, a sizeDelta of -20 gives size 80
  // and pivotAt 50, so the widget spans 10 to 90.
  const Vec2 pivotAt = anchorLow + Vec2::Scale(anchorHigh - anchorLow, pivot) + anchoredPosition;
  const Vec2 min = pivotAt - Vec2::Scale(size, pivot);
  return {min, min + size};
}

void Widget::Place(const Vec2& anchor, const Vec2& pivotPoint, const Vec2& position, const Vec2& size) {
  anchorMin = anchor;
  anchorMax = anchor;
  pivot = pivotPoint;
  anchoredPosition = position;
  sizeDelta = size;
}

// Subscribers of the pointer events are not carried over to the copy.
std::unique_ptr<UiComponent> Widget::Clone() const {
  auto copy = std::make_unique<Widget>();
  copy->anchorMin = anchorMin;
  copy->anchorMax = anchorMax;
  copy->anchoredPosition = anchoredPosition;
  copy->sizeDelta = sizeDelta;
  copy->pivot = pivot;
  copy->interactable = interactable;
  copy->raycastTarget = raycastTarget;
  return copy;
}

}  // namespace engine
