#pragma once

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace engine

namespace data {

// The window of a local stand-in for a platform service (purchase confirmation, advertising): a
// panel in the middle of the screen, over the game's widgets, with a message and buttons. It stays
// through scene loads, as the platform's own windows do, until its owner destroys it.
struct LocalServicePanel {
  static constexpr float WIDTH = 520;
  static constexpr float HEIGHT = 260;

  // A new panel named name whose "Message" child shows message.
  static engine::GameObject& Create(engine::World& world, const std::string& name,
                                    const std::string& message);
  static engine::Text& Message(engine::GameObject& panel);
  // A button child labelled label, slot 0 on the left of the bottom row, 1 on the right.
  static engine::Button& AddButton(engine::GameObject& panel, const std::string& name,
                                   const std::string& label, int slot);
};

}  // namespace data
