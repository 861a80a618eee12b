#include "engine/templates/EngineComponents.h"

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace templatestest {
namespace {

TEST(EngineComponentsTest, EngineComponentsTakeTheirSettingsFromContent) {
  auto world = MakeTestWorld();
  GameObject* hud = Templates::Spawn(*world, "Samples/EngineParts");
  ASSERT_NE(hud, nullptr);
  const Widget* widget = hud->GetComponent<Widget>();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->anchorMin, Vec2(0, 1));
  EXPECT_EQ(widget->sizeDelta, Vec2(200, 40));
  const Text* text = hud->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Health");
  EXPECT_EQ(text->fontSize, 20);
  EXPECT_EQ(text->color, Color::Red());
  EXPECT_EQ(text->alignment, TextAlignment::Center);
  // Set through its setter, after the range it is kept in.
  EXPECT_EQ(hud->GetComponent<Slider>()->value(), 42);
  const NavMeshAgent* agent = hud->GetComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->speed, 6);
  EXPECT_EQ(agent->stoppingDistance, 1.5f);
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_EQ(hud->GetComponent<AudioListener>()->volume, 0.5f);
}

}  // namespace
}  // namespace templatestest
