#include "service/RoomObjects.h"

#include <algorithm>

namespace service {

NetObject* RoomObjects::Find(int32_t viewId) {
  auto it = objects_.find(viewId);
  return it == objects_.end() ? nullptr : &it->second;
}

void RoomObjects::Add(NetObject object) {
  log_.push_back({object.viewId, std::nullopt});
  int32_t viewId = object.viewId;
  objects_.emplace(viewId, std::move(object));
}

void RoomObjects::Remove(int32_t viewId) {
  objects_.erase(viewId);
  std::erase_if(log_, [&](const LogEntry& entry) { return entry.viewId == viewId; });
}

void RoomObjects::Buffer(Called call) {
  int32_t viewId = call.viewId;
  log_.push_back({viewId, std::move(call)});
}

void RoomObjects::SetOwner(NetObject& object, int32_t owner) {
  object.owner = owner;
  object.lastSequence.reset();
}

bool RoomObjects::AcceptSample(NetObject& object, uint32_t sequence) {
  if (object.lastSequence && sequence <= *object.lastSequence) return false;
  object.lastSequence = sequence;
  return true;
}

std::vector<Message> RoomObjects::Replay() const {
  std::vector<Message> out;
  out.reserve(log_.size());
  for (const LogEntry& entry : log_) {
    if (entry.call) {
      out.emplace_back(*entry.call);
    } else {
      out.emplace_back(SpawnedOf(objects_.at(entry.viewId)));
    }
  }
  return out;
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
