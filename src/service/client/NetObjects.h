#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "core/NetValue.h"
#include "engine/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "service/Protocol.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace service {

class NetworkClient;
class NetViewComponent;

// The networked objects of the room as one client sees them: its views by id, spawns and destroys,
// owner changes, remote calls and state streams. A part of NetworkClient.
//
// Two kinds of views: spawned ones, built from a template by a network spawn (ids in the spawner's
// block, or 1 to 999 for scene objects), and views placed in a scene file with a fixed id from 1 to 999.
// The master client announces a placed view to the relay so that calls to it can be routed; until the
// relay has described a placed view, it belongs to the room's master client.
class NetObjects {
 public:
  NetObjects(NetworkClient& client, engine::World& world);

  NetViewComponent* Find(int32_t viewId) const;

  engine::GameObject* Instantiate(std::string_view templateName, const engine::Vec3& position,
                                  const engine::Quat& rotation, uint8_t group, Bytes data,
                                  std::optional<OwnershipMode> ownership, bool sceneObject);
  bool Destroy(NetViewComponent& view);

  // Called by views.
  void Attach(NetViewComponent& view);
  void Detach(NetViewComponent& view);
  void SendCall(NetViewComponent& view, std::string_view method, CallTarget target, int32_t targetActor,
                std::vector<core::NetValue> args);
  void RequestOwnership(NetViewComponent& view, OwnershipReason reason);

  // Called by the client for what the relay sent.
  void OnSpawned(const Spawned& m);
  void OnDestroyed(const Destroyed& m);
  void OnOwnerChanged(const OwnerChanged& m);
  void OnCalled(const Called& m);
  void OnStreamBatch(const StreamBatch& m);
  void OnSpawnRefused(const Refused& m);

  // Every owned view with a stream writer writes one sample (at the send rate).
  void WriteStreams();
  // The master client tells the relay about placed views it does not know yet: on entering the room,
  // on becoming master, and when a placed view wakes.
  void AnnouncePlacedViews();
  // The room is over for this client: spawned objects go, placed views forget their room.
  void EndRoom();

 private:
  void OnState(const StreamState& state);
  void Announce(NetViewComponent& view);
  int32_t FreeViewId(bool sceneObject);
  // Builds the template with a NetView on its root, registered under `viewId`; inside a spawn batch, so
  // that the caller sets the view up before anything wakes.
  engine::GameObject* Build(const std::string& templateName, const Vector3& position,
                            const Quaternion& rotation, int32_t viewId);

  NetworkClient& client_;
  engine::World& world_;
  std::map<int32_t, engine::Ref<NetViewComponent>> views_;
  // Placed views the relay knows in this room (described or announced), with their owners.
  std::map<int32_t, int32_t> placedOwners_;
  int32_t nextSuffix_ = 1;
  int32_t nextSceneId_ = VIEW_ID_BLOCK - 1;
};

}  // namespace service
