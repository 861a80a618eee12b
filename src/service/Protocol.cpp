/*
 * Turns messages into bytes and back, with the code for each type generated from Messages.def. The
 * file is included several times under different macros: for the writers, for the readers, and for
 * the KINDS table that maps a kind byte to its name, direction and decoder. Encode writes the kind
 * and visits the matching writer; Decode looks the kind up in the table and checks direction and
 * length around its reader. Streams also have a direct decoder and a packed batch form.
 */
#include "service/Protocol.h"

#include <array>

#include "service/FieldCodec.h"

namespace service {

// A record whose lists have a packed form of their own (StreamState) leaves its own codec unused.
#define ROOSTER_RECORD(Name) [[maybe_unused]] static void Write(WireWriter& w, const Name& m) {
// A message without fields uses neither parameter, hence the attributes.
#define ROOSTER_MESSAGE(Name, direction) \
  static void Write([[maybe_unused]] WireWriter& w, [[maybe_unused]] const Name& m) {
#define ROOSTER_FIELD(Type, name) Write(w, m.name);
#define ROOSTER_BOUNDED(Type, name, limit) Write(w, m.name);
#define ROOSTER_END(Name) }
#include "service/Messages.def"

#define ROOSTER_RECORD(Name) [[maybe_unused]] static bool Read(WireReader& r, Name& m) {
#define ROOSTER_MESSAGE(Name, direction) \
  static bool Read([[maybe_unused]] WireReader& r, [[maybe_unused]] Name& m) {
// Reading stops at the first bad field and adds its name to the error.
#define ROOSTER_FIELD(Type, name) \
  if (!Read(r, m.name)) return r.AddContext(#name);
// The limit is applied only here; the writer above ignores it.
#define ROOSTER_BOUNDED(Type, name, limit) \
  if (!Read(r, m.name, limit)) return r.AddContext(#name);
#define ROOSTER_END(Name) \
  return true;            \
  }
#include "service/Messages.def"

namespace {

struct KindEntry {
  const char* name;
  Direction direction;
  bool (*decode)(WireReader& r, Message& out);
};

// Gives every message type's reader the same signature, so that a plain function pointer fits in
// KINDS.
template <class T>
bool DecodeAs(WireReader& r, Message& out) {
  T message;
  if (!Read(r, message)) return r.AddContext(KindName(T::KIND));
  out = std::move(message);
  return true;
}

// Indexed by kind: the entries come from the same list, in the same order, as the MessageKind
// enumerators.
constexpr std::array<KindEntry, MESSAGE_KIND_COUNT> KINDS = {{
#define ROOSTER_RECORD(Name)
#define ROOSTER_MESSAGE(Name, direction) {#Name, Direction::direction, &DecodeAs<Name>},
#define ROOSTER_FIELD(Type, name)
#define ROOSTER_BOUNDED(Type, name, limit)
#define ROOSTER_END(Name)
#include "service/Messages.def"
}};

}  // namespace

// The kind must be below MESSAGE_KIND_COUNT, as the index is not checked; Decode tests the raw
// byte first.
const char* KindName(MessageKind kind) {
  return KINDS[static_cast<size_t>(kind)].name;
}

Direction DirectionOf(MessageKind kind) {
  return KINDS[static_cast<size_t>(kind)].direction;
}

Channel ChannelOf(MessageKind kind) {
  return kind == MessageKind::Stream || kind == MessageKind::StreamBatch ? Channel::Unreliable
                                                                         : Channel::Reliable;
}

void EncodeTo(const Message& message, std::vector<uint8_t>& out) {
  WireWriter w(out);
  // The variant's alternatives follow MessageKind order, so the index is the kind byte.
  w.U8(static_cast<uint8_t>(message.index()));
  std::visit([&](const auto& m) { Write(w, m); }, message);
}

std::vector<uint8_t> Encode(const Message& message) {
  std::vector<uint8_t> out;
  EncodeTo(message, out);
  return out;
}

std::optional<Message> Decode(std::span<const uint8_t> bytes, Direction direction, std::string& error) {
  WireReader r(bytes);
  uint8_t kind;
  if (!r.U8(kind)) {
    error = "empty message";
    return std::nullopt;
  }
  if (kind >= MESSAGE_KIND_COUNT) {
    error = "unknown message kind " + std::to_string(kind);
    return std::nullopt;
  }
  const KindEntry& entry = KINDS[kind];
  // Refused before any field is read, so a peer cannot make the other side parse messages meant
  // for the opposite direction.
  if (entry.direction != direction) {
    error = std::string(entry.name) +
            (direction == Direction::ToRelay ? " is not sent to the relay" : " is not sent to clients");
    return std::nullopt;
  }
  Message message;
  if (!entry.decode(r, message)) {
    error = r.Error();
    return std::nullopt;
  }
  // Leftover bytes mean the two sides disagree on the layout, so the whole message is refused.
  if (r.Remaining() != 0) {
    error = std::string(entry.name) + ": " + std::to_string(r.Remaining()) + " bytes after the last field";
    return std::nullopt;
  }
  return message;
}

// Reads straight into `out`, which may hold a mix of old and new fields after a failure; use it
// only when this returns true.
bool DecodeStream(std::span<const uint8_t> bytes, Stream& out, std::string& error) {
  WireReader r(bytes);
  uint8_t kind;
  if (!r.U8(kind) || kind != static_cast<uint8_t>(MessageKind::Stream)) {
    error = "not a Stream";
    return false;
  }
  if (!Read(r, out)) {
    r.AddContext(KindName(MessageKind::Stream));
    error = r.Error();
    return false;
  }
  if (r.Remaining() != 0) {
    error = "Stream: " + std::to_string(r.Remaining()) + " bytes after the last field";
    return false;
  }
  return true;
}

void PackStreamState(const StreamState& state, StatePacking& packing, std::vector<uint8_t>& out) {
  WireWriter w(out);
  Pack(w, state, packing);
}

// The count comes before the entries, so they are packed into a separate buffer and appended once
// their number is known.
void StreamBatchHeader(size_t count, std::vector<uint8_t>& out) {
  WireWriter w(out);
  w.U8(static_cast<uint8_t>(MessageKind::StreamBatch));
  w.Length(count);
}

int32_t ViewIdOf(const StreamState& state) {
  // Multiplied in 64 bits so that a large sender cannot overflow on the way. Sender 3 with offset
  // 5 gives view 3005.
  return static_cast<int32_t>(static_cast<int64_t>(state.sender.value) * VIEW_ID_BLOCK +
                              state.viewOffset.value);
}

// Inverse of ViewIdOf. For sender 3, view 3005 gives 5 and view 1002, from another actor's block,
// gives -1998, which is why the offset is signed.
VarInt ViewOffsetOf(int32_t sender, int32_t viewId) {
  return {static_cast<int32_t>(static_cast<int64_t>(viewId) - static_cast<int64_t>(sender) * VIEW_ID_BLOCK)};
}

}  // namespace service
