/*
 * Turns message fields into bytes and back. A Write has a Read that takes the same bytes in the
 * same order, so the two must change together. A Read returns false at its first failure and may
 * leave its target half filled, so the target counts only after true. Values and tables nest:
 * ReadValue and ReadTable call each other and pass a depth along to bound the recursion. Stream
 * states are packed against the state before them, which makes their order in the list part of the
 * format.
 */
#include "service/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace service {

void Write(WireWriter& w, uint8_t v) {
  w.U8(v);
}
void Write(WireWriter& w, bool v) {
  w.U8(v ? 1 : 0);
}
// The cast keeps the two's complement bits: -1 goes as 0xFFFF, and the matching Read casts it
// back.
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

// Folds the sign into the lowest bit so that numbers near zero stay short in either direction: 0,
// -1, 1, -2 become 0, 1, 2, 3. A plain cast would turn -1 into 0xFFFFFFFF, the longest form.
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

// The tag goes first because ReadValue picks the payload's type from it. The visit then calls the
// Write overload of the type held; a table comes back here for each of its entries.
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

// NaN and infinity are refused here; vectors and quaternions get the same check by reading each
// component through this overload.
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

// The limit makes the narrowing cast lossless. The minimum is 0 because this is a plain number,
// not a count of entries that must follow.
bool Read(WireReader& r, VarUint& v) {
  size_t n;
  if (!r.Length(n, UINT32_MAX, 0)) return false;
  v.value = static_cast<uint32_t>(n);
  return true;
}

// Undoes the fold of Write: 5 has its low bit set, so 5 >> 1 = 2 is xored with all ones and gives
// -3; 4 has it clear and gives 2.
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
      // Here and below, emplace makes the tagged type the held one and returns a reference to it,
      // so the payload is read in place.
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
    // The nested table's own values are read one level deeper. The bound is checked before
    // descending, so the input cannot choose how deep the call stack grows.
    case ValueType::Table:
      if (depth >= MAX_VALUE_DEPTH)
        return r.Fail("tables nested deeper than " + std::to_string(MAX_VALUE_DEPTH));
      return ReadTable(r, v.emplace<PropertyTable>(), unbounded, depth + 1);
  }
  return r.Fail("unknown value type " + std::to_string(tag));
}

static bool ReadTable(WireReader& r, PropertyTable& v, size_t limit, int depth) {
  size_t n;
  // An entry takes at least two bytes, its key's length and its value's tag.
  if (!r.Length(n, limit, 2)) return false;
  for (size_t i = 0; i < n; ++i) {
    std::string key;
    Value value;
    if (!r.Text(key, MAX_KEY_LENGTH) || !ReadValue(r, value, depth)) return false;
    // A repeated key fails the read instead of letting the later value replace the earlier one.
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

// The head byte of a packed state.
static constexpr uint8_t VIEW_OFFSET_FOLLOWS = 0x80;
static constexpr uint8_t LENGTH_FOLLOWS = 0x40;
static constexpr uint8_t SENDER_BITS = 0x3F;

// Writes the head byte, then only what it announces: a view offset or data length equal to the
// previous state's is left out. States must be packed in the order they will be read, with one
// `packing` handed from call to call. A state from sender 5 that repeats both takes the head 0x05,
// its tag and its data.
void Pack(WireWriter& w, const StreamState& state, StatePacking& packing) {
  const bool offsetFollows = state.viewOffset.value != packing.viewOffset;
  const bool lengthFollows = state.data.size() != packing.length;
  // Senders up to 62 fit in the head. 63 means that the full number follows, so sender 63 itself
  // is also written out: sender 70 gives the low bits 0x3F and then 70.
  const uint8_t sender = static_cast<uint8_t>(std::min<uint32_t>(state.sender.value, SENDER_BITS));
  w.U8(static_cast<uint8_t>((offsetFollows ? VIEW_OFFSET_FOLLOWS : 0) | (lengthFollows ? LENGTH_FOLLOWS : 0) |
                            sender));
  if (sender == SENDER_BITS) Write(w, state.sender);
  if (offsetFollows) Write(w, state.viewOffset);
  w.U8(state.tag);
  if (lengthFollows) w.Length(state.data.size());
  w.Raw(state.data);
  packing = {state.viewOffset.value, state.data.size()};
}

void Write(WireWriter& w, const StreamStateList& v) {
  w.Length(v.size());
  // Starts from a default StatePacking, as the Read below does; the first state is packed against
  // those defaults.
  StatePacking packing;
  for (const StreamState& state : v) Pack(w, state, packing);
}

bool Read(WireReader& r, StreamStateList& v, size_t limit) {
  size_t n;
  // A head byte and a tag at least.
  if (!r.Length(n, limit, 2)) return false;
  v.resize(n);
  StatePacking packing;
  for (StreamState& state : v) {
    uint8_t head;
    if (!r.U8(head)) return false;
    state.sender = {static_cast<uint32_t>(head & SENDER_BITS)};
    // The value taken from the head is overwritten when it is the marker 63.
    if ((head & SENDER_BITS) == SENDER_BITS && !Read(r, state.sender)) return r.AddContext("sender");
    state.viewOffset = {packing.viewOffset};
    if ((head & VIEW_OFFSET_FOLLOWS) && !Read(r, state.viewOffset)) return r.AddContext("viewOffset");
    if (!r.U8(state.tag)) return r.AddContext("tag");
    // Without its flag the length is the previous state's, so one misread state would shift
    // everything after it.
    size_t length = packing.length;
    if ((head & LENGTH_FOLLOWS) && !r.Length(length, MAX_STREAM_DATA, 1)) return r.AddContext("data");
    state.data.resize(length);
    if (!r.Raw(state.data.data(), length)) return r.AddContext("data");
    packing = {state.viewOffset.value, length};
  }
  return true;
}

}  // namespace service
