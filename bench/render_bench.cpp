// Frame cost of the desktop face at 1280x720 off screen on two software-rendering threads: a map of
// about 300 boxes and 8 or 16 roosters of ten shapes each, with the light's shadows and, for 16,
// without them, a small HUD, through the whole frame (events, world step, shadow map, scene,
// widgets, swap).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "render/FrameDriver.h"
#include "render/Screenshot.h"
#include "render/Window.h"

namespace {

using namespace engine;
using Shape = ShapeRenderer::Shape;

// Builds a synthetic scene and times whole frames of it. The Build functions fill a World through
// AddShape; BuildRooster also returns its root transform, which BM_Frame keeps and moves on each
// iteration. Each run opens its own window, world and driver, reads two arguments (rooster count,
// shadows on or off) and publishes the drawing statistics as counters. main prepares the allocator
// and the environment first, because both must be in place before a window opens.
void AddShape(World& world, Transform* parent, Shape shape, const Vec3& position, const Vec3& size,
              const Color& color) {
  GameObject& object = world.CreateObject("Shape", parent);
  object.transform().SetLocalPosition(position);
  ShapeRenderer& renderer = object.AddComponent<ShapeRenderer>();
  renderer.shape = shape;
  renderer.size = size;
  renderer.color = color;
}

// A floor, an outer wall and a grid of crates, pillars and ramps: 300 shapes.
void BuildMap(World& world) {
  AddShape(world, nullptr, Shape::Box, Vec3(0, -0.5f, 0), Vec3(120, 1, 120), Color(0.45f, 0.6f, 0.35f));
  int count = 1;
  // Each pass lays one segment on all four sides. With 40 values of i the walls add 160 shapes, so
  // count leaves the loop at 161, floor included. Adding 2 per side must match the two shapes
  // placed there.
  for (int i = -20; i < 20 && count < 300; ++i) {
    for (float side : {-60.0f, 60.0f}) {
      AddShape(world, nullptr, Shape::Box, Vec3(i * 3.0f, 1.5f, side), Vec3(3, 3, 1), Color::Gray());
      AddShape(world, nullptr, Shape::Box, Vec3(side, 1.5f, i * 3.0f), Vec3(1, 3, 3), Color::Gray());
      count += 2;
    }
  }
  // The grid takes what is left of the 300: 139 of its 225 cells. It fills x = -7 to 1 completely
  // (135 cells) and stops in x = 2 after z = -4, since both loops test count.
  for (int x = -7; x <= 7 && count < 300; ++x) {
    for (int z = -7; z <= 7 && count < 300; ++z, ++count) {
      const Vec3 position(x * 7.0f + 2, 0, z * 7.0f + 2);
      // Comparing the remainder with zero also works for negative sums: x = -7, z = -3 gives -10
      // and a ramp, while z = -4 gives -11 and a box.
      const Shape shape = (x + z) % 5 == 0 ? Shape::Ramp : Shape::Box;
      const float height = 1.0f + static_cast<float>((x * 3 + z * 7 + 21) % 4);
      AddShape(world, nullptr, shape, position + Vec3(0, height / 2, 0), Vec3(2, height, 2),
               Color(0.7f, 0.55f, 0.35f));
    }
  }
}

// Body, head, comb, beak, two eyes, two legs, a hat and a gun.
Transform& BuildRooster(World& world, const Color& team) {
  // All ten parts hang from this root with local positions, so the caller moves the whole bird
  // through it.
  Transform& root = world.CreateObject("Rooster").transform();
  AddShape(world, &root, Shape::Sphere, Vec3(0, 0.9f, 0), Vec3(0.9f, 0.8f, 1.1f), team);
  AddShape(world, &root, Shape::Sphere, Vec3(0, 1.55f, 0.3f), Vec3(0.5f, 0.5f, 0.5f), team);
  AddShape(world, &root, Shape::Box, Vec3(0, 1.85f, 0.3f), Vec3(0.08f, 0.2f, 0.35f), Color::Red());
  AddShape(world, &root, Shape::Ramp, Vec3(0, 1.5f, 0.62f), Vec3(0.15f, 0.1f, 0.2f), Color::Yellow());
  AddShape(world, &root, Shape::Sphere, Vec3(0.14f, 1.62f, 0.5f), Vec3(0.1f, 0.1f, 0.1f), Color::White());
  AddShape(world, &root, Shape::Sphere, Vec3(-0.14f, 1.62f, 0.5f), Vec3(0.1f, 0.1f, 0.1f), Color::White());
  AddShape(world, &root, Shape::Cylinder, Vec3(0.2f, 0.25f, 0), Vec3(0.1f, 0.5f, 0.1f), Color(1, 0.6f, 0));
  AddShape(world, &root, Shape::Cylinder, Vec3(-0.2f, 0.25f, 0), Vec3(0.1f, 0.5f, 0.1f), Color(1, 0.6f, 0));
  AddShape(world, &root, Shape::Cylinder, Vec3(0, 1.85f, 0.1f), Vec3(0.4f, 0.2f, 0.4f), Color::Black());
  AddShape(world, &root, Shape::Box, Vec3(0.45f, 0.95f, 0.4f), Vec3(0.12f, 0.15f, 0.7f),
           Color(0.2f, 0.2f, 0.2f));
  return root;
}

void BuildHud(World& world) {
  Widget& bar = world.CreateObject("Health").AddComponent<Widget>();
  bar.Place({0, 0}, {0, 0}, {20, 20}, {300, 30});
  bar.gameObject().AddComponent<Panel>().color = Color(0, 0, 0, 0.5f);
  Widget& fill = world.CreateObject("Fill", &bar.transform()).AddComponent<Widget>();
  Image& image = fill.gameObject().AddComponent<Image>();
  image.color = Color::Green();
  image.SetFillAmount(0.7f);
  Widget& score = world.CreateObject("Score").AddComponent<Widget>();
  score.Place({0.5f, 1}, {0.5f, 1}, {0, -10}, {400, 40});
  Text& text = score.gameObject().AddComponent<Text>();
  text.text = "<color=#FF4040>RED 12</color>  -  <color=#4080FF>BLUE 9</color>";
  text.fontSize = 28;
  text.alignment = TextAlignment::Center;
  for (int i = 0; i < 6; ++i) {
    Widget& slot = world.CreateObject("Slot").AddComponent<Widget>();
    slot.Place({1, 0}, {1, 0}, {-20.0f - i * 70.0f, 20}, {60, 60});
    slot.gameObject().AddComponent<Panel>().color = Color(1, 1, 1, 0.25f);
  }
}

void BM_Frame(benchmark::State& state) {
  render::WindowSettings settings;
  // With vsync on, Present could wait for the display's refresh, and that wait would be measured
  // as frame cost.
  settings.vsync = false;
  std::string error;
  std::unique_ptr<render::Window> window = render::Window::Open(settings, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Declared after the window and before the driver, so on return the driver is destroyed first,
  // while the world and window it was created from still exist.
  World world;
  std::unique_ptr<render::FrameDriver> driver = render::FrameDriver::Create(*window, world, error);
  if (!driver) {
    state.SkipWithError(error.c_str());
    return;
  }
  driver->scene().shadows = state.range(1) != 0;
  Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
  camera.transform().SetPosition(Vec3(0, 7, -16));
  camera.transform().LookAt(Vec3(0, 1, 0));
  BuildMap(world);
  BuildHud(world);
  const int roosters = static_cast<int>(state.range(0));
  std::vector<Transform*> roots;
  for (int i = 0; i < roosters; ++i) {
    roots.push_back(&BuildRooster(world, i % 2 ? Color(0.2f, 0.4f, 1) : Color(1, 0.25f, 0.2f)));
  }

  float turn = 0;
  for (auto _ : state) {
    // Everyone walks round a ring in front of the camera.
    turn += 0.5f;
    for (int i = 0; i < roosters; ++i) {
      // Spreads the roosters evenly: 8 stand 45 degrees apart, 16 stand 22.5 apart. As turn grows
      // by 0.5 a frame, a lap takes 720 frames.
      const float angle = turn + 360.0f * static_cast<float>(i) / static_cast<float>(roosters);
      const Quat facing = Quat::Euler(0, angle, 0);
      // Rotating (0, 0, 7) puts the rooster on a ring of radius 7 round the origin; the extra 90
      // degrees turn it from facing outwards to facing along the ring.
      roots[i]->SetPositionAndRotation(facing * Vec3(0, 0, 7), facing * Quat::Euler(0, 90, 0));
    }
    driver->Update(1.0 / 60);
    driver->Draw();
    // One pixel read back waits for the rasteriser to finish the frame.
    benchmark::DoNotOptimize(render::Screenshot::Capture(1, 1));
    driver->Present();
  }
  const render::SceneRenderer::Stats& stats = driver->scene().stats();
  state.counters["shapes_drawn"] = stats.drawn;
  state.counters["shapes_culled"] = stats.culled;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_casters"] = stats.shadowCasters;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time counts because the rasteriser's threads do work that the main thread's CPU time leaves
// out. The two runs with 16 roosters differ only in shadows, so comparing them gives the shadows'
// cost.
BENCHMARK(BM_Frame)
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
  // The final 0 keeps a value already present in the environment, so the caller can override
  // either variable. Both must be set before SDL and the renderer start and read them.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
