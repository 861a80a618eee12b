#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/World.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/Widget.h"

namespace uitest {

constexpr double FRAME = 0.02;

// A world with its Ui on the default 1280x720 screen, and helpers to build widgets.
class UiFixture : public testing::Test {
 protected:
  engine::World world;
  engine::Ui& ui = world.Get<engine::Ui>();
  engine::UiDriver driver{world};

  // An object with a Widget of a fixed size at an anchor point of its parent.
  engine::GameObject& Box(std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                          engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& object = world.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
    object.AddComponent<engine::Widget>().Place(anchor, pivot, position, size);
    return object;
  }
  // A box with its bottom-left corner at a point of a full-screen parent.
  engine::GameObject& BoxAt(std::string name, engine::GameObject* parent, engine::Vec2 corner,
                            engine::Vec2 size) {
    return Box(std::move(name), parent, {0, 0}, {0, 0}, corner, size);
  }
  // A root object filling the screen.
  engine::GameObject& Screen(std::string name) {
    engine::GameObject& object = world.CreateObject(std::move(name));
    object.AddComponent<engine::Widget>();
    return object;
  }
};

}  // namespace uitest
