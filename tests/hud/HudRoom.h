#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CombatRoom.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "hud/HUDManager.h"

namespace hudtest {

using charactertest::CombatRoom;
using engine::Vec2;
using engine::Vec3;

// The combat room with client 0's HUD on its screen, seen by a camera behind the roosters (which
// stand 4 units apart along x, facing +z).
class HudRoom : public CombatRoom {
 public:
  explicit HudRoom(const Options& options) : CombatRoom(options) {
    engine::World& world = sim.World(0);
    engine::GameObject& camera = world.CreateObject("MainCamera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition(Vec3(2, 3, -12));
    camera.AddComponent<engine::Camera>();
    EXPECT_NE(engine::Templates::Spawn(world, "UI/HUD"), nullptr);
    Settle(0.2);
  }

  engine::World& Screen() { return sim.World(0); }
  hud::HUDManager& Manager() { return *hud::HUDManager::instance(Screen()); }
  engine::Ui& Ui() { return Screen().Get<engine::Ui>(); }
  bool Shows(const std::string& path) { return engine::Ui::Find(Screen(), path)->IsVisible(); }
  engine::Rect RectOf(const engine::Widget& widget) { return Ui().ScreenRect(widget, Ui().screenSize()); }
  // Where client 0's camera shows a world point, in screen pixels.
  Vec2 Projected(const Vec3& point) {
    const auto screen = engine::Camera::Main(Screen())->WorldToScreenPoint(point, Ui().screenSize());
    EXPECT_TRUE(screen);
    return screen ? Vec2(screen->x, screen->y) : Vec2();
  }
  // The damage numbers showing now.
  std::vector<engine::Text*> DamageNumbers() {
    std::vector<engine::Text*> shown;
    for (engine::Transform* child : Manager().transform().children()) {
      auto* text = child->gameObject().GetComponent<engine::Text>();
      if (text && child->gameObject().activeInHierarchy()) shown.push_back(text);
    }
    return shown;
  }
};

}  // namespace hudtest
