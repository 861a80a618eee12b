#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "service/LoopbackClient.h"
#include "service/LoopbackNetwork.h"
#include "service/Protocol.h"
#include "service/RelaySettings.h"
#include "service/client/NetworkClient.h"

namespace sim {

struct SimulationOptions {
  // Seeds every link's delays and losses, and each world's random generator (seed + index).
  uint64_t seed = 1;
  size_t clients = 2;
  // Every world steps this long each frame.
  double frameTime = 1.0 / 60;
  // Both directions of every client's link; Link(i).SetConditions changes one later.
  service::LinkConditions link{};
  service::RelaySettings relay{};
  // Content folder of every world; empty: the repository's content/.
  std::string contentDir{};
  // More settings for every world ("net.sendRate", ...). Nothing sets "store.path": the key-value
  // store of each world lives in memory.
  std::map<std::string, std::string> settings{};
  // Runs on each new world before anything else happens in it (register test components here).
  std::function<void(engine::World&, size_t index)> prepare{};
};

// A relay and N client worlds in one process over the loopback network, stepped in lockstep on a
// simulated clock: each frame the relay takes what has reached it, then every world steps one frame in
// index order. The same options give the same run.
class Simulation {
 public:
  explicit Simulation(SimulationOptions options = {});
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  size_t Size() const { return worlds_.size(); }
  // Simulated seconds since the start; also every world's time and the relay's clock.
  double Now() const { return now_; }
  double FrameTime() const { return options_.frameTime; }
  engine::World& World(size_t i) { return *worlds_.at(i); }
  service::NetworkClient& Client(size_t i) { return worlds_.at(i)->Get<service::NetworkClient>(); }
  service::LoopbackClient& Link(size_t i) { return *links_.at(i); }
  service::LoopbackNetwork& Network() { return network_; }

  void Step();
  void RunFor(double seconds);
  // Steps until `done` holds (checked before every frame); false when `maxSeconds` pass first.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10);

  // Scripted steps for tests: each one waits until it has happened and fails the test (returning
  // false) when it does not within `maxSeconds`.
  // Connects client i with the relay's application version, as "Player<i>" unless named.
  bool Connect(size_t i, std::string nickname = "", double maxSeconds = 5);
  bool CreateRoom(size_t i, std::string name, service::RoomOptions options = {}, double maxSeconds = 5);
  bool JoinRoom(size_t i, std::string name, std::string password = "", double maxSeconds = 5);
  // Connects every client; client 0 creates the room and the others join it in index order.
  bool AllInRoom(std::string name = "Room", service::RoomOptions options = {});

  // Sends a protocol message as client i straight on its link, past its NetworkClient's own checks, to
  // see what the relay does with it.
  void SendRaw(size_t i, const service::Message& message);

 private:
  SimulationOptions options_;
  service::LoopbackNetwork network_;
  std::vector<service::LoopbackClient*> links_;
  std::vector<std::unique_ptr<engine::World>> worlds_;
  double now_ = 0;
};

}  // namespace sim
