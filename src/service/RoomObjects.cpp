/*
 * Holds the objects of a room by view id and, beside them, one ordered log of spawns and buffered
 * calls. Three tallies shadow the log: Buffer raises them and Forget lowers them, so a call may
 * leave the log only through an erase that runs Forget. Replay looks up the object of each spawn
 * entry by id, which is why Remove clears the map and the log together.
 */
#include "service/RoomObjects.h"

#include <algorithm>

namespace service {

NetObject* RoomObjects::Find(int32_t viewId) {
  auto it = objects_.find(viewId);
  return it == objects_.end() ? nullptr : &it->second;
}

void RoomObjects::Add(NetObject object) {
  log_.push_back({object.viewId, object.creator, {}});
  int32_t viewId = object.viewId;
  objects_.emplace(viewId, std::move(object));
}

size_t RoomObjects::BufferedBytesOf(int32_t actor) const {
  auto it = bufferedBytesBySender_.find(actor);
  return it == bufferedBytesBySender_.end() ? 0 : it->second;
}

void RoomObjects::Forget(const LogEntry& entry) {
  // Spawn entries never entered the tallies, so they must not be taken out of them.
  if (entry.call.empty()) return;
  --bufferedCount_;
  bufferedBytes_ -= entry.call.size();
  auto it = bufferedBytesBySender_.find(entry.sender);
  it->second -= entry.call.size();
  // A sender whose last kept byte goes loses its entry; BufferedBytesOf then answers 0 by absence.
  if (it->second == 0) bufferedBytesBySender_.erase(it);
}

void RoomObjects::Remove(int32_t viewId) {
  objects_.erase(viewId);
  std::erase_if(log_, [&](const LogEntry& entry) {
    if (entry.viewId != viewId) return false;
    Forget(entry);
    return true;
  });
}

void RoomObjects::Buffer(int32_t sender, int32_t viewId, std::vector<uint8_t> encodedCall) {
  ++bufferedCount_;
  bufferedBytes_ += encodedCall.size();
  bufferedBytesBySender_[sender] += encodedCall.size();
  log_.push_back({viewId, sender, std::move(encodedCall)});
}

void RoomObjects::DropCallsOf(int32_t sender, const std::vector<int32_t>& viewIds) {
  std::erase_if(log_, [&](const LogEntry& entry) {
    if (entry.call.empty() || entry.sender != sender ||
        std::find(viewIds.begin(), viewIds.end(), entry.viewId) == viewIds.end()) {
      return false;
    }
    Forget(entry);
    return true;
  });
}

void RoomObjects::SetOwner(NetObject& object, int32_t owner) {
  object.owner = owner;
  // Sequence numbers belong to one owner's stream: after sample 900 of the old owner, sample 1 of
  // the new one must still pass AcceptSample.
  object.lastSequence.reset();
}

bool RoomObjects::AcceptSample(NetObject& object, uint32_t sequence) {
  // Strictly newer: after 7, a repeated 7 or a late 6 is refused, while 9 is taken, since gaps are
  // allowed.
  if (object.lastSequence && sequence <= *object.lastSequence) return false;
  object.lastSequence = sequence;
  return true;
}

Spawned SpawnedOf(const NetObject& object) {
  return Spawned{.sender = object.creator,
                 .viewId = object.viewId,
                 .owner = object.owner,
                 .templateName = object.templateName,
                 .position = object.position,
                 .rotation = object.rotation,
                 .group = object.group,
                 .sceneObject = object.sceneObject,
                 .ownership = object.ownership,
                 .data = object.data};
}

}  // namespace service
