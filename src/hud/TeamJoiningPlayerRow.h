#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace hud {

// One character listed under its team on the team-joining panel.
class TeamJoiningPlayerRow : public engine::Component {
 public:
  engine::Text* nameText = nullptr;
  engine::Text* fragsText = nullptr;

  void Set(const std::string& name, int frags);
};

}  // namespace hud
