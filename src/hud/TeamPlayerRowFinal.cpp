/*
 * Turns a copied list row into a score line and sorts characters for such lists. Attach comes
 * first: it finds the row's parts and remembers the background colour, which Set and Highlight
 * then rely on. Parts the row lacks stay null, and the writes skip them.
 */
#include "hud/TeamPlayerRowFinal.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

namespace hud {

namespace {

// Null when the row has no child of that name or the child has no T.
template <typename T>
T* ChildPart(engine::GameObject& row, std::string_view child) {
  engine::Transform* found = row.transform().Find(child);
  return found ? found->gameObject().GetComponent<T>() : nullptr;
}

void Write(engine::Text* text, int value) {
  if (text) text->text = std::to_string(value);
}

}  // namespace

TeamPlayerRowFinal& TeamPlayerRowFinal::Attach(engine::GameObject& row) {
  auto& entry = row.AddComponent<TeamPlayerRowFinal>();
  entry.playerIcon = ChildPart<engine::Image>(row, "Icon");
  entry.playerName = ChildPart<engine::Text>(row, "Name");
  entry.kills = ChildPart<engine::Text>(row, "Kills");
  entry.killAssists = ChildPart<engine::Text>(row, "Assists");
  entry.deaths = ChildPart<engine::Text>(row, "Deaths");
  entry.score = ChildPart<engine::Text>(row, "Score");
  entry.background = row.GetComponent<engine::Panel>();
  // Read before Highlight can repaint the panel, since normalColor is what restores an ordinary
  // line.
  if (entry.background) entry.normalColor = entry.background->color;
  return entry;
}

void TeamPlayerRowFinal::Set(const character::CharacterMotor& character) {
  // The braced values depend on the member order of PeriodCounters; the frags land in the kills
  // column.
  Set(character.playerInfo.name, character.playerInfo.playerIcon,
      {character.fragsCount, character.playerInfo.killAssistsCount, character.playerInfo.deathCount,
       character.playerInfo.score});
}

void TeamPlayerRowFinal::Set(const std::string& name, const std::string& icon,
                             const character::CharacterMotor::PeriodCounters& counters) {
  if (playerName) playerName->text = name;
  if (playerIcon) playerIcon->sprite = icon;
  SetCounters(counters);
}

void TeamPlayerRowFinal::SetCounters(const character::CharacterMotor::PeriodCounters& counters) {
  Write(kills, counters.kills);
  Write(killAssists, counters.assists);
  Write(deaths, counters.deaths);
  Write(score, counters.score);
}

void TeamPlayerRowFinal::Highlight(bool self) {
  if (background) background->color = self ? highlightColor : normalColor;
}

// Works on its own copy of the vector, so the caller's order is untouched. Frags of 3, 5, 3 come
// out as 5, then the two 3s in the order they came.
std::vector<character::CharacterMotor*> ByFrags(std::vector<character::CharacterMotor*> characters) {
  std::stable_sort(characters.begin(), characters.end(),
                   [](const character::CharacterMotor* a, const character::CharacterMotor* b) {
                     // The comparison must stay strict, as std::stable_sort requires; it also
                     // dereferences both pointers, so the vector may hold no null.
                     return a->fragsCount > b->fragsCount;
                   });
  return characters;
}

}  // namespace hud
