#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiComponent.h"

namespace engine {

class GameObject;
class Widget;

// A vertical list of rows copied from a template child. The template (a child named rowTemplate,
// with a Widget) is hidden; each row is a copy of its subtree named "Row0", "Row1", ..., stacked
// from the top of the list, as tall as the template's sizeDelta.y, with spacing between rows. The
// template's horizontal placement is kept. Only widget parts are copied: game components that fill
// a row are added to it by the code that fills it. Rows beyond the list's edges are cut off when
// drawn and do not take clicks.
class ScrollList : public UiComponent {
 public:
  std::string rowTemplate = "RowTemplate";
  float spacing = 0.0f;  // reference pixels between rows

  void Awake() override;

  // A new row at the end; null (with a log line) when the template is missing or has no Widget.
  GameObject* AddRow();
  // Adds rows at the end or removes them from the end.
  void SetRowCount(size_t count);
  // Removes every row and scrolls back to the top.
  void Clear();
  std::vector<GameObject*> rows() const;
  size_t rowCount() const { return rows().size(); }

  // How far the rows are scrolled up, in reference pixels: 0 shows the first row at the top.
  float scrollOffset() const { return scrollOffset_; }
  // Clamped to [0, MaxScrollOffset()].
  void SetScrollOffset(float offset);
  // How far the rows reach below the list's bottom edge on the current screen.
  float MaxScrollOffset() const;
  // Template height plus spacing.
  float RowPitch() const;

  std::unique_ptr<UiComponent> Clone() const override;

 private:
  GameObject* Template() const;
  const Widget* TemplateWidget() const;
  void RemoveRow(GameObject& row);
  void PlaceRows();

  std::vector<Ref<GameObject>> rows_;
  float scrollOffset_ = 0.0f;
};

}  // namespace engine
