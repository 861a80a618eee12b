#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "service/client/NetViewComponent.h"
#include "support/Simulation.h"

namespace service {

// What the probes of one world saw, in order: "spawn 1001" when a probe's object is built, and
// "1001 Note first@2" for each call it ran (view, method, text, sender).
struct ProbeLog : engine::WorldService {
  explicit ProbeLog(engine::World&) {}
  std::vector<std::string> lines;
};

// Sits beside a NetView and records what reaches it: "Note" and "Pair" calls as text with their
// sender, and the streamed value read by everyone but the owner, who writes it.
class Probe : public engine::Component {
 public:
  std::vector<std::string> heard;
  float value = 0;
  // Every value read from the stream, in order.
  std::vector<float> read;

  NetViewComponent& View() const { return *GetComponent<NetViewComponent>(); }

  void Awake() override {
    NetViewComponent& view = View();
    Record("spawn " + std::to_string(view.ViewId()));
    view.On<std::string>("Note", core::RpcFrom::Anybody,
                         std::function<void(std::string)>([this](std::string text) {
                           heard.push_back(text + "@" + std::to_string(View().CallInfo().senderActor));
                           Record(std::to_string(View().ViewId()) + " Note " + heard.back());
                         }));
    view.On<int32_t, float>("Pair", core::RpcFrom::Anybody,
                            std::function<void(int32_t, float)>([this](int32_t n, float f) {
                              heard.push_back("Pair " + std::to_string(n) + " " + std::to_string(f));
                            }));
    view.SetStreamHandlers([this](core::StreamWriter& out) { out.Write(value); },
                           [this](core::StreamReader& in) {
                             if (in.Read(value)) read.push_back(value);
                           });
  }

 private:
  void Record(std::string line) { world().Get<ProbeLog>().lines.push_back(std::move(line)); }
};

inline const std::vector<std::string>& LogOf(sim::Simulation& sim, size_t i) {
  return sim.World(i).Get<ProbeLog>().lines;
}

// Whether client i's world logged a line containing `text`.
inline bool Logged(sim::Simulation& sim, size_t i, std::string_view text) {
  const auto& lines = sim.World(i).logger().Lines();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const engine::LogLine& line) { return line.text.find(text) != std::string::npos; });
}

// Options for a room whose worlds know the Probe and read the templates and scenes beside this file
// ("Ball", with its own NetView; "Crate", without; the scene "Yard" with a placed view 1).
// The templates and scenes beside this file.
inline std::string TestContentDir() {
  return std::string(ROOSTER_TESTS_DIR) + "/service/client/content";
}

// The links pay 30 to 40 ms each way unless told otherwise.
inline sim::SimulationOptions RoomOptionsFor(size_t clients,
                                             LinkConditions link = {.latency = 0.03, .jitter = 0.01},
                                             uint64_t seed = 7) {
  sim::SimulationOptions options;
  options.seed = seed;
  options.clients = clients;
  options.link = link;
  options.contentDir = TestContentDir();
  options.prepare = [](engine::World& world, size_t) {
    world.Get<engine::ComponentRegistry>().Register<Probe>("Probe");
  };
  return options;
}

// The Probe of view `viewId` in client i's world, or null.
inline Probe* ProbeOf(sim::Simulation& sim, size_t i, int32_t viewId) {
  NetViewComponent* view = sim.Client(i).FindView(viewId);
  return view ? view->GetComponent<Probe>() : nullptr;
}

}  // namespace service
