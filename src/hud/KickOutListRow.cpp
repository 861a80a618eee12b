/*
 * Turns a bare list row into a working one: it adds the component, fills the texts found by child
 * name and keeps the click subscription in the new component.
 */
#include "hud/KickOutListRow.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace hud {

namespace {

// Null when the child is absent or has no Text, so callers check before writing.
engine::Text* TextOf(engine::GameObject& row, std::string_view child) {
  engine::Transform* found = row.transform().Find(child);
  return found ? found->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

KickOutListRow& KickOutListRow::Attach(engine::GameObject& row, int index, const std::string& name,
                                       std::function<void()> onClick) {
  auto& entry = row.AddComponent<KickOutListRow>();
  entry.indexText = TextOf(row, "Index");
  entry.playerNameText = TextOf(row, "Name");
  if (entry.indexText) entry.indexText->text = std::to_string(index);
  if (entry.playerNameText) entry.playerNameText->text = name;
  // A row without a Button still shows its texts, but nothing runs onClick.
  if (auto* button = row.GetComponent<engine::Button>())
    entry.clicked_ = button->onClick.Subscribe(std::move(onClick));
  return entry;
}

}  // namespace hud
