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

Spawned SpawnedOf(const NetObject& object);

// The objects of one room and the log of spawns and buffered calls that a player who joins later
// receives, in their original order. Buffered calls are kept as they were encoded for the room.
class RoomObjects {
 public:
  NetObject* Find(int32_t viewId);
  const std::map<int32_t, NetObject>& All() const { return objects_; }
  size_t ObjectCount() const { return objects_.size(); }
  size_t BufferedCount() const { return bufferedCount_; }
  size_t BufferedBytes() const { return bufferedBytes_; }
  // Bytes of the buffered calls `actor` sent that are still kept.
  size_t BufferedBytesOf(int32_t actor) const;

  void Add(NetObject object);
  // Also drops the object's buffered calls.
  void Remove(int32_t viewId);
  // A buffered call of `sender` on `viewId`, encoded as the room sends it.
  void Buffer(int32_t sender, int32_t viewId, std::vector<uint8_t> encodedCall);
  // Drops the buffered calls `sender` made on any of `viewIds`.
  void DropCallsOf(int32_t sender, const std::vector<int32_t>& viewIds);
  void SetOwner(NetObject& object, int32_t owner);
  // False when the sample is not newer than the last one forwarded for the object.
  bool AcceptSample(NetObject& object, uint32_t sequence);

  // Each live object as spawned (with its current owner) or each buffered call, encoded, in order.
  template <class Visit>
  void Replay(Visit&& visit) const {
    for (const LogEntry& entry : log_) {
      if (entry.call.empty()) {
        visit(Encode(SpawnedOf(objects_.at(entry.viewId))), ChannelOf(MessageKind::Spawned));
      } else {
        visit(entry.call, ChannelOf(MessageKind::Called));
      }
    }
  }

 private:
  struct LogEntry {
    int32_t viewId;
    int32_t sender;
    std::vector<uint8_t> call;  // empty: the object's spawn
  };

  void Forget(const LogEntry& entry);

  std::map<int32_t, NetObject> objects_;
  std::vector<LogEntry> log_;
  size_t bufferedCount_ = 0;
  size_t bufferedBytes_ = 0;
  std::map<int32_t, size_t> bufferedBytesBySender_;
};

}  // namespace service
