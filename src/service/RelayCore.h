#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "service/Datagram.h"
#include "service/Lobby.h"
#include "service/PeerOutput.h"
#include "service/Protocol.h"
#include "service/RelaySettings.h"
#include "service/RelayStats.h"
#include "service/Room.h"

namespace service {

// The relay as a pure state machine: a transport reports peers connecting, sending datagrams and going
// away, with the relay's clock in seconds; the core answers with datagrams to send and peers to
// disconnect. No sockets, no threads, no clock of its own.
//
// A transport's frame: report events (OnConnect, OnReceive, OnDisconnect), call Tick, send every
// datagram of TakeOutgoing on its channel, then disconnect every peer of TakeDisconnects after its
// last datagrams went out.
class RelayCore {
 public:
  explicit RelayCore(RelaySettings settings = {});

  void OnConnect(PeerId peer, double now);
  void OnReceive(PeerId peer, std::span<const uint8_t> datagram, double now);
  // The peer began sending a packet of `bytes` that the transport will not take: its connection cannot
  // carry anything after it, so the peer is told why and dropped.
  void OnOversized(PeerId peer, size_t bytes);
  // The transport lost the peer (or finished disconnecting it).
  void OnDisconnect(PeerId peer);
  // Sends this frame's room list updates and, ten times a second, times out silent new peers.
  void Tick(double now);

  // The datagrams due now (see FlushDelay); every one of a peer about to be disconnected.
  std::vector<Datagram> TakeOutgoing() { return out_.Take(now_, flushDelay_, disconnects_); }
  // Seconds until more datagrams are due, when some wait.
  std::optional<double> NextFlushIn() const { return out_.NextDue(now_, flushDelay_); }
  // How long a peer's messages wait for company: RelaySettings::flushDelay, scaled by the share of its
  // time the relay is busy when the transport reports it (SetBusy): none while the relay is mostly idle,
  // so that at low load a state leaves at once, the whole delay when it is busy most of the time, so
  // that under load a datagram carries many states.
  double FlushDelay() const { return flushDelay_; }
  void SetBusy(double busyShare);
  std::vector<PeerId> TakeDisconnects();

  RelayStats Stats() const;
  const RelaySettings& Settings() const { return settings_; }

 private:
  struct Session {
    PeerId peer = 0;
    bool connected = false;  // Connect accepted
    double since = 0;
    std::string nickname{};
    Room* room = nullptr;
    int32_t actor = 0;
    double windowStart = 0;
    int windowCount = 0;
    int malformed = 0;
  };

  void HandleFrame(Session& session, std::span<const uint8_t> frame);
  void CountMalformed(Session& session, RefusalCode code, const std::string& reason);
  void Refuse(Session& session, MessageKind request, int32_t subject, Refusal refusal);
  // Sends the reason, then disconnects.
  void Drop(Session& session, RefusalCode code, const std::string& reason);
  // Asks the transport to disconnect the peer once its last datagrams are out.
  void Disconnect(PeerId peer);
  // Takes the peer out of its room and the lobby and ends its session.
  void Forget(PeerId peer);
  void ExitRoom(Session& session, bool kicked, bool tellLeaver);
  void EnterRoom(Session& session, Room& room);
  // Creates the room and enters it, or refuses `request` saying why not.
  void Create(Session& s, MessageKind request, const CreateRoom& m);
  // The oldest room a random join with these wishes may enter, or null.
  Room* OldestMatching(const PropertyTable& expected, uint8_t maxPlayers) const;
  bool InRoom(Session& session, MessageKind request);

  void Handle(Session& s, const Connect& m);
  void Handle(Session& s, const Ping& m);
  void Handle(Session& s, const JoinLobby& m);
  void Handle(Session& s, const CreateRoom& m);
  void Handle(Session& s, const JoinRoom& m);
  void Handle(Session& s, const JoinRandomRoom& m);
  void Handle(Session& s, const JoinOrCreateRoom& m);
  void Handle(Session& s, const LeaveRoom& m);
  void Handle(Session& s, const SetRoomProperties& m);
  void Handle(Session& s, const SetNickname& m);
  void Handle(Session& s, const Kick& m);
  void Handle(Session& s, const Spawn& m);
  void Handle(Session& s, const Destroy& m);
  void Handle(Session& s, const RequestOwnership& m);
  void Handle(Session& s, const Call& m);
  void Handle(Session& s, const Stream& m);

  static constexpr double SILENCE_CHECK_INTERVAL = 0.1;

  RelaySettings settings_;
  double flushDelay_;
  double nextSilenceCheck_ = 0;
  PeerOutput out_;
  std::unordered_map<PeerId, Session> sessions_;
  // The Stream being handled, its storage kept from one to the next.
  Stream stream_;
  RoomMap rooms_;
  uint64_t nextRoomSerial_ = 0;
  Lobby lobby_;
  std::vector<PeerId> disconnects_;
  RelayStats stats_;
  // The clock reading of the event being handled.
  double now_ = 0;
};

}  // namespace service
