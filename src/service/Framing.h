#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace service {

// A datagram carries one or more messages, each as a frame: its length (7 bits a byte, low bits first)
// followed by its bytes. The relay batches what it sends to one peer in one frame this way.
void AppendFrame(std::vector<uint8_t>& datagram, std::span<const uint8_t> message);

struct Frames {
  std::vector<std::span<const uint8_t>> messages;
  // Why the rest of the datagram after the last whole frame could not be read; empty when all was read.
  std::string error;
};

Frames SplitFrames(std::span<const uint8_t> datagram);

}  // namespace service
