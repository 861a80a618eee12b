#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "service/WireReader.h"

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

// Hands each whole frame to `take(frame)` in order, without copying, while it returns true. Returns why
// the rest after the last whole frame could not be read, empty when all was read or `take` stopped.
template <class Take>
std::string ForEachFrame(std::span<const uint8_t> datagram, Take&& take) {
  WireReader r(datagram);
  for (size_t index = 1; r.Remaining() > 0; ++index) {
    size_t n;
    if (!r.Length(n, SIZE_MAX, 1)) return "frame " + std::to_string(index) + ": " + r.Error();
    const std::span<const uint8_t> frame = datagram.subspan(datagram.size() - r.Remaining(), n);
    r.Skip(n);
    if (!take(frame)) break;
  }
  return {};
}

}  // namespace service
