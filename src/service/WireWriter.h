#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace service {

// Appends little-endian numbers and length-prefixed runs to a byte buffer.
class WireWriter {
 public:
  explicit WireWriter(std::vector<uint8_t>& out) : out_(out) {}

  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void F32(float v);
  void F64(double v);
  // Lengths and counts: 7 bits a byte, low bits first.
  void Length(size_t n);
  void Raw(std::span<const uint8_t> bytes);
  void Text(std::string_view text);

 private:
  std::vector<uint8_t>& out_;
};

}  // namespace service
