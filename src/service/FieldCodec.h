#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "service/Protocol.h"
#include "service/Value.h"
#include "service/WireReader.h"
#include "service/WireWriter.h"

namespace service {

// Wire form of every field type of the message table. Fixed-size fields are read with Read(r, field);
// texts, lists and tables with Read(r, field, limit). Floats must be finite, bools 0 or 1, enums in range.
void Write(WireWriter& w, uint8_t v);
void Write(WireWriter& w, bool v);
void Write(WireWriter& w, int16_t v);
void Write(WireWriter& w, uint16_t v);
void Write(WireWriter& w, int32_t v);
void Write(WireWriter& w, uint32_t v);
void Write(WireWriter& w, float v);
void Write(WireWriter& w, double v);
void Write(WireWriter& w, const std::string& v);
void Write(WireWriter& w, const Vector3& v);
void Write(WireWriter& w, const Quaternion& v);
void Write(WireWriter& w, VarUint v);
void Write(WireWriter& w, VarInt v);
void Write(WireWriter& w, const Bytes& v);
void Write(WireWriter& w, const StringList& v);
void Write(WireWriter& w, const Value& v);
void Write(WireWriter& w, const ValueList& v);
void Write(WireWriter& w, const PropertyTable& v);

bool Read(WireReader& r, uint8_t& v);
bool Read(WireReader& r, bool& v);
bool Read(WireReader& r, int16_t& v);
bool Read(WireReader& r, uint16_t& v);
bool Read(WireReader& r, int32_t& v);
bool Read(WireReader& r, uint32_t& v);
bool Read(WireReader& r, float& v);
bool Read(WireReader& r, double& v);
bool Read(WireReader& r, VarUint& v);
bool Read(WireReader& r, VarInt& v);
bool Read(WireReader& r, Vector3& v);
bool Read(WireReader& r, Quaternion& v);
bool Read(WireReader& r, std::string& v, size_t limit);
bool Read(WireReader& r, Bytes& v, size_t limit);
// Each entry is a property key.
bool Read(WireReader& r, StringList& v, size_t limit);
bool Read(WireReader& r, Value& v);
bool Read(WireReader& r, ValueList& v, size_t limit);
bool Read(WireReader& r, PropertyTable& v, size_t limit);

template <class E>
requires std::is_enum_v<E>
void Write(WireWriter& w, E v) {
  w.U8(static_cast<uint8_t>(v));
}

template <class E>
requires std::is_enum_v<E>
bool Read(WireReader& r, E& v) {
  uint8_t raw;
  if (!r.U8(raw)) return false;
  if (raw > static_cast<uint8_t>(EnumRange<E>::LAST))
    return r.Fail("enum value " + std::to_string(raw) + " out of range");
  v = static_cast<E>(raw);
  return true;
}

// A StreamBatch's states, packed (see StreamBatch in Messages.def): one state after those that left
// `packing`, and the whole list.
void Pack(WireWriter& w, const StreamState& state, StatePacking& packing);
void Write(WireWriter& w, const StreamStateList& v);
bool Read(WireReader& r, StreamStateList& v, size_t limit);

// Lists of records.
template <class T>
void Write(WireWriter& w, const std::vector<T>& list) {
  w.Length(list.size());
  for (const T& item : list) Write(w, item);
}

template <class T>
bool Read(WireReader& r, std::vector<T>& list, size_t limit) {
  size_t n;
  if (!r.Length(n, limit, 1)) return false;
  list.resize(n);
  for (T& item : list) {
    if (!Read(r, item)) return false;
  }
  return true;
}

}  // namespace service
