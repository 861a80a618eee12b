#pragma once

#include <cstdint>
#include <vector>

#include "service/Protocol.h"

namespace service {

// A transport's handle for one connected client; not reused before the core was told of its disconnect.
using PeerId = uint32_t;

// Bytes for one peer on one channel: one or more frames (see Framing.h).
struct Datagram {
  PeerId peer = 0;
  Channel channel = Channel::Reliable;
  std::vector<uint8_t> bytes;
};

}  // namespace service
