#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace service {

// Reads what WireWriter wrote. Every read checks the remaining bytes; the first failure is kept as the
// reason and every later read fails too.
class WireReader {
 public:
  explicit WireReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool U8(uint8_t& v);
  bool U16(uint16_t& v);
  bool U32(uint32_t& v);
  bool F32(float& v);
  bool F64(double& v);
  // A length or count of at most `limit`; also refused when fewer than `minBytesEach` * n bytes remain.
  bool Length(size_t& n, size_t limit, size_t minBytesEach);
  bool Raw(uint8_t* out, size_t n);
  bool Skip(size_t n);
  // UTF-8 text of at most `limit` bytes.
  bool Text(std::string& text, size_t limit);

  size_t Remaining() const { return bytes_.size() - pos_; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // Records the reason and returns false.
  bool Fail(std::string reason);
  // Prefixes the recorded reason with where it happened ("Connect.nickname: ...") and returns false.
  bool AddContext(std::string_view where);

 private:
  bool Take(size_t n, const uint8_t*& at);

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace service
