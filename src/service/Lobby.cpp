/*
 * Keeps lobby members informed of rooms: Enter sends a newcomer the visible ones, and Flush then
 * sends the members what changed since the last flush.
 */
#include "service/Lobby.h"

namespace service {

void Lobby::Enter(PeerId peer, const RoomMap& rooms, PeerOutput& out) {
  const bool entering = members_.insert(peer).second;
  out.Send(peer, LobbyJoined{});
  // A member that asks again already has the list and hears every change.
  if (!entering) return;
  for (const auto& [name, room] : rooms) {
    if (room->Visible()) out.Send(peer, RoomUpdate{.room = room->LobbyInfo()});
  }
}

void Lobby::Flush(const RoomMap& rooms, PeerOutput& out) {
  // Without members the changes can be dropped, since whoever enters later gets the current list.
  if (members_.empty()) {
    changed_.clear();
    return;
  }
  for (const std::string& name : changed_) {
    auto it = rooms.find(name);
    if (it != rooms.end() && !it->second->Visible()) continue;
    // Encoded once for all members; a name no longer in the map goes out as a removal.
    std::vector<uint8_t> encoded = it != rooms.end() ? Encode(RoomUpdate{.room = it->second->LobbyInfo()})
                                                     : Encode(RoomRemoved{.name = name});
    for (PeerId peer : members_) out.SendEncoded(peer, Channel::Reliable, encoded);
  }
  changed_.clear();
}

}  // namespace service
