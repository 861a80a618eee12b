#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "service/Datagram.h"
#include "service/PeerOutput.h"
#include "service/Protocol.h"
#include "service/Refusal.h"
#include "service/RelaySettings.h"
#include "service/RelayStats.h"
#include "service/RoomObjects.h"

namespace service {

// One room: its players with actor numbers and the master client, its properties and password, and its
// networked objects. Every message it sends goes through `out`; senders are stamped here, from the actor
// the relay knows, never from what a client wrote.
class Room {
 public:
  // `request` must have passed CheckCreate.
  Room(const CreateRoom& request, uint64_t serial, PeerOutput& out, const RelaySettings& settings,
       RelayStats& stats);

  static Outcome CheckCreate(const CreateRoom& request);

  const std::string& Name() const { return name_; }
  // Rooms created earlier have lower serials.
  uint64_t Serial() const { return serial_; }
  bool Visible() const { return visible_; }
  bool Empty() const { return members_.empty(); }
  bool Has(int32_t actor) const { return members_.contains(actor); }
  int32_t Master() const { return master_; }
  PeerId PeerOf(int32_t actor) const { return members_.at(actor).peer; }

  Outcome CheckJoin(const std::string& password) const;
  // Open, visible, not full, no password, every expected property equal, and the size asked for.
  bool MatchesRandom(const PropertyTable& expected, uint8_t maxPlayers) const;
  // The lobby's view: lobby-visible properties only, and never a password.
  RoomInfo LobbyInfo() const;

  // Sends Joined and the replay to the newcomer and PlayerJoined to the others; returns the actor number.
  int32_t Enter(PeerId peer, const std::string& nickname);
  // Removes the player: its own objects are destroyed, scene objects it held pass to the master client,
  // objects it held of other players go back to their creators. `tellLeaver` sends it Left.
  void Exit(int32_t actor, bool kicked, bool tellLeaver);

  Outcome OnSetProperties(int32_t actor, const PropertyTable& changes);
  void OnSetNickname(int32_t actor, const std::string& nickname);
  Outcome OnSpawn(int32_t actor, const Spawn& request);
  Outcome OnDestroy(int32_t actor, const Destroy& request);
  Outcome OnRequestOwnership(int32_t actor, const RequestOwnership& request);
  Outcome OnCall(int32_t actor, const Call& request);
  Outcome OnStream(int32_t actor, const Stream& request);

 private:
  // Whether the room has space for a buffered call of `bytes` from `actor`.
  Outcome CheckBuffer(int32_t actor, size_t bytes) const;

  struct Member {
    PeerId peer;
    std::string nickname;
  };

  static Outcome CheckProperties(const PropertyTable& properties);
  void Broadcast(const std::vector<uint8_t>& encoded, Channel channel, int32_t except);
  void SendToAll(const Message& message, int32_t except = 0);
  void SendTo(int32_t actor, const std::vector<uint8_t>& encoded, Channel channel);

  std::string name_;
  uint64_t serial_;
  uint8_t maxPlayers_;
  bool visible_;
  bool open_;
  PropertyTable properties_;
  // What the room was created with, and its password: only the master client changes them.
  std::vector<std::string> creationKeys_;
  StringList lobbyKeys_;
  std::map<int32_t, Member> members_;
  int32_t nextActor_ = 1;
  int32_t master_ = 0;
  RoomObjects objects_;
  // The state being passed on, its storage kept from one to the next.
  StreamState state_;
  PeerOutput& out_;
  const RelaySettings& settings_;
  RelayStats& stats_;
};

using RoomMap = std::map<std::string, std::unique_ptr<Room>>;

}  // namespace service
