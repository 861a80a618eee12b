#include "engine/templates/EngineComponents.h"

#include <string>

#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

void RegisterAnimationAndAudio(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator")
      .Field("speed", &Animator::speed)
      .Property<std::string>(
          "controller", [](Animator& animator, const std::string& name) { animator.SetController(name); });
  registry.Register<AudioSource>("AudioSource")
      .Property<std::string>("clip",
                             [](AudioSource& source, const std::string& name) {
                               source.clip = source.world().Get<AudioClips>().Find(name);
                             })
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Property<bool>("loop", [](AudioSource& source, const bool& loop) { source.SetLoop(loop); });
  registry.Register<AudioListener>("AudioListener").Field("volume", &AudioListener::volume);
}

void RegisterNavigation(ComponentRegistry& registry) {
  registry.Register<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("updateRotation", &NavMeshAgent::updateRotation);
}

void RegisterWidgets(ComponentRegistry& registry) {
  registry.RegisterEnum<TextAlignment>("TextAlignment", {{"TopLeft", TextAlignment::TopLeft},
                                                         {"Top", TextAlignment::Top},
                                                         {"TopRight", TextAlignment::TopRight},
                                                         {"Left", TextAlignment::Left},
                                                         {"Center", TextAlignment::Center},
                                                         {"Right", TextAlignment::Right},
                                                         {"BottomLeft", TextAlignment::BottomLeft},
                                                         {"Bottom", TextAlignment::Bottom},
                                                         {"BottomRight", TextAlignment::BottomRight}});
  registry.RegisterEnum<FillMethod>("FillMethod",
                                    {{"Horizontal", FillMethod::Horizontal}, {"Radial", FillMethod::Radial}});
  registry.RegisterEnum<ContentType>("ContentType", {{"Standard", ContentType::Standard},
                                                     {"Password", ContentType::Password},
                                                     {"Integer", ContentType::Integer}});

  registry.Register<Widget>("Widget")
      .Field("anchorMin", &Widget::anchorMin)
      .Field("anchorMax", &Widget::anchorMax)
      .Field("anchoredPosition", &Widget::anchoredPosition)
      .Field("sizeDelta", &Widget::sizeDelta)
      .Field("pivot", &Widget::pivot)
      .Field("interactable", &Widget::interactable)
      .Field("raycastTarget", &Widget::raycastTarget);
  registry.Register<Panel>("Panel").Field("color", &Panel::color);
  registry.Register<Text>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment);
  registry.Register<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillMethod", &Image::fillMethod)
      .Property<float>("fillAmount", [](Image& image, const float& amount) { image.SetFillAmount(amount); });
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle").Property<bool>(
      "isOn", [](Toggle& toggle, const bool& on) { toggle.SetIsOn(on, false); });
  registry.Register<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Property<float>("value", [](Slider& slider, const float& value) { slider.SetValue(value, false); });
  registry.Register<ScrollList>("ScrollList")
      .Field("rowTemplate", &ScrollList::rowTemplate)
      .Field("spacing", &ScrollList::spacing);
  registry.Register<InputField>("InputField")
      .Field("characterLimit", &InputField::characterLimit)
      .Field("contentType", &InputField::contentType)
      .Property<std::string>("text",
                             [](InputField& field, const std::string& text) { field.SetText(text, false); });
}

}  // namespace

void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterAnimationAndAudio(registry);
  RegisterNavigation(registry);
  RegisterWidgets(registry);
}

}  // namespace engine
