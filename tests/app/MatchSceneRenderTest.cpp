#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameWorld.h"
#include "app/TeamTint.h"
#include "character/CharacterMotor.h"
#include "character/PlayerClothingManager.h"
#include "data/DataModel.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "hud/GameWindow.h"
#include "render/FrameDriver.h"
#include "render/Screenshot.h"
#include "render/Window.h"

namespace {

using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;

// Dust2 as a match shows it, off screen: the map with its match systems, and one rooster of team A
// standing at a spawn point with the main camera three units in front of it, looking at its breast.
class MatchSceneRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    render::WindowSettings settings;
    settings.width = WIDTH;
    settings.height = HEIGHT;
    settings.vsync = false;
    std::string error;
    window = render::Window::Open(settings, error);
    if (!window) GTEST_SKIP() << "SDL cannot create an OpenGL context here: " << error;

    app::GameWorldConfig config;
    config.logLevel = engine::LogLevel::Warning;
    world = app::CreateGameWorld(config);
    // The menu's catalogue takes its first frame to stay for the match.
    world->Step(1.0 / 60);
    ASSERT_TRUE(world->LoadScene("Dust2"));
    tint = std::make_unique<app::TeamTint>(*world);
    driver = render::FrameDriver::Create(*window, *world, error);
    ASSERT_TRUE(driver) << error;

    engine::GameObject* spawned =
        engine::Templates::Spawn(*world, "Rooster", Vec3(0, 0.05f, -13), Quat::Identity());
    ASSERT_NE(spawned, nullptr);
    rooster = spawned->GetComponent<character::CharacterMotor>();
    rooster->myTeam = core::TeamID::TeamA;
    // The team is chosen: the joining panel gives way to the match screen, the connection panel stays.
    hud::GameWindow* gameWindow = hud::GameWindow::instance(*world);
    ASSERT_NE(gameWindow, nullptr);
    gameWindow->HideTeamJoiningPanel();

    camera = engine::Camera::Main(*world);
    ASSERT_NE(camera, nullptr);
    camera->transform().SetPosition(Vec3(0, 1.3f, -10));
    camera->transform().LookAt(Vec3(0, 0.9f, -13));
  }

  // One frame drawn and read back before it is shown.
  render::Screenshot Frame() {
    driver->Update(1.0 / 60);
    driver->Draw();
    render::Screenshot shot = render::Screenshot::Capture(WIDTH, HEIGHT);
    driver->Present();
    return shot;
  }

  Color PixelAt(const render::Screenshot& shot, const Vec3& point) const {
    const auto pixel = camera->WorldToScreenPoint(point, Vec2(WIDTH, HEIGHT));
    if (!pixel) return Color::Clear();
    return shot.PixelAt(static_cast<int>(pixel->x), static_cast<int>(pixel->y));
  }

  std::unique_ptr<render::Window> window;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<app::TeamTint> tint;
  std::unique_ptr<render::FrameDriver> driver;
  character::CharacterMotor* rooster = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(MatchSceneRenderTest, SkyTeamColourAndPanelShowWhereTheyAre) {
  // Without the light's shadows, so that the ground either side of the panel's edge is lit alike.
  driver->scene().shadows = false;
  render::Screenshot shot = Frame();
  for (int i = 0; i < 3; ++i) shot = Frame();  // the rooster has woken and announced itself
  ASSERT_EQ(shot.width(), WIDTH);

  const Color sky = camera->backgroundColor;
  const Color corner = shot.PixelAt(4, HEIGHT - 5);
  EXPECT_NEAR(corner.r, sky.r, 2.0f / 255);
  EXPECT_NEAR(corner.g, sky.g, 2.0f / 255);
  EXPECT_NEAR(corner.b, sky.b, 2.0f / 255);

  // The breast faces the camera: team A's colour, lit.
  const Color team = data::DataModel::instance(*world)->TeamColor(core::TeamID::TeamA);
  const Vec3 breast = rooster->transform().Find("Model/Body/Breast")->position() + Vec3(0, 0, 0.25f);
  const Color seen = PixelAt(shot, breast);
  EXPECT_GT(seen.b, 0.3f);
  EXPECT_NEAR(seen.r / seen.b, team.r / team.b, 0.08f);
  EXPECT_NEAR(seen.g / seen.b, team.g / team.b, 0.08f);

  // The connection panel darkens the ground inside its rectangle and only there.
  const hud::GameWindow* gameWindow = hud::GameWindow::instance(*world);
  const auto* panel = gameWindow->ConnectionPanel->GetComponent<engine::Widget>();
  const engine::Rect rect = world->Get<engine::Ui>().ScreenRect(*panel, Vec2(WIDTH, HEIGHT));
  ASSERT_GT(rect.width(), 20);
  const int y = static_cast<int>(rect.center().y);
  const Color inside = shot.PixelAt(static_cast<int>(rect.min.x) + 3, y);
  const Color outside = shot.PixelAt(static_cast<int>(rect.min.x) - 3, y);
  EXPECT_GT(outside.r, 0.3f);
  EXPECT_NEAR(inside.r, outside.r * 0.3f, 0.03f);
  EXPECT_NEAR(inside.g, outside.g * 0.3f, 0.03f);
}

// A hat put on shows above the head in its own colour, and the breast keeps its team's.
TEST_F(MatchSceneRenderTest, AWornHatShowsOnTheHeadAndTheTeamColourStays) {
  for (int i = 0; i < 4; ++i) Frame();
  const Vec3 band = rooster->transform().Find("Model/Spine/Head/Hats")->position() + Vec3(0, 0.06f, 0.17f);
  const Color bare = PixelAt(Frame(), band);
  rooster->GetComponent<character::PlayerClothingManager>()->WearHat("Crown");
  const render::Screenshot shot = Frame();
  const Color seen = PixelAt(shot, band);
  // The crown's gold, lit: red over green as in #F2C230, little blue; the red comb showed there
  // before.
  EXPECT_GT(seen.r, 0.3f);
  EXPECT_NEAR(seen.r / seen.g, 0.949f / 0.761f, 0.1f);
  EXPECT_LT(seen.b, seen.r * 0.4f);
  EXPECT_GT(seen.g - bare.g, 0.15f);

  const Color team = data::DataModel::instance(*world)->TeamColor(core::TeamID::TeamA);
  const Vec3 breast = rooster->transform().Find("Model/Body/Breast")->position() + Vec3(0, 0, 0.25f);
  const Color body = PixelAt(shot, breast);
  EXPECT_NEAR(body.r / body.b, team.r / team.b, 0.08f);
  EXPECT_NEAR(body.g / body.b, team.g / team.b, 0.08f);
}

}  // namespace
