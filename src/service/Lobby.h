#pragma once

#include <set>
#include <string>

#include "service/Datagram.h"
#include "service/PeerOutput.h"
#include "service/Room.h"

namespace service {

// The default lobby: its members get the list of visible rooms when they enter and one update per
// changed room each frame.
class Lobby {
 public:
  // Sends LobbyJoined and, to a peer not yet in the lobby, one RoomUpdate per visible room.
  void Enter(PeerId peer, const RoomMap& rooms, PeerOutput& out);
  void Exit(PeerId peer) { members_.erase(peer); }
  bool Contains(PeerId peer) const { return members_.contains(peer); }
  void MarkChanged(const std::string& room) { changed_.insert(room); }
  // RoomUpdate for each changed room still listed, RoomRemoved for the others.
  void Flush(const RoomMap& rooms, PeerOutput& out);

 private:
  std::set<PeerId> members_;
  std::set<std::string> changed_;
};

}  // namespace service
