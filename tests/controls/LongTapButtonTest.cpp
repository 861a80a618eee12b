/*
 * Holds a long tap button for a set time in a fresh world per case, then lets go, checking the
 * charge, the slider under it and the three events. Touch and mouse go through the same checks, so
 * both must give the same progress. Release has to report the charge and then clear it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/LongTapBtnUISlider.h"
#include "controls/LongTapButton.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"

namespace bottest {
namespace {

using engine::Vec2;

// A long tap button over the whole screen with a slider showing its charge, held by a finger or by the
// mouse for part of its 1.8 s or past it.
TEST(LongTapButton, ChargesWhileHeldAndSaysHowFarItGotWhenLetGo) {
  struct Case {
    bool mouse;
    float seconds;
    bool complete;
  };
  for (const Case& c : {Case{false, 0.6f, false}, Case{true, 0.9f, false}, Case{false, 2.5f, true}}) {
    SCOPED_TRACE(c.seconds);
    engine::World world;
    world.logger().SetSink(nullptr);
    engine::GameObject& object = world.CreateObject("Throw");
    object.AddComponent<engine::Widget>();
    auto& button = object.AddComponent<controls::LongTapButton>();
    engine::GameObject& bar = world.CreateObject("Charge", &object.transform());
    bar.AddComponent<engine::Widget>();
    const auto& slider = bar.AddComponent<engine::Slider>();
    bar.AddComponent<controls::LongTapBtnUISlider>();
    int completed = 0;
    std::vector<float> upAt, heldFor;
    // The returned subscriptions must stay in named locals: a listener is dropped when its
    // subscription is destroyed.
    auto complete = button.OnLongTapComplete.Subscribe([&] { ++completed; });
    auto up = button.OnLongTapUpIncomplete.Subscribe([&](float p) { upAt.push_back(p); });
    auto touchUp = button.TouchUp.Subscribe([&](float t) { heldFor.push_back(t); });
    engine::Input& input = world.Get<engine::Input>();
    constexpr double DT = 0.02;
    world.Step(DT);

    if (c.mouse) {
      input.MoveMouse(Vec2(100, 100));
      input.PressMouseButton(0);
    } else {
      input.BeginTouch(3, Vec2(100, 100));
    }
    // The cast truncates: 0.9f / 0.02 falls just under 45 and gives 44 frames, or 0.88 s. The
    // tolerances below absorb that missing frame.
    const int frames = static_cast<int>(c.seconds / DT);
    for (int i = 0; i < frames; ++i) world.Step(DT);
    // Progress stops at 1, while a partial hold gives its share of the period: 0.6 / 1.8 is about
    // 0.33.
    const float expected = c.complete ? 1 : c.seconds / controls::LongTapButton::DEFAULT_PERIOD;
    EXPECT_NEAR(button.progress, expected, 0.03f);
    EXPECT_NEAR(slider.normalizedValue(), expected, 0.03f) << "the charge shows";
    EXPECT_EQ(completed, c.complete ? 1 : 0);

    if (c.mouse) {
      input.ReleaseMouseButton(0);
    } else {
      input.EndTouch(3, Vec2(100, 100));
    }
    world.Step(DT);
    // This event comes once even after a completed hold, then carrying 1.
    ASSERT_EQ(upAt.size(), 1u);
    EXPECT_NEAR(upAt[0], expected, 0.03f);
    ASSERT_EQ(heldFor.size(), 1u);
    // Unlike progress, this value is not capped: 2.5 / 1.8 is about 1.39.
    EXPECT_NEAR(heldFor[0], c.seconds / controls::LongTapButton::DEFAULT_PERIOD, 0.05f) << "may pass 1";
    EXPECT_EQ(button.progress, 0);
    EXPECT_EQ(slider.normalizedValue(), 0) << "the display is reset";
    EXPECT_EQ(completed, c.complete ? 1 : 0);
  }
}

}  // namespace
}  // namespace bottest
