/*
 * Checks that messages turn into bytes and come back unchanged, and that malformed bytes are
 * refused with a reason. Samples() supplies typed messages that several tests encode and then
 * decode whole, cut short, lengthened or read in the wrong direction. Input that a typed message
 * could not express is written field by field through WireWriter and kept in a table beside the
 * error it must give. The remaining tests cover the values and property tables inside messages,
 * and the framing that packs several messages into one datagram.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "service/Framing.h"
#include "service/Protocol.h"
#include "service/WireWriter.h"

namespace service {
namespace {

using ::testing::HasSubstr;

// The casts and std::string wrappers fix the type each value travels with: "md" must come back as
// a byte, not as an int32_t of the same value.
PropertyTable RoomProperties() {
  return {{"md", uint8_t(2)}, {"mp", uint8_t(7)}, {"ps", std::string("")}, {"st", std::string("12.5")}};
}

// The values stand in the order of the ValueType enum, because ValuesKeepTheirTypes compares each
// position with the type's number; a new type belongs at its enum position. Nested tables, an
// empty byte array and a string with a two-byte character take the round trip through edge cases.
ValueList EveryValueType() {
  return {uint8_t(200),
          true,
          int16_t(-1234),
          int32_t(-70000),
          1.5f,
          -2.25,
          std::string("héllo"),
          Vector3{1, -2, 3.5f},
          Quaternion{0, 0.7071f, 0, 0.7071f},
          Bytes{0, 1, 255},
          IntList{-1, 0, 1 << 30},
          PropertyTable{{"inner", PropertyTable{{"deep", int32_t(3)}}}, {"a", Bytes{}}}};
}

// One message of every kind with fields that differ from their defaults.
std::vector<Message> Samples() {
  // A new message kind needs an entry here: SamplesCoverEveryMessageKind counts the kinds, and the
  // round trip, truncation and direction tests reach a kind only through this list. The
  // StreamBatch entry mixes small and large senders, a negative view offset, the highest tag and
  // empty data.
  return {
      Connect{.protocolVersion = 1, .appVersion = "v1", .nickname = "Rooster"},
      Ping{.clientTime = 12.25},
      JoinLobby{},
      CreateRoom{.name = "Game42",
                 .maxPlayers = 10,
                 .visible = true,
                 .open = true,
                 .properties = RoomProperties(),
                 .lobbyKeys = {"st", "md", "mp", "ps"}},
      JoinRoom{.name = "Game42", .password = "1234"},
      JoinRandomRoom{.expected = {{"md", uint8_t(1)}, {"ps", std::string("")}}, .maxPlayers = 10},
      LeaveRoom{},
      SetRoomProperties{.properties = {{"st", std::string("3.5")}}},
      SetNickname{.nickname = "Cock"},
      Kick{.actor = 3},
      Spawn{.viewId = 1001,
            .templateName = "Player",
            .position = {1, 2, 3},
            .rotation = {0, 1, 0, 0},
            .group = 1,
            .sceneObject = true,
            .ownership = OwnershipMode::Boarding,
            .data = {1, 2, 3, 4, 5}},
      Destroy{.viewId = 1001},
      RequestOwnership{.viewId = 5, .reason = OwnershipReason::Boarding},
      Call{.viewId = 1001,
           .method = "UpdStateOnNew",
           .target = CallTarget::Player,
           .targetActor = 2,
           .args = EveryValueType()},
      Stream{.viewId = 1001, .sequence = 77, .data = Bytes(14, 9)},
      Welcome{.protocolVersion = 1, .relayTime = 99.5},
      Refused{
          .request = MessageKind::JoinRoom, .code = RefusalCode::WrongPassword, .subject = 4, .reason = "no"},
      Dropped{.code = RefusalCode::Malformed, .disconnecting = true, .reason = "bad"},
      Pong{.clientTime = 1.5, .relayTime = 100.25},
      LobbyJoined{},
      RoomUpdate{.room = {.name = "Game42",
                          .playerCount = 3,
                          .maxPlayers = 10,
                          .open = true,
                          .hasPassword = true,
                          .properties = {{"md", uint8_t(1)}}}},
      RoomRemoved{.name = "Game42"},
      Joined{.name = "Game42",
             .actor = 2,
             .master = 1,
             .maxPlayers = 10,
             .visible = true,
             .open = true,
             .hasPassword = false,
             .properties = RoomProperties(),
             .lobbyKeys = {"md"},
             .players = {{1, "Ann"}, {2, "Bob"}}},
      Left{.kicked = true},
      PlayerJoined{.player = {3, "Cid"}},
      PlayerLeft{.actor = 3},
      MasterChanged{.master = 2},
      NicknameChanged{.actor = 2, .nickname = "Bobby"},
      PropertiesChanged{.sender = 1, .properties = {{"st", std::string("1.0")}}},
      Spawned{.sender = 1,
              .viewId = 7,
              .owner = 2,
              .templateName = "Car",
              .position = {4, 5, 6},
              .rotation = {},
              .group = 0,
              .sceneObject = true,
              .ownership = OwnershipMode::Takeover,
              .data = {}},
      Destroyed{.sender = 1, .viewId = 7},
      OwnerChanged{.viewId = 7, .owner = 2, .previousOwner = 1},
      Called{.sender = 2, .viewId = 1001, .method = "DamageRPC", .args = {12.5f, int32_t(2001)}},
      StreamBatch{.states = {{.sender = {2}, .viewOffset = {1}, .tag = 78, .data = Bytes(14, 3)},
                             {.sender = {63}, .viewOffset = {1}, .tag = 9, .data = Bytes(14, 4)},
                             {.sender = {300}, .viewOffset = {-299'999}, .tag = 255, .data = {}}}},
      JoinOrCreateRoom{.expected = {{"md", uint8_t(1)}, {"ps", std::string("")}},
                       .maxPlayers = 10,
                       .name = "Game7",
                       .visible = true,
                       .open = true,
                       .properties = {{"md", uint8_t(1)}, {"mp", uint8_t(3)}, {"ps", std::string("")}},
                       .lobbyKeys = {"st", "md", "mp", "ps"}},
  };
}

TEST(Protocol, SamplesCoverEveryMessageKind) {
  // A set, so two samples of one kind count once and cannot hide a kind that has none.
  std::set<MessageKind> kinds;
  for (const Message& m : Samples()) kinds.insert(KindOf(m));
  EXPECT_EQ(kinds.size(), MESSAGE_KIND_COUNT);
}

TEST(Protocol, EveryMessageSurvivesEncodeAndDecode) {
  for (const Message& m : Samples()) {
    std::string error;
    // DirectionOf gives the side that may receive the kind; with the other one Decode would refuse
    // the message.
    std::optional<Message> back = Decode(Encode(m), DirectionOf(KindOf(m)), error);
    ASSERT_TRUE(back) << KindName(KindOf(m)) << ": " << error;
    EXPECT_TRUE(*back == m) << KindName(KindOf(m));
  }
}

// A room's worth of states in one batch, as the relay packs them for one player: every sender, the small
// actor numbers and the large ones, views of the sender's block and others, sizes that repeat and sizes
// that change. They come back in their order, and a state whose view offset and size repeat the one
// before it costs two bytes besides its data.
TEST(Protocol, PackedStatesComeBackInOrderWithTwoByteHeaders) {
  StreamBatch batch;
  for (uint32_t i = 0; i < 40; ++i) {
    // Senders run from 1 to 30 and then jump: i = 30 gives 60 + 210 = 270, i = 39 gives 333.
    const uint32_t sender = i < 30 ? i + 1 : 60 + i * 7;
    // Every tenth state is for a view outside its sender's block: at i = 9 the sender is 10, and
    // 10 * VIEW_ID_BLOCK plus the offset is view 5. The offset changes there and back again, which
    // interrupts the run of equal ones.
    const int32_t offset = i % 10 == 9 ? -static_cast<int32_t>(sender) * VIEW_ID_BLOCK + 5 : 1;
    batch.states.push_back({.sender = {sender},
                            .viewOffset = {offset},
                            .tag = uint8_t(i * 3),
                            .data = Bytes(i < 20 ? 14 : 9, uint8_t(i))});
  }
  std::vector<uint8_t> bytes = Encode(batch);
  std::string error;
  std::optional<Message> back = Decode(bytes, Direction::ToClient, error);
  ASSERT_TRUE(back) << error;
  EXPECT_TRUE(std::get<StreamBatch>(*back) == batch);

  // Fifteen senders with the same offset and length, so only the first state pays for them: 2 + 18
  // + 14 * 16 = 244 bytes in all.
  StreamBatch room;
  for (uint32_t sender = 1; sender <= 15; ++sender)
    room.states.push_back({.sender = {sender}, .viewOffset = {1}, .tag = 7, .data = Bytes(14, 1)});
  // Kind and count; the first state with its offset and length; then head and tag only.
  EXPECT_EQ(Encode(room).size(), 2u + (4 + 14) + 14 * (2 + 14));
}

TEST(Protocol, EveryTruncationIsRefused) {
  for (const Message& m : Samples()) {
    std::vector<uint8_t> bytes = Encode(m);
    // Stops one byte short of the whole message, so a cut at a field boundary must fail too; a
    // last field that may be left out would break this. For kinds without fields, such as
    // JoinLobby, n = 0 is the only cut.
    for (size_t n = 0; n < bytes.size(); ++n) {
      // A fresh string for each cut, so the check below proves that this very call gave a reason.
      std::string error;
      EXPECT_FALSE(Decode(std::span(bytes).first(n), DirectionOf(KindOf(m)), error))
          << KindName(KindOf(m)) << " cut to " << n << " bytes";
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(Protocol, TrailingBytesAndTheWrongDirectionAreRefused) {
  for (const Message& m : Samples()) {
    std::vector<uint8_t> bytes = Encode(m);
    Direction direction = DirectionOf(KindOf(m));
    Direction other = direction == Direction::ToRelay ? Direction::ToClient : Direction::ToRelay;
    std::string error;
    // The bytes are whole and valid here and only the side is wrong, so the error has to name the
    // kind.
    EXPECT_FALSE(Decode(bytes, other, error));
    EXPECT_THAT(error, HasSubstr(KindName(KindOf(m))));
    bytes.push_back(0);
    EXPECT_FALSE(Decode(bytes, direction, error));
    EXPECT_THAT(error, HasSubstr("1 bytes after the last field"));
  }
}

TEST(Protocol, ConnectKeepsItsVersionFirst) {
  // 0x0102 has two different bytes, so the checks show their order: low byte first, right behind
  // the kind. The first three bytes are enough to learn the kind and the version.
  std::vector<uint8_t> bytes = Encode(Connect{.protocolVersion = 0x0102, .appVersion = "v1", .nickname = ""});
  EXPECT_EQ(bytes[0], static_cast<uint8_t>(MessageKind::Connect));
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 0x02);
  EXPECT_EQ(bytes[2], 0x01);
}

// Raw message bytes built field by field.
struct Bad {
  const char* what;
  std::vector<uint8_t> bytes;
  // Part of the expected error, matched as a substring.
  const char* error;
};

// Encode takes a typed message, which cannot hold a bool of 2, so these bytes go around it. The
// kind comes first, then whatever the callback writes, complete or not.
std::vector<uint8_t> Raw(MessageKind kind, const std::function<void(WireWriter&)>& fields) {
  std::vector<uint8_t> out{static_cast<uint8_t>(kind)};
  WireWriter w(out);
  fields(w);
  return out;
}

// A Call on view 1 with the given encoded arguments.
std::vector<uint8_t> CallWithArgs(const std::function<void(WireWriter&)>& args) {
  // The fields ahead of the arguments are valid, so decoding gets as far as the arguments. The
  // callback writes their count itself, which lets a case announce more than it brings.
  return Raw(MessageKind::Call, [&](WireWriter& w) {
    w.U32(1);
    w.Text("m");
    w.U8(0);
    w.U32(0);
    args(w);
  });
}

TEST(Protocol, IllFormedInputIsRefusedWithAReason) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  // Several cases end right after the bad field. Decode has to report that field before it misses
  // the ones behind it, so the fields ahead must stay valid and in wire order.
  const Bad cases[] = {
      {"empty", {}, "empty message"},
      {"unknown kind", {250}, "unknown message kind 250"},
      {"nickname too long",
       Raw(MessageKind::Connect,
           [](WireWriter& w) {
             // Version and app version are fine; 33 letters are one more than a nickname may have.
             w.U16(1);
             w.Text("v1");
             w.Text(std::string(33, 'a'));
           }),
       "Connect: nickname: length 33 exceeds 32"},
      {"invalid UTF-8", Raw(MessageKind::SetNickname, [](WireWriter& w) { w.Text("\xC3\x28"); }),
       "nickname: text is not valid UTF-8"},
      {"overlong UTF-8", Raw(MessageKind::SetNickname, [](WireWriter& w) { w.Text("\xC0\xAF"); }),
       "not valid UTF-8"},
      {"bool that is 2",
       Raw(MessageKind::CreateRoom,
           [](WireWriter& w) {
             w.Text("r");
             w.U8(4);
             w.U8(2);
           }),
       "visible: bool byte 2 is neither 0 nor 1"},
      {"target out of range",
       Raw(MessageKind::Call,
           [](WireWriter& w) {
             w.U32(1);
             w.Text("m");
             w.U8(9);
           }),
       "target: enum value 9 out of range"},
      {"unknown value type", CallWithArgs([](WireWriter& w) {
         w.Length(1);
         w.U8(99);
       }),
       "args: unknown value type 99"},
      {"too many arguments", CallWithArgs([](WireWriter& w) { w.Length(MAX_ARGS + 1); }),
       "length 33 exceeds 32"},
      {"list longer than the message", CallWithArgs([](WireWriter& w) { w.Length(20); }), "truncated"},
      {"huge length", CallWithArgs([](WireWriter& w) {
         // The one argument claims a million bytes and brings none; the error quotes the claimed
         // length.
         w.Length(1);
         w.U8(static_cast<uint8_t>(ValueType::ByteArray));
         w.Length(1'000'000);
       }),
       "truncated: length 1000000"},
      {"length wider than 32 bits", CallWithArgs([](WireWriter& w) {
         // Raw bytes instead of Length(), because the number they spell is wider than 32 bits.
         for (int i = 0; i < 5; ++i) w.U8(0xFF);
       }),
       "length does not fit in 32 bits"},
      {"not a number",
       Raw(MessageKind::Spawn,
           [&](WireWriter& w) {
             w.U32(1000);
             w.Text("Player");
             w.F32(nan);
           }),
       "position: float is not a finite number"},
      {"infinite time", Raw(MessageKind::Ping, [](WireWriter& w) { w.F64(HUGE_VAL); }),
       "not a finite number"},
      {"duplicate key",
       Raw(MessageKind::SetRoomProperties,
           [](WireWriter& w) {
             // Both entries are well formed by themselves; only the repeated key is wrong.
             w.Length(2);
             for (int i = 0; i < 2; ++i) {
               w.Text("md");
               w.U8(static_cast<uint8_t>(ValueType::Byte));
               w.U8(1);
             }
           }),
       "key \"md\" appears twice"},
      {"tables nested too deep", CallWithArgs([](WireWriter& w) {
         w.Length(1);
         // The <= writes one table more than allowed: with the limit of 4, depths 0 to 4 make five
         // tables, each the only entry of the one around it.
         for (int depth = 0; depth <= MAX_VALUE_DEPTH; ++depth) {
           w.U8(static_cast<uint8_t>(ValueType::Table));
           w.Length(1);
           w.Text("k");
         }
         // The innermost table gets a proper value, so the depth is the only thing wrong.
         w.U8(static_cast<uint8_t>(ValueType::Byte));
         w.U8(0);
       }),
       "nested deeper than 4"},
  };
  for (const Bad& c : cases) {
    std::string error;
    // The kinds in the table are requests to the relay; the other direction would refuse them
    // before their fields mattered.
    EXPECT_FALSE(Decode(c.bytes, Direction::ToRelay, error)) << c.what;
    EXPECT_THAT(error, HasSubstr(c.error)) << c.what;
  }
}

TEST(Protocol, PropertyTablesAreOrderedByKey) {
  PropertyTable a{{"st", std::string("1")}, {"md", uint8_t(1)}};
  PropertyTable b{{"md", uint8_t(1)}, {"st", std::string("1")}};
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.begin()->key, "md");
  // Set replaces the value of a key that is already there, so the size stays 2.
  a.Set("md", uint8_t(2));
  EXPECT_EQ(a.Size(), 2u);
  ASSERT_NE(a.Find("md"), nullptr);
  EXPECT_EQ(*a.Find("md")->As<uint8_t>(), 2);
  EXPECT_EQ(a.Find("mp"), nullptr);
  b.Set("md", uint8_t(2));
  // Equal tables must give equal bytes, although a and b were filled in opposite order.
  EXPECT_EQ(Encode(SetRoomProperties{.properties = a}), Encode(SetRoomProperties{.properties = b}));
}

TEST(Protocol, ValuesKeepTheirTypes) {
  ValueList values = EveryValueType();
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(static_cast<size_t>(values[i].Type()), i);
  EXPECT_EQ(Value(std::string("x")).Type(), ValueType::String);
  EXPECT_STREQ(ValueTypeName(ValueType::Quaternion), "quaternion");
}

TEST(Framing, SplitsFramesAndKeepsTheWholeOnesOfABrokenDatagram) {
  std::vector<uint8_t> datagram;
  AppendFrame(datagram, Encode(Ping{.clientTime = 1}));
  // 300 does not fit into a single byte, so this frame needs a longer length in front.
  AppendFrame(datagram, std::vector<uint8_t>(300, 7));
  // An empty message is still a frame and must come back as one of zero bytes.
  AppendFrame(datagram, {});
  Frames frames = SplitFrames(datagram);
  ASSERT_EQ(frames.messages.size(), 3u);
  EXPECT_EQ(frames.error, "");
  EXPECT_EQ(frames.messages[1].size(), 300u);
  EXPECT_EQ(frames.messages[2].size(), 0u);

  datagram.push_back(50);  // a frame of 50 bytes with none behind it
  frames = SplitFrames(datagram);
  // The whole frames are kept beside the error, which counts from 1: three good ones, then "frame
  // 4".
  EXPECT_EQ(frames.messages.size(), 3u);
  EXPECT_THAT(frames.error, HasSubstr("frame 4: truncated"));
}

}  // namespace
}  // namespace service
