// The HUD's share of a 60 Hz frame: the BrindlePvP1 match screen with 16 roosters in view of the
// camera, each with its plate showing, our health and fuel bars, and a damage number of one of our
// hits every few frames (so several are rising at once). One iteration is the HUD's work of a frame:
// its late passes (plates placed over their characters, numbers, bars, markers), its
// tweens, and the layout of the match screen's widgets the window draws from.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/GameWorld.h"
#include "character/CharacterMotor.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/templates/Templates.h"
#include "engine/templates/Tweens.h"
#include "engine/ui/Ui.h"
#include "hud/GameWindow.h"
#include "hud/HUDManager.h"
#include "match/GameController.h"

namespace {

using character::CharacterMotor;
using engine::Vec3;

constexpr double FRAME = 1.0 / 60;
constexpr int ON_SCREEN = 16;
// A hit of ours lands every this many frames.
constexpr int HIT_EVERY = 4;

void BM_HudFrame(benchmark::State& state) {
  app::GameWorldConfig config;
  config.logLevel = engine::LogLevel::Warning;
  std::unique_ptr<engine::World> world = app::CreateGameWorld(config);
  world->Step(FRAME);  // the menu's catalogue stays for the match
  if (!world->LoadScene("BrindlePvP1")) {
    state.SkipWithError("no BrindlePvP1 scene");
    return;
  }
  world->Step(FRAME);
  hud::GameWindow* gameWindow = hud::GameWindow::instance(*world);
  match::GameController* controller = match::GameController::instance(*world);
  const engine::Camera* camera = engine::Camera::Main(*world);
  if (!gameWindow || !controller || !camera) {
    state.SkipWithError("no match screen in the scene");
    return;
  }
  gameWindow->HideTeamJoiningPanel();
  gameWindow->HideConnectionPanel();

  // Ours behind the camera, the others in a row across the middle of the view.
  const engine::Transform& view = camera->transform();
  std::vector<CharacterMotor*> roosters;
  for (int i = 0; i <= ON_SCREEN; ++i) {
    const Vec3 feet = i == 0 ? view.position() - view.forward() * 5
                             : view.position() + view.forward() * 60 +
                                   view.right() * (3.0f * static_cast<float>(i - ON_SCREEN / 2));
    engine::GameObject* spawned =
        engine::Templates::Spawn(*world, "Characters/Rooster", feet, engine::Quat::Identity());
    if (!spawned) {
      state.SkipWithError("no rooster template");
      return;
    }
    roosters.push_back(spawned->GetComponent<CharacterMotor>());
  }
  controller->OurPlayer = roosters[0];
  for (int i = 0; i < 10; ++i) world->Step(FRAME);  // awake and announced: every rooster has its plate
  hud::HUDManager* manager = hud::HUDManager::instance(*world);
  if (!manager || manager->huds.size() != ON_SCREEN) {
    state.SkipWithError("the HUD did not make a plate for every rooster");
    return;
  }
  // Nothing moves from here on: every rooster stays in our sight.
  for (CharacterMotor* rooster : roosters)
    rooster->lastAtGunPointTime = static_cast<float>(world->time().time);
  std::vector<engine::Component*> hud =
      world->Find("MatchSystems/GameWindow/MainUI/HUD")->GetComponentsInChildren<engine::Component>();
  auto& tweens = world->Get<engine::Tweens>();
  const engine::Ui& ui = world->Get<engine::Ui>();

  int frame = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (frame++ % HIT_EVERY == 0) {
      const CharacterMotor& hit = *roosters[1 + static_cast<size_t>(frame) % ON_SCREEN];
      manager->ShowTextDamage(12.5f, hit.hudPivot->position());
    }
    for (engine::Component* component : hud) component->LateUpdate();
    manager->PlaceAfterFrame();
    tweens.AfterUpdate();
    benchmark::DoNotOptimize(ui.Layout(ui.screenSize()));
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  state.counters["plates"] = static_cast<double>(manager->huds.size());
  // The HUD's work per frame in percent of the frame's 1/60 s.
  state.counters["percentOf60HzFrame"] =
      100 * spent.count() / static_cast<double>(state.iterations()) / FRAME;
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
