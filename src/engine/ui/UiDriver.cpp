/*
 * Runs scripted actions on widgets found by path. Click, Type, SetToggle and SetSlider first ask
 * Usable for a widget that may be operated; Click and Type then go through Ui, while the other two
 * set the part directly, which still raises its event on a change. Tap works by position instead
 * and takes the hit-testing route.
 */
#include "engine/ui/UiDriver.h"

#include "engine/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

UiDriver::UiDriver(World& world) : world_(world), ui_(world.Get<Ui>()) {}

Widget* UiDriver::Usable(std::string_view path, std::string_view action) const {
  Widget* widget = Ui::Find(world_, path);
  const char* why = !widget                     ? "not found"
                    : !widget->IsVisible()      ? "hidden"
                    : !widget->IsInteractable() ? "not interactable"
                                                : nullptr;
  if (!why) return widget;
  world_.logger().Write(LogLevel::Debug,
                        "ui: " + std::string(action) + " " + std::string(path) + " refused: " + why);
  return nullptr;
}

bool UiDriver::Click(std::string_view path) {
  Widget* widget = Usable(path, "click on");
  return widget && ui_.Click(widget->gameObject());
}

bool UiDriver::Type(std::string_view path, std::string_view text) {
  Widget* widget = Usable(path, "typing into");
  InputField* field = widget ? widget->GetComponent<InputField>() : nullptr;
  // A usable widget of another kind is refused without a log line.
  if (!field) return false;
  // Focus first ends the editing of another field, and EndEditing closes this one as Return would.
  ui_.Focus(*field);
  field->SetText(text);
  ui_.EndEditing();
  return true;
}

bool UiDriver::SetToggle(std::string_view path, bool on) {
  Widget* widget = Usable(path, "switching");
  Toggle* toggle = widget ? widget->GetComponent<Toggle>() : nullptr;
  if (!toggle) return false;
  toggle->SetIsOn(on);
  return true;
}

bool UiDriver::SetSlider(std::string_view path, float value) {
  Widget* widget = Usable(path, "sliding");
  Slider* slider = widget ? widget->GetComponent<Slider>() : nullptr;
  if (!slider) return false;
  // The slider may round or clamp the value; the result is true all the same.
  slider->SetValue(value);
  return true;
}

bool UiDriver::IsVisible(std::string_view path) const {
  const Widget* widget = Ui::Find(world_, path);
  return widget && widget->IsVisible();
}

std::string UiDriver::TextOf(std::string_view path) const {
  const GameObject* object = Ui::FindObject(world_, path);
  if (!object) return {};
  // A label wins over an input field on the same object; its colour tags are included.
  if (const Text* text = object->GetComponent<Text>()) return text->text;
  if (const InputField* field = object->GetComponent<InputField>()) return field->text();
  return {};
}

bool UiDriver::Tap(const Vec2& position) {
  // The click happens in the release; the result tells only whether the press was caught.
  const bool caught = Press(position);
  Release(position);
  return caught;
}

}  // namespace engine
