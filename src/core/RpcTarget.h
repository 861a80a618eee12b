#pragma once

#include <cstdint>

namespace core {

// Who runs a remote call.
enum class RpcTarget : uint8_t {
  All = 0,           // every client of the room, the caller at once
  Others = 1,        // every client but the caller
  MasterClient = 2,  // only the room's master client
  AllBuffered = 3,   // as All, and kept by the room for players who join later
  AllViaServer = 4,  // every client of the room, the caller too, all in the order the room relays them
};

}  // namespace core
