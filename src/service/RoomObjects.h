#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "service/Protocol.h"

namespace service {

// A networked object as the relay keeps it.
struct NetObject {
  int32_t viewId = 0;
  int32_t creator = 0;
  int32_t owner = 0;
  std::string templateName{};
  Vector3 position{};
  Quaternion rotation{};
  uint8_t group = 0;
  bool sceneObject = false;
  OwnershipMode ownership = OwnershipMode::Fixed;
  Bytes data{};
  // The newest state stream sample forwarded since the object last changed hands.
  std::optional<uint32_t> lastSequence{};
};

// The objects of one room and the log of spawns and buffered calls that a player who joins later
// receives, in their original order.
class RoomObjects {
 public:
  NetObject* Find(int32_t viewId);
  const std::map<int32_t, NetObject>& All() const { return objects_; }
  // Entries in the replay log (spawns of live objects plus buffered calls).
  size_t LogSize() const { return log_.size(); }

  void Add(NetObject object);
  // Also drops the object's buffered calls.
  void Remove(int32_t viewId);
  void Buffer(Called call);
  void SetOwner(NetObject& object, int32_t owner);
  // False when the sample is not newer than the last one forwarded for the object.
  bool AcceptSample(NetObject& object, uint32_t sequence);

  // Each live object as spawned, with its current owner, and each buffered call.
  std::vector<Message> Replay() const;

 private:
  struct LogEntry {
    int32_t viewId;
    std::optional<Called> call;  // none: the object's spawn
  };

  std::map<int32_t, NetObject> objects_;
  std::vector<LogEntry> log_;
};

Spawned SpawnedOf(const NetObject& object);

}  // namespace service
