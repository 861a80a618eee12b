#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/Protocol.h"
#include "service/Value.h"

namespace service {

// Where a client stands with the relay: disconnected → connecting → connected to master → in lobby →
// in room, and disconnecting on the way out. Leaving a room returns to connected to master.
enum class ClientState : uint8_t {
  Disconnected,
  Connecting,
  ConnectedToMaster,
  InLobby,
  InRoom,
  Disconnecting
};

const char* ClientStateName(ClientState state);

// Why a connection or a request failed: the relay's refusal code with its reason, or no code when the
// transport itself failed (relay unreachable, connection lost).
struct NetFailure {
  std::optional<RefusalCode> code;
  std::string reason;

  bool IncorrectPassword() const { return code == RefusalCode::WrongPassword; }
};

// How a room is created. The password, if any, is the string property "ps"; the relay never shows it.
struct RoomOptions {
  uint8_t maxPlayers = 10;
  PropertyTable properties{};
  // Keys of `properties` the lobby's room list shows.
  StringList lobbyKeys{};
  bool visible = true;
  bool open = true;
};

// The room this client is in, as the relay described it; properties never hold another's password.
struct NetRoom {
  std::string name;
  uint8_t maxPlayers = 0;
  bool visible = true;
  bool open = true;
  bool hasPassword = false;
  PropertyTable properties{};
  StringList lobbyKeys{};
};

}  // namespace service
