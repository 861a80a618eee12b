#pragma once

#include <memory>

#include "core/Event.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiComponent.h"

namespace engine {

// The rectangle of a scene object in the widget tree, placed inside the rectangle of the nearest
// parent widget (or the whole screen). Distances are pixels of the reference resolution (see Ui).
//
// The anchors pick a region of the parent in fractions of its size, (0, 0) its bottom-left corner
// and (1, 1) its top-right one. The widget is that region grown by sizeDelta, with its pivot (a
// fraction of its own size) moved by anchoredPosition from the anchors' point at the same fraction.
// The default fills the parent. A widget is visible while its object is active in the hierarchy;
// it takes clicks while it and every parent widget are interactable.
class Widget : public UiComponent {
 public:
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{1, 1};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{0, 0};
  Vec2 pivot{0.5f, 0.5f};
  bool interactable = true;
  // False lets the pointer pass through to the widgets below.
  bool raycastTarget = true;

  // A finger or the mouse button went down on this widget (or on a child that handles nothing),
  // and later up again wherever it was released.
  core::Event<> onPointerDown;
  core::Event<> onPointerUp;

  bool IsVisible() const;
  bool IsInteractable() const;
  // This widget's rectangle inside a parent rectangle, both in reference pixels.
  Rect RectIn(const Rect& parent) const;

  // Fixed-size placement at an anchor point of the parent.
  void Place(const Vec2& anchor, const Vec2& pivotPoint, const Vec2& position, const Vec2& size);

  std::unique_ptr<UiComponent> Clone() const override;
};

}  // namespace engine
