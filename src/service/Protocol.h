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
inline constexpr uint16_t PROTOCOL_VERSION = 1;
inline constexpr uint16_t MIN_PROTOCOL_VERSION = 1;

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
// Tables inside tables inside a value go at most this deep.
inline constexpr int MAX_VALUE_DEPTH = 4;
// Actor n spawns view ids n * VIEW_ID_BLOCK to n * VIEW_ID_BLOCK + VIEW_ID_BLOCK - 1.
inline constexpr int32_t VIEW_ID_BLOCK = 1000;

enum class Direction : uint8_t { ToRelay, ToClient };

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

}  // namespace service
