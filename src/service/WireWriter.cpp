/*
 * Encodes numbers by shifting, lowest byte first, so the bytes do not depend on the host's byte
 * order. Everything is appended to the caller's buffer, which must outlive the writer.
 */
#include "service/WireWriter.h"

#include <bit>

namespace service {

void WireWriter::U16(uint16_t v) {
  out_.push_back(static_cast<uint8_t>(v));
  out_.push_back(static_cast<uint8_t>(v >> 8));
}

void WireWriter::U32(uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<uint8_t>(v >> shift));
}

void WireWriter::F32(float v) {
  U32(std::bit_cast<uint32_t>(v));
}

void WireWriter::F64(double v) {
  uint64_t bits = std::bit_cast<uint64_t>(v);
  for (int shift = 0; shift < 64; shift += 8) out_.push_back(static_cast<uint8_t>(bits >> shift));
}

void WireWriter::Length(size_t n) {
  while (n >= 0x80) {
    // The top bit says that more follows: 300 is written as AC 02.
    out_.push_back(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  out_.push_back(static_cast<uint8_t>(n));
}

void WireWriter::Raw(std::span<const uint8_t> bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void WireWriter::Text(std::string_view text) {
  Length(text.size());
  out_.insert(out_.end(), text.begin(), text.end());
}

}  // namespace service
