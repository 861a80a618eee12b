#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "core/GameMode.h"
#include "data/DataModel.h"
#include "data/MapID.h"
#include "engine/World.h"
#include "net/MultiplayerController.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"

namespace nettest {

// The simulated room with game worlds: every world knows the game's components, opens the real
// "MainMenu" scene and reaches the relay through its simulated link.
class GameSim {
 public:
  explicit GameSim(size_t clients, std::map<std::string, std::string> settings = {},
                   double frameTime = 1.0 / 60)
      : sim(Options(clients, std::move(settings), frameTime)) {
    for (size_t i = 0; i < clients; ++i) {
      net::MultiplayerController::UseTransport(sim.World(i), sim.Link(i));
      sim.World(i).LoadScene("MainMenu");
    }
    sim.Step();
  }

  engine::World& World(size_t i) { return sim.World(i); }
  net::MultiplayerController& Connection(size_t i) { return *net::MultiplayerController::instance(World(i)); }
  service::NetworkClient& Client(size_t i) { return sim.Client(i); }

  // What the main menu's quick play does: the mode, the catalogue's map for it, connect, and a random
  // join once in the lobby. True once the client is in a room and its map scene has loaded.
  bool QuickPlay(size_t i, core::GameMode mode, double maxSeconds = 10) {
    engine::World& world = World(i);
    net::MultiplayerController::gameType(world) = mode;
    if (auto map = data::DataModel::instance(world)->GetRandomMap(mode)) Connection(i).selectedMapID = *map;
    autoJoin_[i] = net::MultiplayerController::JoinedToLobby(world).Subscribe([this, i] {
      autoJoin_[i].Reset();
      Connection(i).JoinRandomGame();
    });
    Connection(i).ConnectToService();
    return InMatchScene(i, maxSeconds);
  }

  // Runs until client i is in a room and the scene of the room's map is loaded.
  bool InMatchScene(size_t i, double maxSeconds = 10) {
    const bool done =
        sim.RunUntil([&] { return Client(i).InRoom() && World(i).sceneName() == RoomMap(i); }, maxSeconds);
    if (!done) ADD_FAILURE() << "client " << i << " did not reach its match scene";
    return done;
  }

  // The scene of the room's "mp", empty outside a room.
  std::string RoomMap(size_t i) {
    const service::NetRoom* room = Client(i).CurrentRoom();
    if (!room) return "";
    auto map = net::MultiplayerController::ReadByteProperty(room->properties, "mp");
    return map ? std::string(data::MapIDName(static_cast<data::MapID>(*map))) : "";
  }

  bool Logged(size_t i, std::string_view part) { return support::Logged(World(i), part); }

  sim::Simulation sim;

 private:
  static sim::SimulationOptions Options(size_t clients, std::map<std::string, std::string> settings,
                                        double frameTime) {
    sim::SimulationOptions options;
    options.clients = clients;
    options.frameTime = frameTime;
    options.settings = std::move(settings);
    options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return options;
  }

  std::map<size_t, core::Subscription> autoJoin_;
};

}  // namespace nettest
