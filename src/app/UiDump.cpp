/*
 * Lays the interface out for the given screen size and writes one JSON entry for each widget of
 * which some part can be seen. The layout gives each widget its rectangle and the clip around it;
 * the helpers add the path, the kind and the text from the widget's object.
 */
#include "app/UiDump.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"

namespace app {

namespace {

// Climbs from the object to its root, putting each parent's name in front. Siblings of the same
// name get the same path.
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent()) {
    path = t->gameObject().name() + "/" + path;
  }
  return path;
}

// The first match wins, so controls come before what they draw: a Button that also has an Image is
// a Button.
std::string KindOf(const engine::GameObject& object) {
  if (object.GetComponent<engine::Button>()) return "Button";
  if (object.GetComponent<engine::Toggle>()) return "Toggle";
  if (object.GetComponent<engine::Slider>()) return "Slider";
  if (object.GetComponent<engine::InputField>()) return "InputField";
  if (object.GetComponent<engine::ScrollList>()) return "ScrollList";
  if (object.GetComponent<engine::Text>()) return "Text";
  if (object.GetComponent<engine::Image>()) return "Image";
  if (object.GetComponent<engine::Panel>()) return "Panel";
  return "Widget";
}

// The field goes first, so an object with both components reports what was typed.
std::string TextOf(const engine::GameObject& object) {
  if (const auto* field = object.GetComponent<engine::InputField>()) return field->text();
  if (const auto* label = object.GetComponent<engine::Text>()) return label->text;
  return "";
}

}  // namespace

std::string UiDumpJson(engine::World& world, const engine::Vec2& screen) {
  nlohmann::ordered_json widgets = nlohmann::ordered_json::array();
  for (const engine::UiElement& element : world.Get<engine::Ui>().Layout(screen)) {
    const engine::Rect shown = engine::Rect::Intersect(element.rect, element.clip);
    // Also drops widgets that have no area of their own.
    if (shown.width() <= 0 || shown.height() <= 0) continue;
    const engine::GameObject& object = element.widget->gameObject();
    // The layout counts y upwards, so the top edge is turned over: on a screen 600 high, a widget
    // whose max.y is 580 gets y 20.
    widgets.push_back({{"path", PathOf(object)},
                       {"kind", KindOf(object)},
                       {"text", TextOf(object)},
                       {"rect",
                        {{"x", shown.min.x},
                         {"y", screen.y - shown.max.y},
                         {"width", shown.width()},
                         {"height", shown.height()}}}});
  }
  return widgets.dump(2) + "\n";
}

}  // namespace app
