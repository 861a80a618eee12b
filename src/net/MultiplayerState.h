#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "core/Event.h"
#include "core/GameMode.h"
#include "engine/WorldSystem.h"

namespace engine {
class World;
}

namespace service {
class ClientTransport;
}

namespace net {

// What the connection layer keeps for the whole run of a world, whichever controllers come and go.
class MultiplayerState : public engine::WorldService {
 public:
  explicit MultiplayerState(engine::World&) {}

  core::GameMode gameType = core::GameMode::PvP;
  // Installed by UseTransport; otherwise each connection gets its own from makeTransport.
  service::ClientTransport* transport = nullptr;
  std::function<std::unique_ptr<service::ClientTransport>(std::string_view address)> makeTransport;

  core::Event<> ServiceConnected;
  core::Event<> JoinedToLobby;
  core::Event<> MasterClientChanged;
  core::Event<> RoomPropertiesChanged;
  core::Event<> JoinedToTeam;
};

}  // namespace net
