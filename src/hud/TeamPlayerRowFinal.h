#pragma once

#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "engine/Component.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Image;
class Panel;
class Text;
}  // namespace engine

namespace hud {

// One character's line of a score list (the final tables, the players list, the live deathmatch
// list): name, kills, kill assists, deaths and score, the local player's line painted with
// highlightColor. Rows are copies of a list's row template; Attach finds the parts among the row's
// children by name ("Icon", "Name", "Kills", "Assists", "Deaths", "Score", the row's own Panel as the
// background), and a list leaves out the columns it does not show.
class TeamPlayerRowFinal : public engine::Component {
 public:
  engine::Image* playerIcon = nullptr;
  engine::Text* playerName = nullptr;
  engine::Text* kills = nullptr;
  engine::Text* killAssists = nullptr;
  engine::Text* deaths = nullptr;
  engine::Text* score = nullptr;
  engine::Panel* background = nullptr;
  engine::Color highlightColor{0.85f, 0.65f, 0.15f, 0.6f};
  // The background's colour on other players' lines, as the row template had it.
  engine::Color normalColor;

  // A row component on a fresh row of a list, wired to the row's children.
  static TeamPlayerRowFinal& Attach(engine::GameObject& row);

  void Set(const character::CharacterMotor& character);
  void Set(const std::string& name, const std::string& icon,
           const character::CharacterMotor::PeriodCounters& counters);
  // Writes the four counters only.
  void SetCounters(const character::CharacterMotor::PeriodCounters& counters);
  // Paints the background with highlightColor for the local player, normalColor for the others.
  void Highlight(bool self);
};

// The characters sorted by frags, most first; equal frags keep their order.
std::vector<character::CharacterMotor*> ByFrags(std::vector<character::CharacterMotor*> characters);

}  // namespace hud
