// Frame cost of a match as the window shows it, at 1280x720 off screen on two software-rendering
// threads: the BrindlePvP1 map with its match screen (the whole HUD), and 8 or 16 roosters of the
// real templates (tinted by team) walking in circles in front of our rooster, seen by the
// third-person camera, with the light's shadows and, for 16, without them (a weak device). The whole
// frame in the game's order: events, the world step (physics, characters, animation) while the
// rasteriser finishes the frame drawn before, waiting for it, its swap, then the shadow map, the
// scene and the widgets of this one.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "app/TeamTint.h"
#include "character/CharacterMotor.h"
#include "controls/TPSCamera.h"
#include "core/CameraMode.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/templates/Templates.h"
#include "hud/GameWindow.h"
#include "match/GameController.h"
#include "render/FrameDriver.h"
#include "render/Screenshot.h"
#include "render/Window.h"

namespace {

using character::CharacterMotor;
using engine::Quat;
using engine::Vec3;

constexpr std::array<const char*, 4> TEMPLATES = {"Characters/Rooster", "Characters/RoosterWhite",
                                                  "Characters/RoosterBlack", "Characters/RoosterGolden"};
// Degrees a second each walking rooster turns: circles of about five units.
constexpr float TURN_RATE = 60;

void BM_MatchFrame(benchmark::State& state) {
  render::WindowSettings settings;
  settings.vsync = false;
  std::string error;
  std::unique_ptr<render::Window> window = render::Window::Open(settings, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  app::GameWorldConfig config;
  config.logLevel = engine::LogLevel::Warning;
  std::unique_ptr<engine::World> world = app::CreateGameWorld(config);
  world->Step(1.0 / 60);  // the menu's catalogue stays for the match
  if (!world->LoadScene("BrindlePvP1")) {
    state.SkipWithError("no BrindlePvP1 scene");
    return;
  }
  const app::TeamTint tint(*world);
  std::unique_ptr<render::FrameDriver> driver = render::FrameDriver::Create(*window, *world, error);
  if (!driver) {
    state.SkipWithError(error.c_str());
    return;
  }
  driver->scene().shadows = state.range(1) != 0;
  // The team is chosen and our rooster is there: the match screen shows.
  if (hud::GameWindow* gameWindow = hud::GameWindow::instance(*world)) {
    gameWindow->HideTeamJoiningPanel();
    gameWindow->HideConnectionPanel();
  }

  // Ours at the west end looking east; the others in a grid in front of it, both teams.
  const int count = static_cast<int>(state.range(0));
  std::vector<CharacterMotor*> roosters;
  for (int i = 0; i < count; ++i) {
    const Vec3 feet = i == 0 ? Vec3(-32, 0.05f, 0)
                             : Vec3(-24.0f + 3.0f * static_cast<float>(i % 4), 0.05f,
                                    -6.0f + 4.0f * static_cast<float>(i / 4));
    engine::GameObject* spawned =
        engine::Templates::Spawn(*world, TEMPLATES[static_cast<size_t>(i) % 4], feet,
                                 Quat::Euler(0, 90.0f * static_cast<float>(i), 0));
    if (!spawned) {
      state.SkipWithError("no rooster templates");
      return;
    }
    CharacterMotor* motor = spawned->GetComponent<CharacterMotor>();
    motor->myTeam = i % 2 ? core::TeamID::TeamB : core::TeamID::TeamA;
    roosters.push_back(motor);
  }
  match::GameController* controller = match::GameController::instance(*world);
  if (!controller) {
    state.SkipWithError("no match controller in the scene");
    return;
  }
  controller->OurPlayer = roosters[0];
  roosters[0]->transform().SetRotation(Quat::Euler(0, 90, 0));
  world->CreateObject("Player").AddComponent<controls::TPSCamera>();
  for (int i = 0; i < 30; ++i) world->Step(1.0 / 60);  // awake, announced and on the ground

  float heading = 0;
  driver->Draw();
  for (auto _ : state) {
    heading += TURN_RATE / 60;
    for (size_t i = 1; i < roosters.size(); ++i) {
      CharacterMotor& motor = *roosters[i];
      const Quat facing = Quat::Euler(0, heading + 90.0f * static_cast<float>(i), 0);
      motor.moveNormalDir = engine::Vec2(0, 1);
      motor.SetTargetAndLookPoint(motor.transform().position() + facing * Vec3(0, 1.5f, 10),
                                  core::CamMode::TPSnormal);
    }
    driver->Update(1.0 / 60);
    // One pixel read back waits for the rasteriser to finish the frame drawn before.
    benchmark::DoNotOptimize(render::Screenshot::Capture(1, 1));
    driver->Present();
    driver->Draw();
  }
  const render::SceneRenderer::Stats& stats = driver->scene().stats();
  state.counters["shapes_drawn"] = stats.drawn;
  state.counters["shapes_culled"] = stats.culled;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_casters"] = stats.shadowCasters;
  state.counters["shadowed"] = stats.shadowed;
  state.counters["split"] = stats.split;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFrame)
    ->ArgNames({"roosters", "shadows"})
    ->Args({8, 1})
    ->Args({16, 1})
    ->Args({16, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Keep freed heap memory: the software rasteriser's per-frame allocations would otherwise go
  // back to the kernel and fault in again every frame.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
