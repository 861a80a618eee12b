/*
 * Writes a character's name and frags into those texts the row has.
 */
#include "hud/TeamJoiningPlayerRow.h"

#include "engine/ui/Text.h"

namespace hud {

void TeamJoiningPlayerRow::Set(const std::string& name, int frags) {
  if (nameText) nameText->text = name;
  if (fragsText) fragsText->text = std::to_string(frags);
}

}  // namespace hud
