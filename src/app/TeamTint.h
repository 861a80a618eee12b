#pragma once

#include "core/Event.h"

namespace engine {
class World;
}

namespace character {
class CharacterMotor;
}

namespace app {

// How the window shows who is on which team: every character of a team that appears in the world's
// matches wears the catalogue's colour of its team on its body and breast, and a darker shade of it on
// its wings; head, comb, beak, tail and legs keep the rooster's own colours. Characters without a
// team keep all of theirs.
class TeamTint {
 public:
  static constexpr float WING_SHADE = 0.7f;

  explicit TeamTint(engine::World& world);

  // Tints one character by its team now.
  static void Apply(character::CharacterMotor& character);

 private:
  core::Subscription joined_;
};

}  // namespace app
