/*
 * Drives the windowed game with synthetic SDL events and checks how the character, cameras,
 * windows and vehicles answer. A pushed event has no effect until a frame reads it, so the tests
 * push events, advance the simulated clock with Run and then look at the state. GameInputTest
 * starts the game and keeps pointers to the character and the input controller; the derived
 * fixtures change the start options, for touch controls or rebound keys. Where an event would be a
 * detour, a test clicks a widget by its object or calls into the game directly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/BotClient.h"
#include "app/WindowedGame.h"
#include "character/CharacterMotor.h"
#include "controls/CameraSwitcher.h"
#include "controls/FPSCamera.h"
#include "controls/GameInputController.h"
#include "controls/KillerCamera.h"
#include "controls/TPSCamera.h"
#include "core/ShootBtnMode.h"
#include "data/StorageController.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDriver.h"
#include "hud/GameWindow.h"
#include "hud/MyKillerWindow.h"
#include "render/Window.h"
#include "service/client/NetworkClient.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarController.h"
#include "vehicles/CarInputController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace {

using character::CharacterMotor;
using engine::Vec3;

// Simulated seconds per frame. SetUp counts 1200 of them as 20 s, which makes a frame 1/60 s and
// Run(0.5) 30 frames.
constexpr double DT = app::WindowedGame::SCREENSHOT_FRAME;

// The windowed game off screen on its simulated clock, alone in its room: the team is picked for it
// and its rooster stands in Dust2. The person's keys and mouse arrive as SDL events, through the
// window's event queue.
class GameInputTest : public testing::Test {
 protected:
  // What the game is started with.
  virtual app::WindowedOptions Options() const {
    app::WindowedOptions options;
    options.bots = 0;
    options.screenshot = testing::TempDir() + "controls.png";
    return options;
  }

  void SetUp() override {
    // SDL reads the driver's name when its video subsystem starts, so this has to come before the
    // game does.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The virtual call is made here and not in a constructor, so a derived fixture's override is
    // the one that answers.
    const app::WindowedOptions options = Options();
    game = std::make_unique<app::WindowedGame>(options);
    std::string error;
    // A game that cannot start skips the test instead of failing it. Like a failed ASSERT below,
    // the skip keeps the test body from running, so no test sees player or input while they are
    // null.
    if (!game->Start(error)) GTEST_SKIP() << error;
    MouseMove(0, 0);  // the pointer is over the window
    for (int frame = 0; frame < 1200 && !game->player().OurCharacter(); ++frame) game->Frame(DT);
    player = game->player().OurCharacter();
    ASSERT_NE(player, nullptr) << "no character after 20 s of match";
    input = game->controls();
    ASSERT_NE(input, nullptr);
    Run(0.5);  // on the ground, the view on its weapon
  }

  // Rounds to the nearest whole frame: a division that comes out just under 30 would lose a frame
  // if it were truncated. Less than half a frame runs nothing.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / DT)); ++i) game->Frame(DT);
  }
  // Queues one key event with just the key code filled in. A press without its release is a held
  // key; both pushed with no Run between them are a tap.
  static void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
  // Relative movement, as a captured mouse reports it. SDL's y grows downwards, hence the minus
  // sign that makes a positive up mean up.
  static void MouseMove(int right, int up) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = right;
    event.motion.yrel = -up;
    SDL_PushEvent(&event);
  }
  // The pointer at a pixel of the window (y down), as a mouse that is not captured reports it.
  static void MouseAt(int x, int y) {
    // The relative fields stay 0, so the event reports a place and no movement.
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
  }
  // Does not move the pointer. The touch tests therefore send MouseAt with the same pixel first,
  // as a real mouse would.
  static void Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
  // A left click halfway across the 1280-pixel window, press and release queued together.
  static void Click() {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = 640;
      event.button.y = 300;
      SDL_PushEvent(&event);
    }
  }

  // The controller's state and the window's have to agree. A false result says that at least one
  // of them has let go, not which; the Escape test checks the two apart for that reason.
  bool Captured() const { return input->mouseCaptured() && game->window().mouseCaptured(); }
  Vec3 Feet() const { return player->transform().position(); }
  float Yaw() const { return player->transform().eulerAngles().y; }
  // Drops the height, so that settling on the ground or a slope does not count as walking.
  static Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v;
  }
  // The unit vector on the ground for a yaw in degrees: 0 gives +z, and 90 gives sin 90 = 1 along
  // +x.
  static Vec3 Heading(float yaw) {
    return Vec3(std::sin(yaw * engine::Mathf::DEG2RAD), 0, std::cos(yaw * engine::Mathf::DEG2RAD));
  }

  // Owns the whole game; the two pointers below belong to its world and are not to be deleted
  // here.
  std::unique_ptr<app::WindowedGame> game;
  CharacterMotor* player = nullptr;
  controls::GameInputController* input = nullptr;
};

TEST_F(GameInputTest, WForwardWalksAlongTheViewAndTheMouseTurnsIt) {
  EXPECT_TRUE(Captured());
  // The first-person view looks the way the rooster faces.
  const engine::Camera* view = engine::Camera::Main(player->world());
  // Both are unit vectors, so a dot product above 0.99 puts them within about 8 degrees of each
  // other.
  EXPECT_GT(Vec3::Dot(Flat(view->transform().forward()).Normalized(), Heading(Yaw())), 0.99f);

  const float yaw = Yaw();
  Vec3 from = Feet();
  Key(SDL_KEYDOWN, SDLK_w);
  Run(0.5);
  Key(SDL_KEYUP, SDLK_w);
  // The extra frames deliver the key release and let the rooster stop before the distance is
  // measured.
  Run(0.1);
  Vec3 walked = Flat(Feet() - from);
  // SpeedValue is taken as units a second, so half a second should cover half of it; the factor
  // 0.8 leaves room for getting up to speed.
  EXPECT_GT(walked.Magnitude(), 0.8f * player->SpeedValue * 0.5f);
  EXPECT_GT(Vec3::Dot(walked.Normalized(), Heading(yaw)), 0.99f);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw, Yaw()), 0, 1);

  // 200 pixels to the right turn the view right by the drag's degrees a pixel; the rooster turns with it.
  MouseMove(200, 0);
  Run(0.5);
  // The factor is 320 / 1280 = 0.25 degrees a pixel without a zoom, so 200 pixels are 50 degrees.
  const float turn = 200 * input->_inwWidthGrad;
  // moveOffset.x is compared without a starting value, so the test counts on it being 0 when the
  // match begins. The pitch check below takes its own starting value.
  EXPECT_NEAR(input->moveOffset.x, turn, 0.01f);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw, Yaw()), turn, 0.5f);
  from = Feet();
  Key(SDL_KEYDOWN, SDLK_w);
  Run(0.5);
  Key(SDL_KEYUP, SDLK_w);
  Run(0.1);
  walked = Flat(Feet() - from);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw, Yaw()), turn, 1);
  // The walk has to follow the turned heading, not the one the rooster had at the start.
  EXPECT_GT(Vec3::Dot(walked.Normalized(), Heading(yaw + turn)), 0.98f);

  // Moving the mouse up looks up.
  const float pitch = input->moveOffset.y;
  MouseMove(0, 40);
  Run(0.5);
  EXPECT_NEAR(input->moveOffset.y, pitch + 40 * input->_inwHeightGrad, 0.01f);
  EXPECT_GT(view->transform().forward().y, 0.1f);
}

// Looking up or down stops at the pitch limits, and moving on beyond them is not saved up: the first
// movement back turns the view at once.
TEST_F(GameInputTest, MovingBeyondThePitchLimitsIsNotSavedUp) {
  const float grad = input->_inwHeightGrad;
  struct Step {
    int up;  // pixels
    float pitch;
  };
  // Each step goes on from the one before. 400 pixels up run into the upper limit of 60 degrees,
  // and 40 down must then give 60 - 40 * grad at once; had the excess been kept, it would swallow
  // that movement first. 600 down and 40 up try the same at the lower limit, -70.
  for (const Step step :
       {Step{400, 60}, Step{-40, 60 - 40 * grad}, Step{-600, -70}, Step{40, -70 + 40 * grad}}) {
    MouseMove(0, step.up);
    Run(0.2);
    EXPECT_NEAR(input->moveOffset.y, step.pitch, 0.01f) << step.up;
  }
}

TEST_F(GameInputTest, EscapePausesUntilAClickOnTheView) {
  // W goes down before the pause and stays down past the resume, so the test shows both that the
  // pause stops a held key and that the key works again afterwards without a new press.
  Key(SDL_KEYDOWN, SDLK_w);
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Key(SDL_KEYUP, SDLK_ESCAPE);
  Run(0.1);
  EXPECT_TRUE(input->paused());
  EXPECT_FALSE(input->mouseCaptured());
  EXPECT_FALSE(game->window().mouseCaptured());
  // Taken once the pause has set in, so the last steps before it do not count.
  Vec3 from = Feet();
  Run(0.5);
  EXPECT_LT(Flat(Feet() - from).Magnitude(), 0.05f) << "W is held, but the game is paused";

  Click();
  Run(0.1);
  EXPECT_FALSE(input->paused());
  EXPECT_TRUE(Captured());
  from = Feet();
  Run(0.5);
  EXPECT_GT(Flat(Feet() - from).Magnitude(), 1.0f);
  Key(SDL_KEYUP, SDLK_w);
}

TEST_F(GameInputTest, EscapeOpensThePauseWindowWhoseMenuButtonLeavesForTheMainMenu) {
  // Kept as a reference of its own, so the check after the scene change does not go through the
  // player pointer.
  engine::World& world = player->world();
  engine::UiDriver ui(world);
  const std::string pause = "MatchSystems/GameWindow/PausePanel";
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Key(SDL_KEYUP, SDLK_ESCAPE);
  Run(0.1);
  EXPECT_TRUE(ui.IsVisible(pause));
  // The row is found by its number, so a new order of the listed keys has to be followed here.
  EXPECT_EQ(ui.TextOf(pause + "/Key8/Key"), "Escape");
  // Its resume button closes it and the game takes the mouse again.
  EXPECT_TRUE(ui.Click(pause + "/ResumeButton"));
  Run(0.1);
  EXPECT_FALSE(ui.IsVisible(pause));
  EXPECT_TRUE(Captured());

  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Key(SDL_KEYUP, SDLK_ESCAPE);
  Run(0.1);
  EXPECT_TRUE(ui.Click(pause + "/MenuButton"));
  Run(0.5);
  EXPECT_EQ(world.sceneName(), "MainMenu");
}

TEST_F(GameInputTest, TabOpensAndClosesThePlayersList) {
  engine::UiDriver ui(player->world());
  const std::string list = "MatchSystems/GameWindow/PlayersList";
  // One key both opens and closes: the first tap must show the list, the second hide it. The
  // third, after the loop, opens it again for the checks of its rows.
  for (bool open : {true, false}) {
    Key(SDL_KEYDOWN, SDLK_TAB);
    Key(SDL_KEYUP, SDLK_TAB);
    Run(0.1);
    EXPECT_EQ(ui.IsVisible(list), open);
  }
  Key(SDL_KEYDOWN, SDLK_TAB);
  Key(SDL_KEYUP, SDLK_TAB);
  Run(0.1);
  EXPECT_EQ(ui.TextOf(list + "/All/List/Row0/Name"), player->playerInfo.name);
  // No bots were asked for, so ours is the one name in the list and the second row stays hidden.
  EXPECT_FALSE(ui.IsVisible(list + "/All/List/Row1"));
  EXPECT_TRUE(Captured()) << "the list leaves the game playing";
}

TEST_F(GameInputTest, HoldingJumpStartsTheJetpackAndLettingGoStopsIt) {
  const float ground = Feet().y;
  Key(SDL_KEYDOWN, SDLK_SPACE);
  // The jetpack needs the key held for 0.3 s. At 0.2 s the rooster has jumped but does not fly
  // yet; the next 0.2 s bring the hold to 0.4 s.
  Run(0.2);
  EXPECT_GT(Feet().y, ground + 0.5f) << "the press jumps at once";
  EXPECT_FALSE(player->isJetFlying);
  Run(0.2);
  EXPECT_TRUE(player->isJetFlying) << "held past 0.3 s";
  Key(SDL_KEYUP, SDLK_SPACE);
  Run(0.1);
  EXPECT_FALSE(player->isJetFlying);

  // A tap only jumps.
  Run(2);
  // Press and release arrive together after the rooster has had 2 s to land. The wait of 0.5 s
  // goes past the 0.3 s threshold, so a hold that the release failed to end would show up as
  // flying.
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Key(SDL_KEYUP, SDLK_SPACE);
  Run(0.5);
  EXPECT_FALSE(player->isJetFlying);
}

TEST_F(GameInputTest, AFinalTableReleasesTheMouseAndPlayingOnTakesItBack) {
  hud::GameWindow* window = hud::GameWindow::instance(player->world());
  ASSERT_NE(window, nullptr);
  // Called directly, which saves playing a whole period to its end.
  window->OnMatchFinished();
  Run(0.1);
  EXPECT_FALSE(Captured());
  window->OnContinurGame();
  Run(0.1);
  EXPECT_TRUE(Captured());
}

TEST_F(GameInputTest, TheVehicleKeySaysThereIsNoVehicle) {
  Key(SDL_KEYDOWN, SDLK_f);
  Key(SDL_KEYUP, SDLK_f);
  Run(0.1);
  // All the lines are searched, since others may have been logged after the one looked for.
  const auto& lines = player->world().logger().Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const engine::LogLine& line) { return line.text == "no vehicle"; }));
}

TEST_F(GameInputTest, FBoardsACarAtHandWSDrivesItAndFAgainGetsOff) {
  engine::World& world = player->world();
  // 1.6 units to the side is within reach of the car's sensor, as the check of myCar below
  // confirms. The half second after the spawn gives the sensor time to notice the rooster.
  const Vec3 beside = Feet() + player->transform().right() * 1.6f + Vec3(0, 0.1f, 0);
  engine::GameObject* spawned = world.Get<service::NetworkClient>().InstantiateSceneObject(
      "Vehicles/Car", beside, player->transform().rotation());
  ASSERT_NE(spawned, nullptr);
  auto* car = spawned->GetComponent<vehicles::CarController>();
  Run(0.5);
  ASSERT_EQ(player->myCar.Get(), car) << "the car's sensor offers it";
  EXPECT_TRUE(hud::GameWindow::instance(world)->getInCarBtnShown);

  Key(SDL_KEYDOWN, SDLK_f);
  Key(SDL_KEYUP, SDLK_f);
  Run(0.5);
  ASSERT_TRUE(player->isInCar);
  EXPECT_EQ(car->myDriver.Get(), player);
  auto* cameras = controls::CameraSwitcher::instance(world);
  // Boarding swaps the cameras: the first-person one has to be off while the car's is on, and
  // getting off must turn it on again.
  EXPECT_FALSE(cameras->fpsCamera->enabled());
  EXPECT_TRUE(world.Singleton<vehicles::CarOrPlayerSwitcher>()->carCamera->enabled());
  EXPECT_EQ(hud::GameWindow::instance(world)->vehicleMode, core::VehicleType::Car);

  const Vec3 start = car->transform().position();
  Key(SDL_KEYDOWN, SDLK_w);
  Run(2);
  Key(SDL_KEYUP, SDLK_w);
  EXPECT_GT(Vec3::Distance(car->transform().position(), start), 2) << "W drives the car";
  // An exact comparison, made while the car still moves, as no frame has read the release of W
  // yet. It holds only if the rider is put on the seat after the car's last movement in a frame; a
  // rider placed a step late would be off by that step.
  EXPECT_EQ(player->transform().position(), car->PlayerPlacePivot->position())
      << "the rider sits on its seat";
  const Vec3 camera = engine::Camera::Main(world)->transform().position();
  EXPECT_LT(Vec3::Distance(camera, car->transform().position()), 12) << "the car camera follows it";

  Key(SDL_KEYDOWN, SDLK_f);
  Key(SDL_KEYUP, SDLK_f);
  Run(0.5);
  EXPECT_FALSE(player->isInCar);
  // A rooster left attached to the car would be carried along when it next moves.
  EXPECT_EQ(player->transform().parent(), nullptr);
  EXPECT_TRUE(cameras->fpsCamera->enabled());
  EXPECT_FALSE(hud::GameWindow::instance(world)->vehicleMode.has_value());
  EXPECT_TRUE(car->AreFreeForSitting());
}

TEST_F(GameInputTest, NumberKeysAndTheWheelChooseTheWeaponAndRReloads) {
  // The rooster template carries the weapon set.
  auto* manager = player->GetComponent<weapons::PlayerWeaponManager>();
  ASSERT_NE(manager, nullptr);
  Run(0.2);
  // The steps below go up to place 3, which takes four weapons.
  ASSERT_GE(manager->BoughtWeapons.size(), 4u);

  struct Step {
    SDL_Keycode key;  // 0: the wheel
    int wheel;        // notches towards the player
    int place;        // the weapon in hand afterwards
  };
  // Each step starts from the weapon the last one left: key 3 takes place 2, one notch towards the
  // player moves on to 3, two notches away go back to 1, and key 1 takes place 0.
  for (const Step& step : {Step{SDLK_3, 0, 2}, Step{0, 1, 3}, Step{0, -2, 1}, Step{SDLK_1, 0, 0}}) {
    if (step.key) {
      Key(SDL_KEYDOWN, step.key);
      Key(SDL_KEYUP, step.key);
    } else {
      for (int notch = 0; notch < std::abs(step.wheel); ++notch) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        // In SDL a positive y turns the wheel away from the user, so a notch towards the player is
        // -1.
        wheel.wheel.y = step.wheel > 0 ? -1 : 1;
        wheel.wheel.preciseY = static_cast<float>(wheel.wheel.y);
        SDL_PushEvent(&wheel);
        // Gives each notch frames of its own, so that two notches arrive as two separate changes.
        Run(0.1);
      }
    }
    Run(0.2);
    EXPECT_EQ(manager->CurrentWeaponIndex, step.place);
    EXPECT_EQ(manager->CurrentWeapon, manager->BoughtWeapons[static_cast<size_t>(step.place)]);
  }

  // With one round left, an empty magazine cannot be what starts the reload; the key has to.
  manager->CurrentWeapon->SetAmmo(1);
  Key(SDL_KEYDOWN, SDLK_r);
  Key(SDL_KEYUP, SDLK_r);
  Run(0.1);
  EXPECT_TRUE(manager->CurrentWeapon->isReloading);
}

TEST_F(GameInputTest, TheCrosshairRayPassesThroughOurOwnRooster) {
  const controls::FPSCamera* fps = controls::FPSCamera::instance(player->world());
  engine::Camera* view = engine::Camera::Main(player->world());
  ASSERT_NE(fps, nullptr);
  // The view from behind the rooster, down through its body onto the ground ahead of it.
  const Vec3 heading = Heading(Yaw());
  // The eye is 3 units behind the feet and 1.2 above them, the target 4 ahead. Where the line
  // passes the rooster, 3 of its 7 units along, it is still 1.2 * 4 / 7 = 0.69 above the feet, so
  // it goes through the body.
  const Vec3 eye = Feet() - heading * 3 + Vec3(0, 1.2f, 0);
  const Vec3 ground = Feet() + heading * 4;
  // No frame runs from here to the last check, since the active camera could then move the view
  // away from this pose.
  view->transform().SetPositionAndRotation(eye, engine::Quat::LookRotation(ground - eye));
  // A plain ray has to hit the rooster first; otherwise the aim could reach the ground without
  // having passed through anything.
  const auto first = player->world().Get<engine::Physics>().Raycast(eye, (ground - eye).Normalized());
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->collider->transform().IsChildOf(player->transform())) << "the rooster is in the way";

  // The point aimed at is the ground beyond it.
  const Vec3 aim = fps->GetCamLookBulletPoint();
  // The feet are about 3.2 from the eye and the ground point about 7.1. An aim stopped by the body
  // would fall short of the 5.2 asked for here.
  EXPECT_GT(Vec3::Distance(eye, aim), Vec3::Distance(eye, Feet()) + 2);
  EXPECT_LT(std::abs(aim.y - Feet().y), 0.3f);
}

// Killed by no one (damage of no one's, which the master client may deal): the view pulls back from
// the eyes and stays above the body, the death window names nobody, and Continue, once offered, brings
// the rooster back in first person.
TEST_F(GameInputTest, AfterADeathTheViewPullsBackAndContinueBringsTheRoosterBack) {
  engine::World& world = player->world();
  const controls::CameraSwitcher* cameras = controls::CameraSwitcher::instance(world);
  const hud::MyKillerWindow* window = world.FindObjectOfType<hud::MyKillerWindow>();
  ASSERT_NE(cameras, nullptr);
  ASSERT_NE(window, nullptr);
  // A reference to the live transform, which moves with the camera. The eyes and the expected
  // place behind them are therefore worked out as values before the rooster dies.
  const engine::Transform& view = engine::Camera::Main(world)->transform();
  const Vec3 eyes = view.position();
  const Vec3 back =
      eyes - view.forward() * controls::KillerCamera::PULL_BACK + Vec3(0, controls::KillerCamera::PULL_UP, 0);

  player->ApplyDamage(1000, 0);
  Run(1.5);
  EXPECT_FALSE(player->IsAlive());
  EXPECT_EQ(cameras->active(), cameras->killerCamera);
  EXPECT_LT(Vec3::Distance(view.position(), back), 0.05f);
  EXPECT_TRUE(window->showing());
  EXPECT_FALSE(window->killerName->gameObject().activeInHierarchy());
  EXPECT_FALSE(Captured()) << "the mouse is free for the window";

  engine::Ui& ui = world.Get<engine::Ui>();
  // Click returns false while the button cannot be used. The countdown is still running 1.5 s
  // after the damage and has to be over 2 s later.
  EXPECT_FALSE(ui.Click(window->continueBtn->gameObject())) << "not before the countdown ends";
  Run(2);
  EXPECT_TRUE(ui.Click(window->continueBtn->gameObject()));
  Run(1);
  EXPECT_TRUE(player->IsAlive());
  EXPECT_FALSE(window->showing());
  EXPECT_EQ(cameras->active(), cameras->fpsCamera);
  EXPECT_TRUE(Captured());
}

// The camera key switches to the third-person view: behind the rooster's shoulder, pulled in quickly in
// front of a wall that comes up behind it and let out slowly once the wall goes; the distance key
// brings it near.
TEST_F(GameInputTest, TheThirdPersonViewKeepsOutOfWalls) {
  engine::World& world = player->world();
  const controls::CameraSwitcher* cameras = controls::CameraSwitcher::instance(world);
  ASSERT_NE(cameras, nullptr);
  Key(SDL_KEYDOWN, SDLK_c);
  Key(SDL_KEYUP, SDLK_c);
  Run(0.5);
  ASSERT_EQ(cameras->active(), cameras->tpsCamera);
  const controls::TPSCamera& tps = *cameras->tpsCamera;
  // Read from the settings in use, so the bounds below follow if the distance is changed there.
  const float normal = tps.currentSettings.normalDistanceFromPivotToCamera;
  EXPECT_NEAR(tps.closestDistance(), normal, 0.01f);
  const engine::Transform& view = engine::Camera::Main(world)->transform();
  const Vec3 heading = Heading(Yaw());
  // The view's offset from the feet measured along the heading: negative is behind, and it must be
  // at least nine tenths of the normal distance.
  EXPECT_LT(Vec3::Dot(view.position() - Feet(), heading), -normal * 0.9f) << "behind the rooster";

  engine::GameObject& wall = world.CreateObject("Wall");
  // The wall stands 1.5 units behind the rooster. It is 4 high with its centre 2 above the feet,
  // so it reaches from the feet upwards and the view cannot look under it.
  wall.transform().SetPositionAndRotation(Feet() - heading * 1.5f + Vec3(0, 2, 0),
                                          engine::Quat::LookRotation(heading));
  wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(8, 4, 0.2f));
  // Brings the new collider to its place in the physics world before the camera's next check for
  // obstacles.
  world.Get<engine::Physics>().SyncTransforms();
  Run(0.2);
  // The wall is 0.2 thick, so more than 0.1 from its centre along the heading means that the view
  // is past the face towards the rooster.
  EXPECT_GT(Vec3::Dot(view.position() - wall.transform().position(), heading), 0.1f)
      << "in front of the wall";

  world.Destroy(wall);
  Run(0.1);
  // Checked after 0.1 s, while the view is still on its way out; 1.5 s later it must be back at
  // the normal distance.
  EXPECT_LT(tps.closestDistance(), normal * 0.9f) << "let out slowly";
  Run(1.5);
  EXPECT_NEAR(tps.closestDistance(), normal, 0.05f);

  Key(SDL_KEYDOWN, SDLK_v);
  Key(SDL_KEYUP, SDLK_v);
  Run(1.5);
  EXPECT_EQ(tps.currentSettings.mode, core::CamMode::TPSnear);
  // normal still holds the distance of the first mode, read before the switch, so this compares
  // the near view with the ordinary one.
  EXPECT_LT(tps.closestDistance(), normal * 0.6f);
}

// The same game with the on-screen touch controls, worked by the mouse as a finger.
class TouchInputTest : public GameInputTest {
 protected:
  app::WindowedOptions Options() const override {
    app::WindowedOptions options = GameInputTest::Options();
    options.touch = true;
    return options;
  }
};

TEST_F(TouchInputTest, TheJoystickLetGoOutsideItsAreaStopsTheRooster) {
  // With the touch controls the mouse acts as a finger and stays free.
  EXPECT_FALSE(Captured());
  Vec3 from = Feet();
  // Down in the joystick's area (the left of the screen), then up and to the right, out of it.
  MouseAt(200, 500);
  Button(SDL_MOUSEBUTTONDOWN, 200, 500);
  Run(0.1);
  MouseAt(700, 100);
  Run(0.5);
  EXPECT_GT(Flat(Feet() - from).Magnitude(), 1.0f) << "the held joystick walks";
  // From the press the pointer goes 500 pixels right and 400 up, a line about 640 long. Its
  // forward part is 400 / 640 = 0.62, hence a bound of 0.5 and not one close to 1.
  EXPECT_GT(Vec3::Dot(Flat(Feet() - from).Normalized(), Heading(Yaw())), 0.5f) << "forward and to the right";

  Button(SDL_MOUSEBUTTONUP, 700, 100);
  Run(0.2);
  // The release comes far outside the joystick's area and must still reach it, or the rooster
  // would walk on with no finger down.
  EXPECT_EQ(player->moveNormalDir, engine::Vec2(0, 0));
  from = Feet();
  Run(0.5);
  EXPECT_LT(Flat(Feet() - from).Magnitude(), 0.05f);
}

// The fire button fires as the weapon in hand says, and a drag that starts on it turns the view.
TEST_F(TouchInputTest, TheFireButtonFiresByTheWeaponsModeAndTurnsTheView) {
  auto* manager = player->GetComponent<weapons::PlayerWeaponManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->CurrentWeapon, nullptr);
  struct Case {
    core::ShootBtnMode mode;
    bool shootingWhileHeld;
    bool startedOnRelease;
  };
  // The mode is set on the weapon in hand, so one weapon serves both cases. Shooting on the press
  // must show while the button is held and start nothing on release; shooting on the release is
  // the reverse.
  for (const Case c : {Case{core::ShootBtnMode::ShootOnDown, true, false},
                       Case{core::ShootBtnMode::ShootOnUp, false, true}}) {
    manager->CurrentWeapon->shootBtnMode = c.mode;
    // Filled up for each case, so the shots of the first cannot leave the second without
    // ammunition.
    manager->CurrentWeapon->SetAmmo(manager->CurrentWeapon->MAX_AMMO);
    Run(1);
    const float turnedFrom = input->moveOffset.x;
    MouseAt(1145, 484);
    Button(SDL_MOUSEBUTTONDOWN, 1145, 484);
    Run(0.1);
    EXPECT_EQ(player->isNowShooting, c.shootingWhileHeld);
    MouseAt(1045, 484);
    Run(0.1);
    // Read just before the release, so a later time afterwards means that the release itself
    // started a shot.
    const float pressedAt = player->lastShootTime;
    Button(SDL_MOUSEBUTTONUP, 1045, 484);
    Run(0.1);
    EXPECT_FALSE(player->isNowShooting);
    EXPECT_EQ(player->lastShootTime > pressedAt, c.startedOnRelease);
    // The finger went 100 pixels left while on the button: -100 * 0.25 = -25 degrees, the same
    // rate as a drag on the look area.
    EXPECT_NEAR(input->moveOffset.x - turnedFrom, -100 * input->_inwWidthGrad, 0.01f);
  }
}

// The autoshoot switch hides the plain fire button while it is on and is kept in the profile.
TEST_F(TouchInputTest, TheAutoshootSwitchHidesTheFireButtonAndIsKept) {
  ASSERT_NE(input->autoshootToggle, nullptr);
  const data::StorageController* storage = data::StorageController::instance(player->world());
  ASSERT_NE(storage, nullptr);
  engine::Ui& ui = player->world().Get<engine::Ui>();
  // Each click flips the switch, so the order of the values counts on it being off at the start.
  // The loop ends with it off again.
  for (const bool on : {true, false}) {
    EXPECT_TRUE(ui.Click(input->autoshootToggle->gameObject()));
    Run(0.1);
    EXPECT_EQ(input->autoshootEnabled, on);
    EXPECT_EQ(storage->AutoshootEnabled(), on);
    EXPECT_EQ(input->shootNormalBtn->gameObject().activeSelf(), !on);
  }
}

// The camera buttons switch between first and third person, and the distance button works in the third.
TEST_F(TouchInputTest, TheCameraButtonsSwitchTheView) {
  const controls::CameraSwitcher* cameras = controls::CameraSwitcher::instance(player->world());
  ASSERT_NE(cameras, nullptr);
  engine::Ui& ui = player->world().Get<engine::Ui>();
  EXPECT_TRUE(ui.Click(input->cameraTypeBtn->gameObject()));
  Run(0.1);
  EXPECT_EQ(cameras->active(), cameras->tpsCamera);
  // Clicked while the third-person view is active, the one in which the distance button works.
  EXPECT_TRUE(ui.Click(input->cameraDistanceBtn->gameObject()));
  Run(0.1);
  EXPECT_EQ(cameras->tpsCamera->currentSettings.mode, core::CamMode::TPSnear);
  EXPECT_TRUE(ui.Click(input->cameraTypeBtn->gameObject()));
  Run(0.1);
  EXPECT_EQ(cameras->active(), cameras->fpsCamera);
}

TEST_F(TouchInputTest, TheBoardButtonSeatsTheRoosterAndTheCarPanelDrivesAndLeaves) {
  engine::World& world = player->world();
  const Vec3 beside = Feet() + player->transform().right() * 1.6f + Vec3(0, 0.1f, 0);
  engine::GameObject* spawned = world.Get<service::NetworkClient>().InstantiateSceneObject(
      "Vehicles/Car", beside, player->transform().rotation());
  ASSERT_NE(spawned, nullptr);
  auto* car = spawned->GetComponent<vehicles::CarController>();
  Run(0.5);
  ASSERT_TRUE(input->enterCarBtn->gameObject().activeInHierarchy()) << "a car is offered";
  engine::Ui& ui = world.Get<engine::Ui>();
  EXPECT_TRUE(ui.Click(input->enterCarBtn->gameObject()));
  Run(0.5);
  ASSERT_TRUE(player->isInCar);
  const auto* controls = vehicles::CarInputController::instance(world);
  ASSERT_NE(controls, nullptr);
  EXPECT_TRUE(controls->panel->activeInHierarchy());
  // activeSelf asks for the controls' own switch, so they must be turned off themselves and not
  // merely sit under a hidden parent.
  EXPECT_FALSE(input->touchControls->activeSelf()) << "the on-foot controls step aside";

  // The gas button, held at the bottom right corner.
  const Vec3 start = car->transform().position();
  MouseAt(1185, 635);
  Button(SDL_MOUSEBUTTONDOWN, 1185, 635);
  // No events arrive during these 2 s: the button has to keep the gas on by itself until the
  // release.
  Run(2);
  Button(SDL_MOUSEBUTTONUP, 1185, 635);
  Run(0.1);
  EXPECT_GT(Vec3::Distance(car->transform().position(), start), 2) << "held gas drives";
  // accel has to be exactly 0 soon after the release, even if the car is still rolling.
  EXPECT_FLOAT_EQ(car->accel, 0) << "let go";

  EXPECT_TRUE(ui.Click(controls->leaveBtn->gameObject()));
  Run(0.5);
  EXPECT_FALSE(player->isInCar);
  EXPECT_FALSE(controls->panel->activeInHierarchy());
  EXPECT_TRUE(input->touchControls->activeSelf());
}

// A second finger on the joystick's area while one holds it changes nothing, also when it lifts.
TEST_F(TouchInputTest, ASecondFingerOnTheJoystickIsIgnored) {
  // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
  // Going from 0.8 to 0.6 is therefore a push up, and x = 0.15 is 192 pixels from the left edge.
  const auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
  };
  finger(SDL_FINGERDOWN, 1, 0.15f, 0.8f);
  Run(0.1);
  finger(SDL_FINGERMOTION, 1, 0.15f, 0.6f);
  Run(0.2);
  // A straight push up by a fifth of the window's height already gives the full deflection, so the
  // result can be compared exactly.
  ASSERT_EQ(player->moveNormalDir, engine::Vec2(0, 1)) << "the first finger pushes forward";
  finger(SDL_FINGERDOWN, 2, 0.3f, 0.9f);
  Run(0.1);
  // Moves sideways, so a joystick that followed this finger would show it in x.
  finger(SDL_FINGERMOTION, 2, 0.35f, 0.9f);
  Run(0.1);
  EXPECT_EQ(player->moveNormalDir, engine::Vec2(0, 1));
  // Lifting the second finger must not count as letting go; the rooster stops when finger 1 lifts.
  finger(SDL_FINGERUP, 2, 0.35f, 0.9f);
  Run(0.1);
  EXPECT_EQ(player->moveNormalDir, engine::Vec2(0, 1));
  finger(SDL_FINGERUP, 1, 0.15f, 0.6f);
  Run(0.1);
  EXPECT_EQ(player->moveNormalDir, engine::Vec2(0, 0));
}

// A drag of 200 pixels across the look area and 200 pixels of mouse movement on the desktop.
class LookTest : public GameInputTest, public testing::WithParamInterface<bool> {
 protected:
  app::WindowedOptions Options() const override {
    app::WindowedOptions options = GameInputTest::Options();
    options.touch = GetParam();
    return options;
  }
};

TEST_P(LookTest, TheLookDragAndTheMouseTurnTheViewAlike) {
  const float yaw = Yaw();
  // The parameter picks the way of turning: true drags a finger from x = 900 to 1100, false moves
  // the captured mouse by the same 200 pixels.
  if (GetParam()) {
    MouseAt(900, 300);
    Button(SDL_MOUSEBUTTONDOWN, 900, 300);
    Run(0.1);
    MouseAt(1100, 300);
    Run(0.1);
    Button(SDL_MOUSEBUTTONUP, 1100, 300);
  } else {
    MouseMove(200, 0);
  }
  Run(0.5);
  const float turn = 200 * input->_inwWidthGrad;
  // 200 * 320 / 1280 = 50 degrees. Checking the number itself keeps the comparison below from
  // passing with a wrong factor on both sides.
  EXPECT_NEAR(turn, 50, 0.01f) << "320 degrees across the 1280 pixels of the window";
  EXPECT_NEAR(input->moveOffset.x, turn, 0.01f);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw, Yaw()), turn, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(TouchAndDesktop, LookTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Touch" : "Desktop";
                         });

// The zoom key (the right button) narrows a sniper weapon's view and its look sensitivity and shows the
// sniper's aim; another weapon in hand leaves the zoom, and without a zoom the key does nothing.
TEST_F(GameInputTest, TheZoomKeyZoomsOnlyWithASniperWeapon) {
  auto* manager = player->GetComponent<weapons::PlayerWeaponManager>();
  ASSERT_NE(manager, nullptr);
  const auto& weapons = manager->BoughtWeapons;
  const auto sniper = std::find_if(weapons.begin(), weapons.end(),
                                   [](const weapons::BaseWeaponScript* w) { return w->hasSniperMode; });
  ASSERT_NE(sniper, weapons.end());
  const int sniperPlace = static_cast<int>(sniper - weapons.begin());
  // Place 0, or 1 when the sniper weapon is at 0. The steps below expect this weapon to have no
  // zoom.
  const int otherPlace = sniperPlace == 0 ? 1 : 0;
  const engine::Camera* view = engine::Camera::Main(player->world());
  const hud::GameWindow* window = hud::GameWindow::instance(player->world());
  ASSERT_NE(window->sniperAimPanel, nullptr);
  // Press and release together make one use of the key, which switches the zoom on or off.
  const auto zoom = [] {
    Button(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_BUTTON_RIGHT);
    Button(SDL_MOUSEBUTTONUP, 640, 360, SDL_BUTTON_RIGHT);
  };
  struct Step {
    int place;  // the weapon in hand
    bool pressZoom;
    bool zoomed;
  };
  // In order: the key does nothing with the other weapon, zooms in with the sniper weapon, zooms
  // out, zooms in again, and changing weapons then leaves the zoom without the key.
  for (const Step step :
       {Step{otherPlace, true, false}, Step{sniperPlace, true, true}, Step{sniperPlace, true, false},
        Step{sniperPlace, true, true}, Step{otherPlace, false, false}}) {
    // The third and fourth steps select the weapon already in hand. That must not end the zoom, or
    // the press in the third step would zoom in instead of out.
    manager->SelectWeapon(step.place);
    Run(0.2);
    if (step.pressZoom) zoom();
    Run(0.2);
    EXPECT_EQ(view->fieldOfView, step.zoomed ? 18 : 65) << step.place;
    // Zoomed, the window's width turns the view by 50 degrees instead of 320, so a pixel is worth
    // 50 / 1280 = 0.039 degrees instead of 0.25.
    EXPECT_NEAR(input->_inwWidthGrad, (step.zoomed ? 50.0f : 320.0f) / 1280, 1e-6f);
    EXPECT_EQ(window->sniperAimPanel->activeSelf(), step.zoomed);
  }
}

// The same game with walking forward and jumping moved to other letters by the settings.
class ReboundKeysTest : public GameInputTest {
 protected:
  app::WindowedOptions Options() const override {
    app::WindowedOptions options = GameInputTest::Options();
    options.settings["keys.forward"] = "I";
    options.settings["keys.jump"] = "J";
    return options;
  }
};

TEST_F(ReboundKeysTest, TheKeysAreTheSettingsOnes) {
  const float yaw = Yaw();
  Vec3 from = Feet();
  Key(SDL_KEYDOWN, SDLK_w);
  Run(0.3);
  Key(SDL_KEYUP, SDLK_w);
  EXPECT_LT(Flat(Feet() - from).Magnitude(), 0.05f) << "W walks no more";
  Key(SDL_KEYDOWN, SDLK_i);
  Run(0.5);
  Key(SDL_KEYUP, SDLK_i);
  Run(0.1);
  // The walk is not normalized here, so the product is the distance covered along the heading.
  EXPECT_GT(Vec3::Dot(Flat(Feet() - from), Heading(yaw)), 1.0f);
  Key(SDL_KEYDOWN, SDLK_UP);
  from = Feet();
  // The press above was queued before from was read, but no frame has run since, so the distance
  // starts from rest.
  Run(0.3);
  Key(SDL_KEYUP, SDLK_UP);
  EXPECT_GT(Vec3::Dot(Flat(Feet() - from), Heading(yaw)), 0.5f) << "the arrows walk too";

  Run(0.5);
  // Read after half a second without keys, so the jump is measured from where the rooster stands.
  const float ground = Feet().y;
  Key(SDL_KEYDOWN, SDLK_j);
  Key(SDL_KEYUP, SDLK_j);
  Run(0.2);
  EXPECT_GT(Feet().y, ground + 0.5f);
}

}  // namespace
