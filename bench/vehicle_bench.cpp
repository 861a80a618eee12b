// Vehicle costs: one client frame with 8 cars driven on that client and 8 cars of another client
// following their pose streams (SmoothMove, the CarCloneAssist wheels); and how fast rooster-sim's
// in-process match runs on RaceTrack1 with the map's vehicles and without them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "app/GameWorld.h"
#include "app/MatchSimulation.h"
#include "app/SimOptions.h"
#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "data/DataModel.h"
#include "data/MapID.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/templates/ComponentRegistry.h"
#include "service/LoopbackNetwork.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "vehicles/CarController.h"
#include "weapons/WeaponsPoolManager.h"

namespace {

using engine::Vec3;

constexpr double FRAME = 1.0 / 60;
constexpr int CARS_EACH = 8;

// A relay and two client worlds in one room on a wide floor, each client driving CARS_EACH cars with
// its own roosters at the wheel.
class CarRoom {
 public:
  CarRoom() : network_(7) {
    for (int i = 0; i < 2; ++i) {
      engine::WorldConfig config;
      config.name = "client" + std::to_string(i);
      config.seed = static_cast<uint64_t>(i + 1);
      config.settings["content.dir"] = app::DefaultContentDir();
      auto world = std::make_unique<engine::World>(std::move(config));
      world->logger().SetSink(nullptr);
      world->Get<service::NetworkClient>();
      app::RegisterGameComponents(world->Get<engine::ComponentRegistry>());
      world->Get<engine::AnimatorSystem>();
      {
        engine::World::SpawnBatch batch(*world);
        world->CreateObject("StorageController").AddComponent<data::StorageController>();
        world->CreateObject("DataModel").AddComponent<data::DataModel>();
        world->CreateObject("WeaponsPoolManager").AddComponent<weapons::WeaponsPoolManager>();
      }
      engine::GameObject& floor = world->CreateObject("Floor");
      floor.transform().SetPosition(Vec3(0, -0.5f, 0));
      floor.AddComponent<engine::BoxCollider>().SetSize(Vec3(600, 1, 600));
      links_.push_back(&network_.AddClient());
      worlds_.push_back(std::move(world));
    }
    for (int i = 0; i < 2; ++i) {
      Client(i).Connect(*links_[static_cast<size_t>(i)], service::RelaySettings{}.appVersion,
                        "Driver" + std::to_string(i));
      RunUntil([&] { return Client(i).IsConnected(); });
    }
    Client(0).CreateRoom("Track", {});
    RunUntil([&] { return Client(0).InRoom(); });
    Client(1).JoinRoom("Track");
    RunUntil([&] { return Client(1).InRoom(); });
    for (int i = 0; i < 2; ++i) {
      for (int k = 0; k < CARS_EACH; ++k)
        Board(i, Vec3(24.0f * static_cast<float>(k) - 84, 0.1f, 60.0f * static_cast<float>(i) - 30));
    }
    RunUntil([&] { return Seated() == 2 * CARS_EACH; });
  }

  service::NetworkClient& Client(int i) {
    return worlds_[static_cast<size_t>(i)]->Get<service::NetworkClient>();
  }
  engine::World& World(int i) { return *worlds_[static_cast<size_t>(i)]; }

  void Step() {
    now_ += FRAME;
    network_.Advance(now_);
    for (auto& world : worlds_) world->Step(FRAME);
  }
  // One frame in two parts: the relay and client 1, then client 0 alone.
  void StepOthers() {
    now_ += FRAME;
    network_.Advance(now_);
    worlds_[1]->Step(FRAME);
  }
  void StepMeasured() { worlds_[0]->Step(FRAME); }

  void RunUntil(const std::function<bool()>& done, double maxSeconds = 10) {
    for (double end = now_ + maxSeconds; !done() && now_ < end;) Step();
  }
  void RunFor(double seconds) {
    for (double end = now_ + seconds; now_ < end;) Step();
  }

  // Every car's rider holds the throttle and turns a little, so that each drives in a wide circle.
  void Drive() {
    for (int i = 0; i < 2; ++i) {
      for (vehicles::CarController* car : World(i).FindObjectsOfType<vehicles::CarController>()) {
        if (!car->myDriver || !car->myDriver->IsMine()) continue;
        car->accel = 1;
        car->steer = 0.25f;
      }
    }
  }

  // Units a second, of the cars driven on client i.
  double MeanDrivenSpeed(int i) {
    double sum = 0;
    int count = 0;
    for (const vehicles::CarController* car : World(i).FindObjectsOfType<vehicles::CarController>()) {
      if (!car->IsAuthority()) continue;
      sum += std::sqrt(car->CurrentSpeedSqr());
      ++count;
    }
    return count > 0 ? sum / count : 0;
  }

  // Driven here, and copies of the other client's.
  int Driven(int i) { return Count(i, true); }
  int Smoothed(int i) { return Count(i, false); }

 private:
  void Board(int i, const Vec3& at) {
    engine::GameObject* car = Client(i).Instantiate("Vehicles/Car", at, engine::Quat::Identity());
    engine::GameObject* rooster =
        Client(i).Instantiate("Rooster", at + Vec3(1.6f, 0, 0), engine::Quat::Identity(), 0, {0, 0, 0, 0, 0});
    RunFor(0.2);
    car->GetComponent<vehicles::CarController>()->AskSeat(
        *rooster->GetComponent<character::CharacterMotor>());
  }

  int Seated() {
    int seated = 0;
    for (int i = 0; i < 2; ++i) {
      for (const vehicles::CarController* car : World(i).FindObjectsOfType<vehicles::CarController>()) {
        if (car->myDriver && car->myDriver->IsMine() && car->IsMine()) ++seated;
      }
    }
    return seated;
  }

  int Count(int i, bool driven) {
    int count = 0;
    for (const vehicles::CarController* car : World(i).FindObjectsOfType<vehicles::CarController>()) {
      if (car->IsAuthority() == driven && car->isBusyByPlayer) ++count;
    }
    return count;
  }

  service::LoopbackNetwork network_;
  std::vector<service::LoopbackClient*> links_;
  std::vector<std::unique_ptr<engine::World>> worlds_;
  double now_ = 0;
};

// One frame of client 0: its 8 cars on the wheel physics and the pose stream out, the other client's
// 8 cars smoothed from theirs.
void BM_ClientFrameWithEightCarsDrivenAndEightSmoothed(benchmark::State& state) {
  CarRoom room;
  room.Drive();
  room.RunFor(2);
  state.counters["driven"] = room.Driven(0);
  state.counters["drivenSpeed"] = room.MeanDrivenSpeed(0);
  state.counters["smoothed"] = room.Smoothed(0);
  for (auto _ : state) {
    state.PauseTiming();
    room.Drive();
    room.StepOthers();
    state.ResumeTiming();
    room.StepMeasured();
  }
}
BENCHMARK(BM_ClientFrameWithEightCarsDrivenAndEightSmoothed)->Unit(benchmark::kMillisecond);

// A whole rooster-sim run of 60 simulated seconds on RaceTrack1: "speed" is simulated seconds per wall
// second, with the map's 3 cars and 3 motorbikes (argument 1) and without them (0).
void BM_RaceTrackSimulationSpeed(benchmark::State& state) {
  double speed = 0;
  for (auto _ : state) {
    app::SimOptions options;
    options.mode = core::GameMode::PvP;
    options.map = data::MapID::RaceTrack1;
    options.players = 8;
    options.seconds = 60;
    options.noVehicles = state.range(0) == 0;
    app::MatchSimulation simulation(options);
    speed = simulation.Run().speed;
  }
  state.counters["speed"] = speed;
}
BENCHMARK(BM_RaceTrackSimulationSpeed)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
