#include "service/FieldCodec.h"

#include <cmath>
#include <cstdint>

namespace service {

void Write(WireWriter& w, uint8_t v) {
  w.U8(v);
}
void Write(WireWriter& w, bool v) {
  w.U8(v ? 1 : 0);
}
void Write(WireWriter& w, int16_t v) {
  w.U16(static_cast<uint16_t>(v));
}
void Write(WireWriter& w, uint16_t v) {
  w.U16(v);
}
void Write(WireWriter& w, int32_t v) {
  w.U32(static_cast<uint32_t>(v));
}
void Write(WireWriter& w, uint32_t v) {
  w.U32(v);
}
void Write(WireWriter& w, float v) {
  w.F32(v);
}
void Write(WireWriter& w, double v) {
  w.F64(v);
}
void Write(WireWriter& w, const std::string& v) {
  w.Text(v);
}

void Write(WireWriter& w, const Vector3& v) {
  w.F32(v.x);
  w.F32(v.y);
  w.F32(v.z);
}

void Write(WireWriter& w, const Quaternion& v) {
  w.F32(v.x);
  w.F32(v.y);
  w.F32(v.z);
  w.F32(v.w);
}

void Write(WireWriter& w, VarUint v) {
  w.Length(v.value);
}

void Write(WireWriter& w, VarInt v) {
  const auto bits = static_cast<uint32_t>(v.value);
  w.Length((bits << 1) ^ (v.value < 0 ? 0xFFFFFFFFu : 0u));
}

void Write(WireWriter& w, const Bytes& v) {
  w.Length(v.size());
  w.Raw(v);
}

void Write(WireWriter& w, const StringList& v) {
  w.Length(v.size());
  for (const std::string& s : v) w.Text(s);
}

void Write(WireWriter& w, const Value& v) {
  w.U8(static_cast<uint8_t>(v.Type()));
  std::visit([&](const auto& payload) { Write(w, payload); }, static_cast<const ValueVariant&>(v));
}

void Write(WireWriter& w, const ValueList& v) {
  w.Length(v.size());
  for (const Value& value : v) Write(w, value);
}

void Write(WireWriter& w, const PropertyTable& v) {
  w.Length(v.Size());
  for (const Property& p : v) {
    w.Text(p.key);
    Write(w, p.value);
  }
}

bool Read(WireReader& r, uint8_t& v) {
  return r.U8(v);
}

bool Read(WireReader& r, bool& v) {
  uint8_t raw;
  if (!r.U8(raw)) return false;
  if (raw > 1) return r.Fail("bool byte " + std::to_string(raw) + " is neither 0 nor 1");
  v = raw == 1;
  return true;
}

bool Read(WireReader& r, int16_t& v) {
  uint16_t raw;
  if (!r.U16(raw)) return false;
  v = static_cast<int16_t>(raw);
  return true;
}

bool Read(WireReader& r, uint16_t& v) {
  return r.U16(v);
}

bool Read(WireReader& r, int32_t& v) {
  uint32_t raw;
  if (!r.U32(raw)) return false;
  v = static_cast<int32_t>(raw);
  return true;
}

bool Read(WireReader& r, uint32_t& v) {
  return r.U32(v);
}

bool Read(WireReader& r, float& v) {
  if (!r.F32(v)) return false;
  return std::isfinite(v) || r.Fail("float is not a finite number");
}

bool Read(WireReader& r, double& v) {
  if (!r.F64(v)) return false;
  return std::isfinite(v) || r.Fail("double is not a finite number");
}

bool Read(WireReader& r, Vector3& v) {
  return Read(r, v.x) && Read(r, v.y) && Read(r, v.z);
}

bool Read(WireReader& r, Quaternion& v) {
  return Read(r, v.x) && Read(r, v.y) && Read(r, v.z) && Read(r, v.w);
}

bool Read(WireReader& r, std::string& v, size_t limit) {
  return r.Text(v, limit);
}

bool Read(WireReader& r, VarUint& v) {
  size_t n;
  if (!r.Length(n, UINT32_MAX, 0)) return false;
  v.value = static_cast<uint32_t>(n);
  return true;
}

bool Read(WireReader& r, VarInt& v) {
  size_t n;
  if (!r.Length(n, UINT32_MAX, 0)) return false;
  const auto bits = static_cast<uint32_t>(n);
  v.value = static_cast<int32_t>((bits >> 1) ^ (0u - (bits & 1u)));
  return true;
}

bool Read(WireReader& r, Bytes& v, size_t limit) {
  size_t n;
  if (!r.Length(n, limit, 1)) return false;
  v.resize(n);
  return r.Raw(v.data(), n);
}

bool Read(WireReader& r, StringList& v, size_t limit) {
  size_t n;
  if (!r.Length(n, limit, 1)) return false;
  v.resize(n);
  for (std::string& s : v) {
    if (!r.Text(s, MAX_KEY_LENGTH)) return false;
  }
  return true;
}

static bool ReadTable(WireReader& r, PropertyTable& v, size_t limit, int depth);

// Texts and arrays inside a value are bounded only by the message that carries them.
static bool ReadValue(WireReader& r, Value& v, int depth) {
  uint8_t tag;
  if (!r.U8(tag)) return false;
  constexpr size_t unbounded = SIZE_MAX;
  switch (static_cast<ValueType>(tag)) {
    case ValueType::Byte:
      return Read(r, v.emplace<uint8_t>());
    case ValueType::Bool:
      return Read(r, v.emplace<bool>());
    case ValueType::Short:
      return Read(r, v.emplace<int16_t>());
    case ValueType::Int:
      return Read(r, v.emplace<int32_t>());
    case ValueType::Float:
      return Read(r, v.emplace<float>());
    case ValueType::Double:
      return Read(r, v.emplace<double>());
    case ValueType::String:
      return Read(r, v.emplace<std::string>(), unbounded);
    case ValueType::Vector3:
      return Read(r, v.emplace<Vector3>());
    case ValueType::Quaternion:
      return Read(r, v.emplace<Quaternion>());
    case ValueType::ByteArray:
      return Read(r, v.emplace<Bytes>(), unbounded);
    case ValueType::IntArray:
      return Read(r, v.emplace<IntList>(), unbounded);
    case ValueType::Table:
      if (depth >= MAX_VALUE_DEPTH)
        return r.Fail("tables nested deeper than " + std::to_string(MAX_VALUE_DEPTH));
      return ReadTable(r, v.emplace<PropertyTable>(), unbounded, depth + 1);
  }
  return r.Fail("unknown value type " + std::to_string(tag));
}

static bool ReadTable(WireReader& r, PropertyTable& v, size_t limit, int depth) {
  size_t n;
  if (!r.Length(n, limit, 2)) return false;
  for (size_t i = 0; i < n; ++i) {
    std::string key;
    Value value;
    if (!r.Text(key, MAX_KEY_LENGTH) || !ReadValue(r, value, depth)) return false;
    if (v.Find(key)) return r.Fail("key \"" + key + "\" appears twice");
    v.Set(std::move(key), std::move(value));
  }
  return true;
}

bool Read(WireReader& r, Value& v) {
  return ReadValue(r, v, 0);
}

bool Read(WireReader& r, ValueList& v, size_t limit) {
  size_t n;
  if (!r.Length(n, limit, 1)) return false;
  v.resize(n);
  for (Value& value : v) {
    if (!ReadValue(r, value, 0)) return false;
  }
  return true;
}

bool Read(WireReader& r, PropertyTable& v, size_t limit) {
  return ReadTable(r, v, limit, 0);
}

}  // namespace service
