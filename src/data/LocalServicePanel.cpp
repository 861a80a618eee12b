/*
 * Builds the window shared by the local services out of engine widgets. Create makes the panel and
 * its message, AddButton hangs buttons on it, and Message finds the text again by its child's
 * name, so that name must stay the same in both places. Callers attach the click handlers and
 * destroy the window.
 */
#include "data/LocalServicePanel.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace data {

namespace {

constexpr float BUTTON_WIDTH = 200;
constexpr float BUTTON_HEIGHT = 56;
constexpr float MARGIN = 24;

// Created under the parent's transform, in the parent's world.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
  return parent.world().CreateObject(name, &parent.transform());
}

}  // namespace

engine::GameObject& LocalServicePanel::Create(engine::World& world, const std::string& name,
                                              const std::string& message) {
  engine::GameObject& panel = world.CreateObject(name);
  world.DontDestroyOnLoad(panel);
  panel.AddComponent<engine::Widget>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {WIDTH, HEIGHT});
  panel.AddComponent<engine::Panel>().color = engine::Color(0.1f, 0.1f, 0.14f, 0.95f);
  engine::GameObject& text = Child(panel, "Message");
  // The text area is 520 - 2 * 24 = 472 wide and 260 - 56 - 3 * 24 = 132 high, which leaves the
  // button row and its margins free.
  text.AddComponent<engine::Widget>().Place({0.5f, 1}, {0.5f, 1}, {0, -MARGIN},
                                            {WIDTH - 2 * MARGIN, HEIGHT - BUTTON_HEIGHT - 3 * MARGIN});
  engine::Text& label = text.AddComponent<engine::Text>();
  label.text = message;
  label.fontSize = 22;
  label.alignment = engine::TextAlignment::Center;
  return panel;
}

// The panel must come from Create: the child and its Text are used without a null check.
engine::Text& LocalServicePanel::Message(engine::GameObject& panel) {
  return *panel.transform().Find("Message")->gameObject().GetComponent<engine::Text>();
}

engine::Button& LocalServicePanel::AddButton(engine::GameObject& panel, const std::string& name,
                                             const std::string& label, int slot) {
  engine::GameObject& object = Child(panel, name);
  // Slot 0 starts at 24 and any other slot at 520 - 24 - 200 = 296, so two buttons have a gap of
  // 72 between them.
  const float x = slot == 0 ? MARGIN : WIDTH - MARGIN - BUTTON_WIDTH;
  object.AddComponent<engine::Widget>().Place({0, 0}, {0, 0}, {x, MARGIN}, {BUTTON_WIDTH, BUTTON_HEIGHT});
  object.AddComponent<engine::Panel>().color = engine::Color(0.25f, 0.45f, 0.8f, 1);
  engine::Button& button = object.AddComponent<engine::Button>();
  engine::GameObject& caption = Child(object, "Label");
  // Taken out of raycasts so that the caption does not catch the pointer in place of its button.
  caption.AddComponent<engine::Widget>().raycastTarget = false;
  engine::Text& text = caption.AddComponent<engine::Text>();
  text.text = label;
  text.fontSize = 20;
  text.alignment = engine::TextAlignment::Center;
  return button;
}

}  // namespace data
