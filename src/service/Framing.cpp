#include "service/Framing.h"

#include <cstdint>

#include "service/WireReader.h"
#include "service/WireWriter.h"

namespace service {

void AppendFrame(std::vector<uint8_t>& datagram, std::span<const uint8_t> message) {
  WireWriter w(datagram);
  w.Length(message.size());
  w.Raw(message);
}

Frames SplitFrames(std::span<const uint8_t> datagram) {
  Frames frames;
  WireReader r(datagram);
  while (r.Remaining() > 0) {
    size_t n;
    if (!r.Length(n, SIZE_MAX, 1)) {
      frames.error = "frame " + std::to_string(frames.messages.size() + 1) + ": " + r.Error();
      break;
    }
    frames.messages.push_back(datagram.subspan(datagram.size() - r.Remaining(), n));
    r.Skip(n);
  }
  return frames;
}

}  // namespace service
