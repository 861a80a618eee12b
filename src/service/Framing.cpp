/*
 * Writes messages into a datagram as length-prefixed frames and splits it back into views, which
 * are valid only as long as the datagram's bytes.
 */
#include "service/Framing.h"

#include <cstdint>

#include "service/WireWriter.h"

namespace service {

void AppendFrame(std::vector<uint8_t>& datagram, std::span<const uint8_t> message) {
  WireWriter w(datagram);
  w.Length(message.size());
  w.Raw(message);
}

Frames SplitFrames(std::span<const uint8_t> datagram) {
  Frames frames;
  frames.error = ForEachFrame(datagram, [&](std::span<const uint8_t> frame) {
    frames.messages.push_back(frame);
    return true;
  });
  return frames;
}

}  // namespace service
