#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "service/Value.h"

namespace service {

// The protocol this build speaks, and the oldest one its relay still accepts.
inline constexpr uint16_t PROTOCOL_VERSION = 3;
inline constexpr uint16_t MIN_PROTOCOL_VERSION = 3;

// Largest message a client may send, in bytes.
inline constexpr size_t MAX_MESSAGE_SIZE = 4096;
inline constexpr size_t MAX_NAME_LENGTH = 64;
inline constexpr size_t MAX_KEY_LENGTH = 32;
inline constexpr size_t MAX_NICKNAME_LENGTH = 32;
inline constexpr size_t MAX_VERSION_LENGTH = 32;
inline constexpr size_t MAX_REASON_LENGTH = 256;
inline constexpr size_t MAX_PLAYERS = 64;
inline constexpr size_t MAX_PROPERTIES = 32;
// Largest encoded property table a room may hold.
inline constexpr size_t MAX_ROOM_PROPERTIES_SIZE = 2048;
inline constexpr size_t MAX_ARGS = 32;
inline constexpr size_t MAX_SPAWN_DATA = 1024;
inline constexpr size_t MAX_STREAM_DATA = 1024;
// States one StreamBatch carries at most (a batch fills one datagram).
inline constexpr size_t MAX_BATCHED_STATES = 1024;
// Tables inside tables inside a value go at most this deep.
inline constexpr int MAX_VALUE_DEPTH = 4;
// Actor n spawns view ids n * VIEW_ID_BLOCK to n * VIEW_ID_BLOCK + VIEW_ID_BLOCK - 1.
inline constexpr int32_t VIEW_ID_BLOCK = 1000;

enum class Direction : uint8_t { ToRelay, ToClient };

// Numbers that are usually small, 7 bits a byte, low bits first; a signed one zigzagged first (0, -1, 1,
// -2... as 0, 1, 2, 3...).
struct VarUint {
  uint32_t value = 0;
  friend bool operator==(VarUint, VarUint) = default;
};
struct VarInt {
  int32_t value = 0;
  friend bool operator==(VarInt, VarInt) = default;
};

// State stream samples travel unreliable and sequenced (a late sample is dropped); everything else
// reliable and ordered.
enum class Channel : uint8_t { Reliable, Unreliable };

// Who receives a remote call. All and AllBuffered reach everyone but the caller, which runs its own copy
// at once; AllBuffered calls also reach players who join later. MasterClient and Player reach that one
// player, even when it is the caller.
enum class CallTarget : uint8_t { All, Others, MasterClient, AllBuffered, Player, AllViaServer };

// How a view's ownership may move on request.
enum class OwnershipMode : uint8_t {
  Fixed,     // never (characters)
  Takeover,  // granted to whoever asks (sandbox objects)
  Boarding,  // granted to a player who asks because it boards (vehicles)
};

enum class OwnershipReason : uint8_t { Take, Boarding };

enum class RefusalCode : uint8_t {
  ProtocolUnsupported,
  VersionMismatch,
  RelayFull,
  Timeout,
  NotConnected,
  AlreadyConnected,
  Malformed,
  MessageTooLarge,
  RateLimited,
  InvalidRequest,
  NotInRoom,
  AlreadyInRoom,
  RoomExists,
  RoomLimit,
  RoomNotFound,
  RoomFull,
  RoomClosed,
  WrongPassword,
  NoMatchingRoom,
  NotMaster,
  UnknownPlayer,
  ViewExists,
  ViewOutOfRange,
  UnknownView,
  NotOwner,
  OwnershipDenied,
  BufferFull,
};

enum class MessageKind : uint8_t {
#define ROOSTER_RECORD(Name)
#define ROOSTER_MESSAGE(Name, direction) Name,
#define ROOSTER_FIELD(Type, name)
#define ROOSTER_BOUNDED(Type, name, limit)
#define ROOSTER_END(Name)
#include "service/Messages.def"
};

// The highest valid value of each enum sent on the wire; the decoder refuses anything above it.
template <class E>
struct EnumRange;
template <>
struct EnumRange<CallTarget> {
  static constexpr CallTarget LAST = CallTarget::AllViaServer;
};
template <>
struct EnumRange<OwnershipMode> {
  static constexpr OwnershipMode LAST = OwnershipMode::Boarding;
};
template <>
struct EnumRange<OwnershipReason> {
  static constexpr OwnershipReason LAST = OwnershipReason::Boarding;
};
template <>
struct EnumRange<RefusalCode> {
  static constexpr RefusalCode LAST = RefusalCode::BufferFull;
};

inline constexpr size_t MESSAGE_KIND_COUNT = 0
#define ROOSTER_RECORD(Name)
#define ROOSTER_MESSAGE(Name, direction) +1
#define ROOSTER_FIELD(Type, name)
#define ROOSTER_BOUNDED(Type, name, limit)
#define ROOSTER_END(Name)
#include "service/Messages.def"
    ;

template <>
struct EnumRange<MessageKind> {
  static constexpr MessageKind LAST = static_cast<MessageKind>(MESSAGE_KIND_COUNT - 1);
};

#define ROOSTER_RECORD(Name)            \
  struct Name;                          \
  using Name##List = std::vector<Name>; \
  struct Name {
#define ROOSTER_MESSAGE(Name, direction)                   \
  struct Name {                                            \
    static constexpr MessageKind KIND = MessageKind::Name; \
    static constexpr Direction DIRECTION = Direction::direction;
#define ROOSTER_FIELD(Type, name) Type name{};
#define ROOSTER_BOUNDED(Type, name, limit) Type name{};
#define ROOSTER_END(Name)                                     \
  friend bool operator==(const Name&, const Name&) = default; \
  }                                                           \
  ;
#include "service/Messages.def"

template <MessageKind K>
struct MessageOfKind;
#define ROOSTER_RECORD(Name)
#define ROOSTER_MESSAGE(Name, direction)    \
  template <>                               \
  struct MessageOfKind<MessageKind::Name> { \
    using type = Name;                      \
  };
#define ROOSTER_FIELD(Type, name)
#define ROOSTER_BOUNDED(Type, name, limit)
#define ROOSTER_END(Name)
#include "service/Messages.def"

template <size_t... I>
std::variant<typename MessageOfKind<static_cast<MessageKind>(I)>::type...> MessageVariantOf(
    std::index_sequence<I...>);

// Any message; its index is its kind.
using Message = decltype(MessageVariantOf(std::make_index_sequence<MESSAGE_KIND_COUNT>{}));

inline MessageKind KindOf(const Message& message) {
  return static_cast<MessageKind>(message.index());
}
const char* KindName(MessageKind kind);
Direction DirectionOf(MessageKind kind);
Channel ChannelOf(MessageKind kind);

// The kind byte followed by the fields in table order. Encoding checks no bounds: a receiver refuses what
// breaks them.
std::vector<uint8_t> Encode(const Message& message);
void EncodeTo(const Message& message, std::vector<uint8_t>& out);

// Decodes one whole message travelling in direction `direction`. On failure returns nothing and sets
// `error` to the reason (truncated, oversized list, unknown kind or value type, wrong direction, bad
// text, trailing bytes...).
std::optional<Message> Decode(std::span<const uint8_t> bytes, Direction direction, std::string& error);

// The relay's path for the one message it gets most: a whole Stream read into `out`, whose storage is
// reused. False, with the reason in `error`, when the bytes are not a valid Stream.
bool DecodeStream(std::span<const uint8_t> bytes, Stream& out, std::string& error);

// What a packed StreamBatch entry may leave out: the view offset and data length of the entry before it.
struct StatePacking {
  int32_t viewOffset = 0;
  size_t length = 0;
};
// One StreamBatch entry packed after the entries that left `packing` (a fresh one for a batch's first),
// appended to `out`; `packing` then holds this entry's. A batch is the kind byte, the number of entries
// and the entries (see StreamBatchHeader).
void PackStreamState(const StreamState& state, StatePacking& packing, std::vector<uint8_t>& out);
void StreamBatchHeader(size_t count, std::vector<uint8_t>& out);
// The view a StreamBatch entry is for, and the entry for a state of `viewId` streamed by `sender`.
int32_t ViewIdOf(const StreamState& state);
VarInt ViewOffsetOf(int32_t sender, int32_t viewId);

}  // namespace service
