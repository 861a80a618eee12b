/*
 * Drives a relay and its client worlds by one clock. The constructor makes a link and a world for
 * each client, under the same index; Step moves the clock, then the relay, then the worlds. All
 * waiting is built on Step, so simulated time passes only there, and the scripted steps start a
 * request on a client and run frames until its state shows the result.
 */
#include "support/Simulation.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/templates/Templates.h"
#include "service/Framing.h"

namespace sim {

Simulation::Simulation(SimulationOptions options)
    : options_(std::move(options)), network_(options_.seed, options_.relay) {
  const std::string contentDir = options_.contentDir.empty() ? ROOSTER_CONTENT_DIR : options_.contentDir;
  for (size_t i = 0; i < options_.clients; ++i) {
    links_.push_back(&network_.AddClient(options_.link));
    // Worlds get neighbouring seeds: with seed 11 client 2 runs on 13, so the clients differ while
    // the run stays repeatable.
    engine::WorldConfig config{
        .name = "client" + std::to_string(i), .seed = options_.seed + i, .settings = options_.settings};
    // Set after the shared settings are copied, so this folder wins over a "content.dir" among
    // them.
    config.settings["content.dir"] = contentDir;
    auto world = std::make_unique<engine::World>(std::move(config));
    engine::InstallSceneLoader(*world);
    world->Get<service::NetworkClient>();
    if (options_.prepare) options_.prepare(*world, i);
    worlds_.push_back(std::move(world));
  }
}

Simulation::~Simulation() = default;

void Simulation::Step() {
  now_ += options_.frameTime;
  // The relay is brought to the new time before the worlds step, so they can find this frame's
  // deliveries waiting.
  network_.Advance(now_);
  for (auto& world : worlds_) world->Step(options_.frameTime);
}

void Simulation::RunFor(double seconds) {
  // Stopping half a frame early absorbs rounding in the summed clock: for 1 s at 0.05 s the limit
  // is 0.975, passed by the 20th step, and a sum of 0.99999 does not cause a 21st.
  const double end = now_ + seconds - options_.frameTime / 2;
  while (now_ < end) Step();
}

bool Simulation::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  const double end = now_ + maxSeconds;
  // The condition is tested before the deadline, so one that comes true in the very last frame
  // still counts.
  while (!done()) {
    if (now_ >= end) return false;
    Step();
  }
  return true;
}

bool Simulation::Connect(size_t i, std::string nickname, double maxSeconds) {
  service::NetworkClient& client = Client(i);
  if (nickname.empty()) nickname = "Player" + std::to_string(i);
  if (!client.Connect(Link(i), options_.relay.appVersion, std::move(nickname))) {
    ADD_FAILURE() << "client " << i << " cannot connect while " << service::ClientStateName(client.State());
    return false;
  }
  if (RunUntil([&] { return client.IsConnected(); }, maxSeconds)) return true;
  ADD_FAILURE() << "client " << i << " did not connect within " << maxSeconds << " s";
  return false;
}

bool Simulation::CreateRoom(size_t i, std::string name, service::RoomOptions options, double maxSeconds) {
  service::NetworkClient& client = Client(i);
  // A call the client turns down at once skips the wait; the name is passed without a move because
  // the failure message needs it.
  if (client.CreateRoom(name, std::move(options)) && RunUntil([&] { return client.InRoom(); }, maxSeconds)) {
    return true;
  }
  ADD_FAILURE() << "client " << i << " did not create room " << name;
  return false;
}

bool Simulation::JoinRoom(size_t i, std::string name, std::string password, double maxSeconds) {
  service::NetworkClient& client = Client(i);
  if (client.JoinRoom(name, std::move(password)) && RunUntil([&] { return client.InRoom(); }, maxSeconds)) {
    return true;
  }
  ADD_FAILURE() << "client " << i << " did not join room " << name;
  return false;
}

bool Simulation::AllInRoom(std::string name, service::RoomOptions options) {
  for (size_t i = 0; i < Size(); ++i) {
    if (!Connect(i)) return false;
  }
  if (!CreateRoom(0, name, std::move(options))) return false;
  for (size_t i = 1; i < Size(); ++i) {
    if (!JoinRoom(i, name)) return false;
  }
  // Every client has heard of every player.
  const bool met = RunUntil([&] {
    // A joiner being in the room does not mean that the earlier clients have heard of it, so each
    // client's player list is checked.
    for (size_t i = 0; i < Size(); ++i) {
      if (Client(i).Players().size() != Size()) return false;
    }
    return true;
  });
  if (!met) ADD_FAILURE() << "the clients did not all see each other in room " << name;
  return met;
}

void Simulation::SendRaw(size_t i, const service::Message& message) {
  std::vector<uint8_t> datagram;
  // The message is framed and put on the channel of its kind, as the relay expects of its traffic.
  service::AppendFrame(datagram, service::Encode(message));
  Link(i).Send(service::ChannelOf(service::KindOf(message)), datagram);
}

}  // namespace sim
