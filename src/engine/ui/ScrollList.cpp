/*
 * Keeps a column of rows copied from a hidden template child and moves them as the list scrolls.
 * AddRow copies the template's subtree, SetRowCount grows or shrinks the column at its end, and
 * both lay the rows out anew through PlaceRows, which clamps the scroll offset and takes the
 * placement from the template's current Widget. The rows are held by Ref and filtered on reading,
 * since other code may destroy them.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// A copy of a widget subtree under parent: names, tags, layers, active flags, local poses and the
// widget parts with their settings.
GameObject& CopyTree(const GameObject& source, Transform& parent, std::string name) {
  GameObject& copy = source.world().CreateObject(std::move(name), &parent);
  copy.SetTag(source.tag());
  copy.SetLayer(source.layer());
  copy.SetActive(source.activeSelf());
  copy.transform().SetLocalPosition(source.transform().localPosition());
  copy.transform().SetLocalRotation(source.transform().localRotation());
  copy.transform().SetLocalScale(source.transform().localScale());
  for (const auto& component : source.components()) {
    if (component->IsBeingDestroyed()) continue;
    if (const auto* part = dynamic_cast<const UiComponent*>(component.get())) {
      // Clone brings the settings; the enabled flag is carried over separately.
      copy.AddComponent(part->Clone()).SetEnabled(part->enabled());
    } else {
      source.world().logger().Write(
          LogLevel::Warning, "ui: row template " + source.name() + " holds a component that is not copied");
    }
  }
  for (const Transform* child : source.transform().children()) {
    const GameObject& childObject = child->gameObject();
    if (!childObject.IsBeingDestroyed()) CopyTree(childObject, copy.transform(), childObject.name());
  }
  return copy;
}

}  // namespace

void ScrollList::Awake() {
  UiComponent::Awake();
  if (GameObject* source = Template()) source->SetActive(false);
}

GameObject* ScrollList::Template() const {
  Transform* found = transform().Find(rowTemplate);
  return found && !found->gameObject().IsBeingDestroyed() ? &found->gameObject() : nullptr;
}

const Widget* ScrollList::TemplateWidget() const {
  const GameObject* source = Template();
  return source ? source->GetComponent<Widget>() : nullptr;
}

std::vector<GameObject*> ScrollList::rows() const {
  std::vector<GameObject*> live;
  for (const Ref<GameObject>& row : rows_) {
    if (row && !row->IsBeingDestroyed()) live.push_back(row.Get());
  }
  return live;
}

GameObject* ScrollList::AddRow() {
  GameObject* source = Template();
  if (!source || !source->GetComponent<Widget>()) {
    world().logger().Write(LogLevel::Error, "ui: list " + gameObject().name() + " has no row template \"" +
                                                rowTemplate + "\" with a Widget");
    return nullptr;
  }
  source->SetActive(false);
  // Dead entries go first, as the new row's number is the size of this list: after three live rows
  // comes "Row3".
  std::erase_if(rows_, [](const Ref<GameObject>& row) { return !row || row->IsBeingDestroyed(); });
  Ref<GameObject> row;
  {
    // The copy wakes once it is whole.
    World::SpawnBatch batch(world());
    // Waking earlier could let a part add a default Widget before the template's own one is
    // copied.
    row = &CopyTree(*source, transform(), "Row" + std::to_string(rows_.size()));
    row->SetActive(true);
  }
  // Code run as the copy wakes may already have destroyed it.
  if (!row) return nullptr;
  rows_.push_back(row);
  PlaceRows();
  return row.Get();
}

void ScrollList::RemoveRow(GameObject& row) {
  // Out of the tree at once, so that a new row of the same name is the one found by path.
  row.SetActive(false);
  row.transform().SetParent(nullptr);
  world().Destroy(row);
}

void ScrollList::SetRowCount(size_t count) {
  std::vector<GameObject*> live = rows();
  while (live.size() > count) {
    RemoveRow(*live.back());
    live.pop_back();
  }
  // Drops the removed rows and dead entries, so that the size compared below counts live rows.
  rows_.assign(live.begin(), live.end());
  // A failed AddRow ends the loop; without a template it would otherwise not finish.
  while (rows_.size() < count && AddRow()) {
  }
  PlaceRows();
}

void ScrollList::Clear() {
  SetRowCount(0);
  scrollOffset_ = 0;
}

float ScrollList::RowPitch() const {
  const Widget* source = TemplateWidget();
  return (source ? source->sizeDelta.y : 0.0f) + spacing;
}

float ScrollList::MaxScrollOffset() const {
  const size_t count = rowCount();
  const Widget* own = GetComponent<Widget>();
  if (count == 0 || !own) return 0.0f;
  const Ui* ui = world().Find<Ui>();
  const Vec2 canvas = ui ? ui->CanvasSize(ui->screenSize()) : Ui::DEFAULT_RESOLUTION;
  // The last row has no spacing after it: 10 rows of pitch 50 with spacing 10 are 490 high, so a
  // list 200 high scrolls by up to 290.
  const float content = static_cast<float>(count) * RowPitch() - spacing;
  return std::max(0.0f, content - Ui::CanvasRect(*own, canvas).height());
}

void ScrollList::SetScrollOffset(float offset) {
  // std::clamp passes not-a-number through, and it would then reach the row positions.
  if (std::isnan(offset)) return;
  scrollOffset_ = offset;
  PlaceRows();
}

void ScrollList::PlaceRows() {
  // Clamping at placement pulls the offset back when rows were removed or the list grew taller.
  scrollOffset_ = std::clamp(scrollOffset_, 0.0f, MaxScrollOffset());
  const Widget* source = TemplateWidget();
  if (!source) return;
  const float pitch = RowPitch();
  // Larger y is higher: with offset 30 and pitch 50 the tops lie at 30, -20 and -70 from the
  // list's top edge.
  float top = scrollOffset_;
  for (GameObject* row : rows()) {
    if (Widget* widget = row->GetComponent<Widget>()) {
      widget->anchorMin = {source->anchorMin.x, 1};
      widget->anchorMax = {source->anchorMax.x, 1};
      widget->pivot = {source->pivot.x, 1};
      widget->anchoredPosition = {source->anchoredPosition.x, top};
      widget->sizeDelta = source->sizeDelta;
    }
    top -= pitch;
  }
}

// The copy gets neither the row references nor the scroll offset.
std::unique_ptr<UiComponent> ScrollList::Clone() const {
  auto copy = std::make_unique<ScrollList>();
  copy->rowTemplate = rowTemplate;
  copy->spacing = spacing;
  return copy;
}

}  // namespace engine
