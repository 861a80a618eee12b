#pragma once

#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace character {
class CharacterMotor;
}

namespace engine {
class ScrollList;
}

namespace hud {

// The live score list of a deathmatch: every character of the match once, by score (highest first,
// equal scores in the order they came), the local player's row highlighted. It follows the
// characters that come and go and every score change; outside PvP it hides itself.
class DeathMatchPanel : public engine::Component {
 public:
  // The characters listed, in display order.
  std::vector<engine::Ref<character::CharacterMotor>> list;
  engine::ScrollList* listContainer = nullptr;

  void Awake() override;
  void Start() override;

 private:
  void Add(character::CharacterMotor& character);
  void Remove(character::CharacterMotor& character);
  // Orders the list by score and writes the rows again.
  void Sort();

  core::Subscription joined_, left_, scoreChanged_;
};

}  // namespace hud
