/*
 * Spawns sample templates and reads back the engine's own components, to see that settings written
 * in content arrive in them. The first test covers interface, navigation and audio parts, mostly
 * through public fields; the second covers physics parts, whose values are read through accessors.
 */
#include "engine/templates/EngineComponents.h"

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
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
  // 1.5 and the volume of 0.5 below are exact in binary, so they can be compared without a
  // tolerance after being read from content.
  EXPECT_EQ(agent->stoppingDistance, 1.5f);
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_EQ(hud->GetComponent<AudioListener>()->volume, 0.5f);
}

TEST(EngineComponentsTest, PhysicsComponentsTakeTheirSettingsThroughTheirSetters) {
  auto world = MakeTestWorld();
  GameObject* crate = Templates::Spawn(*world, "Samples/Crate");
  ASSERT_NE(crate, nullptr);
  const BoxCollider* box = crate->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size(), Vec3(2, 1, 2));
  EXPECT_EQ(box->center(), Vec3(0, 0.5f, 0));
  EXPECT_FALSE(box->isTrigger());
  const Rigidbody* body = crate->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass(), 25);
  EXPECT_EQ(body->drag(), 0.5f);
  // Two flags have to end up in one value; keeping just one of those named would fail here.
  EXPECT_EQ(body->constraints(),
            RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  // The sensor is a child object with the trigger flag on, while the crate's own box has it off,
  // so both settings are seen in one tree.
  const SphereCollider* sensor =
      crate->transform().Find("Sensor")->gameObject().GetComponent<SphereCollider>();
  ASSERT_NE(sensor, nullptr);
  EXPECT_TRUE(sensor->isTrigger());
  EXPECT_EQ(sensor->radius(), 3);
}

}  // namespace
}  // namespace templatestest
