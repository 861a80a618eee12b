// Feeds arbitrary bytes to the message decoder and drives the relay core with several peers sending
// arbitrary datagrams and well-formed requests with arbitrary fields. Besides the sanitizers it checks
// that whatever decodes encodes back to the same message and that everything the relay sends decodes.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "service/Framing.h"
#include "service/Protocol.h"
#include "service/RelayCore.h"

namespace {

using namespace service;

// Fuzzes the relay on two levels. The raw input first goes through the decoder and back, then the
// same bytes serve as a script of connects, disconnects, clock steps, junk datagrams and valid
// requests for one RelayCore. After each step Drain takes what the core wants to send and checks
// that a client could decode it. A broken rule traps, so the fuzzer keeps the input.
constexpr PeerId MAX_PEER = 6;

void CheckRoundTrip(std::span<const uint8_t> bytes) {
  for (Direction direction : {Direction::ToRelay, Direction::ToClient}) {
    std::string error;
    std::optional<Message> message = Decode(bytes, direction, error);
    if (!message) continue;
    std::string again;
    // Messages are compared, not bytes, so an input that encodes the same message in another way
    // still passes.
    std::optional<Message> back = Decode(Encode(*message), direction, again);
    if (!back || !(*back == *message)) __builtin_trap();
  }
}

// A request the relay understands, with fields from the input, so that rooms, objects and calls come about.
Message Request(FuzzedDataProvider& in) {
  std::string room = in.ConsumeBool() ? "a" : "b";
  int32_t actor = in.ConsumeIntegralInRange<int32_t>(0, 4);
  // Ids come either from the small range 1 to 3 or from an actor's block: actor 2 with offset 1
  // gives 2 * VIEW_ID_BLOCK + 1. So few values make requests from different peers hit the same
  // object.
  int32_t viewId = in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(1, 3)
                                    : actor * VIEW_ID_BLOCK + in.ConsumeIntegralInRange<int32_t>(0, 2);
  uint8_t choice = in.ConsumeIntegralInRange<uint8_t>(0, 14);
  switch (choice) {
    case 0:
      return JoinLobby{};
    case 1:
      // Braced initializers are evaluated left to right, so the same input always gives the same
      // fields and a crash can be replayed.
      return CreateRoom{.name = room,
                        .maxPlayers = in.ConsumeIntegralInRange<uint8_t>(0, 4),
                        .visible = in.ConsumeBool(),
                        .open = in.ConsumeBool(),
                        .properties = {{"md", uint8_t(1)}, {"ps", std::string(in.ConsumeBool() ? "pw" : "")}},
                        .lobbyKeys = {"md", "ps"}};
    case 2:
      return JoinRoom{.name = room, .password = in.ConsumeBool() ? "pw" : ""};
    case 3:
      return JoinRandomRoom{.expected = {{"md", uint8_t(1)}},
                            .maxPlayers = in.ConsumeIntegralInRange<uint8_t>(0, 4)};
    case 4:
      return LeaveRoom{};
    case 5:
      return SetRoomProperties{.properties = {{"ps", std::string(in.ConsumeBool() ? "pw" : "")}}};
    case 6:
      return Kick{.actor = actor};
    case 7:
      return Spawn{.viewId = viewId,
                   .templateName = "t",
                   .sceneObject = viewId < VIEW_ID_BLOCK,
                   .ownership = static_cast<OwnershipMode>(in.ConsumeIntegralInRange<uint8_t>(0, 2))};
    case 8:
      return Destroy{.viewId = viewId};
    case 9:
      return RequestOwnership{
          .viewId = viewId, .reason = static_cast<OwnershipReason>(in.ConsumeIntegralInRange<uint8_t>(0, 1))};
    case 10:
      return Call{.viewId = viewId,
                  .method = "m",
                  .target = static_cast<CallTarget>(in.ConsumeIntegralInRange<uint8_t>(0, 4)),
                  .targetActor = actor,
                  .args = {int32_t(actor)}};
    case 11:
      return Stream{.viewId = viewId, .sequence = in.ConsumeIntegral<uint8_t>(), .data = {1, 2}};
    case 12:
      return SetNickname{.nickname = room};
    case 13:
      return Ping{.clientTime = 1};
    // Reached only by choice 14. It lets a peer that has already said hello send a second Connect.
    default:
      return Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = room};
  }
}

void Drain(RelayCore& core) {
  for (const Datagram& datagram : core.TakeOutgoing()) {
    Frames frames = SplitFrames(datagram.bytes);
    if (!frames.error.empty()) __builtin_trap();
    for (std::span<const uint8_t> frame : frames.messages) {
      std::string error;
      if (!Decode(frame, Direction::ToClient, error)) __builtin_trap();
    }
  }
  // Plays the transport's part by confirming each disconnect the relay asked for. Anything
  // OnDisconnect queues is checked by the next Drain.
  for (PeerId peer : core.TakeDisconnects()) core.OnDisconnect(peer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckRoundTrip({data, size});

  FuzzedDataProvider in(data, size);
  // The limits are low so that short inputs can reach them: peer ids run to 6 against 5 allowed
  // peers, and the rooms "a" and "b" already fill both places.
  RelayCore core(RelaySettings{.maxPeers = 5,
                               .maxRooms = 2,
                               .maxMessagesPerSecond = 40,
                               .maxMalformed = 3,
                               .helloTimeout = 2,
                               .maxBufferedPerRoom = 8,
                               .datagramBudget = 200});
  double now = 0;
  // Three peers say a valid hello up front, so the script can reach rooms and objects without
  // having to discover the handshake.
  for (PeerId peer = 1; peer <= 3; ++peer) {
    core.OnConnect(peer, now);
    std::vector<uint8_t> datagram;
    AppendFrame(datagram,
                Encode(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "p"}));
    core.OnReceive(peer, datagram, now);
  }
  // Choosing the peer uses up input on each pass, so the loop ends. When the bytes run out within
  // a pass, the provider returns the lowest value of each range, and Request then yields
  // JoinLobby.
  while (in.remaining_bytes() > 0) {
    PeerId peer = in.ConsumeIntegralInRange<PeerId>(1, MAX_PEER);
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
      case 0:
        core.OnConnect(peer, now);
        break;
      case 1:
        core.OnDisconnect(peer);
        break;
      case 2:
        // Time only moves forward, by at most 1.5 a step, so passing the hello timeout of 2 takes
        // at least two steps.
        now += in.ConsumeIntegralInRange<int>(0, 1500) / 1000.0;
        core.Tick(now);
        break;
      case 3: {
        std::vector<uint8_t> datagram = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 64));
        core.OnReceive(peer, datagram, now);
        break;
      }
      default: {
        std::vector<uint8_t> datagram;
        int count = in.ConsumeIntegralInRange<int>(1, 3);
        // Up to three requests share one datagram, which makes the relay split frames as well as
        // decode them.
        for (int i = 0; i < count; ++i) AppendFrame(datagram, Encode(Request(in)));
        core.OnReceive(peer, datagram, now);
        break;
      }
    }
    Drain(core);
  }
  // One more tick, so that even an input that never chose the clock step has a tick's output
  // checked.
  core.Tick(now);
  Drain(core);
  return 0;
}
