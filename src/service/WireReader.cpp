/*
 * Decodes little-endian numbers, counts and text from a span of bytes. Reads reach the bytes
 * through Take, which checks the bounds and then moves the position, so the readers above it need
 * no bounds checks for what they take. A non-empty error is the failed state; from then on Take
 * refuses and the position stays put.
 */
#include "service/WireReader.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace service {

// Shortest-form UTF-8 without surrogates.
static bool IsValidUtf8(std::string_view s) {
  // Smallest code for each number of continuation bytes, to refuse overlong forms: C0 80 decodes
  // to 0, below 0x80.
  static constexpr uint32_t MIN_CODE[] = {0, 0x80, 0x800, 0x10000};
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<uint8_t>(s[i]);
    size_t extra;
    uint32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, code = c & 0x07;
    } else {
      return false;
    }
    // The bytes left include the lead byte, so equality is already too short.
    if (extra >= s.size() - i) return false;
    for (size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<uint8_t>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // E2 82 AC goes 0x2, 0x82, 0x20AC.
      code = code << 6 | (next & 0x3F);
    }
    if (code < MIN_CODE[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool WireReader::Fail(std::string reason) {
  // The reason must not be empty, since Failed tests only the text.
  if (error_.empty()) error_ = std::move(reason);
  return false;
}

bool WireReader::AddContext(std::string_view where) {
  error_ = std::string(where) + ": " + error_;
  return false;
}

bool WireReader::Take(size_t n, const uint8_t*& at) {
  if (Failed()) return false;
  // Comparing with what remains, rather than adding to the position, cannot overflow.
  if (n > Remaining())
    return Fail("truncated: needs " + std::to_string(n) + " more bytes, " + std::to_string(Remaining()) +
                " left");
  at = bytes_.data() + pos_;
  pos_ += n;
  return true;
}

bool WireReader::U8(uint8_t& v) {
  const uint8_t* at;
  if (!Take(1, at)) return false;
  v = at[0];
  return true;
}

bool WireReader::U16(uint16_t& v) {
  const uint8_t* at;
  if (!Take(2, at)) return false;
  v = static_cast<uint16_t>(at[0] | at[1] << 8);
  return true;
}

bool WireReader::U32(uint32_t& v) {
  const uint8_t* at;
  if (!Take(4, at)) return false;
  v = 0;
  // From the last byte down: 78 56 34 12 gives 0x12345678.
  for (int i = 3; i >= 0; --i) v = v << 8 | at[i];
  return true;
}

bool WireReader::F32(float& v) {
  uint32_t bits;
  if (!U32(bits)) return false;
  v = std::bit_cast<float>(bits);
  return true;
}

bool WireReader::F64(double& v) {
  const uint8_t* at;
  if (!Take(8, at)) return false;
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | at[i];
  v = std::bit_cast<double>(bits);
  return true;
}

bool WireReader::Length(size_t& n, size_t limit, size_t minBytesEach) {
  n = 0;
  for (int shift = 0;; shift += 7) {
    uint8_t byte;
    if (!U8(byte)) return false;
    // The fifth byte has 4 bits left to fill; the bound also rules out its continuation bit, so
    // the loop ends here at the latest.
    if (shift == 28 && byte > 0x0F) return Fail("length does not fit in 32 bits");
    n |= static_cast<size_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) break;
  }
  if (n > limit) return Fail("length " + std::to_string(n) + " exceeds " + std::to_string(limit));
  // A count of 1000 four-byte elements with 100 bytes left fails here, before a caller sizes
  // anything by it.
  if (n * minBytesEach > Remaining()) {
    return Fail("truncated: length " + std::to_string(n) + " but " + std::to_string(Remaining()) +
                " bytes left");
  }
  return true;
}

bool WireReader::Raw(uint8_t* out, size_t n) {
  const uint8_t* at;
  if (!Take(n, at)) return false;
  // An empty span may have a null pointer, which memcpy must not be given even for 0 bytes.
  if (n) std::memcpy(out, at, n);
  return true;
}

bool WireReader::Skip(size_t n) {
  const uint8_t* at;
  return Take(n, at);
}

bool WireReader::Text(std::string& text, size_t limit) {
  size_t n;
  if (!Length(n, limit, 1)) return false;
  const uint8_t* at;
  if (!Take(n, at)) return false;
  text.assign(reinterpret_cast<const char*>(at), n);
  // The output already holds the rejected bytes at this point, so callers must not use it after a
  // false.
  if (!IsValidUtf8(text)) return Fail("text is not valid UTF-8");
  return true;
}

}  // namespace service
