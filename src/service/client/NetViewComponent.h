#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/NetView.h"
#include "engine/Component.h"
#include "service/Protocol.h"

namespace service {

class NetworkClient;

// The network identity of one object in a room (see core::NetView).
//
// Placed in a scene file as "NetView" with a fixed "viewId" from 1 to 999, it is a scene object of the
// room owned by the master client. Spawned through NetworkClient::Instantiate (or by another client's
// spawn), it sits on the template's root with the id, owner and spawn data of the spawn, all set before
// any component of the object wakes.
//
// Register handlers in Awake: a call that arrives together with its object's spawn is delivered as soon
// as the object is built.
class NetViewComponent : public engine::Component, public core::NetView {
 public:
  // Set in the scene file for a placed view; assigned by the spawn for a spawned one.
  int viewId = 0;
  // How the relay hands the view over on request ("ownership" in content).
  OwnershipMode ownership = OwnershipMode::Fixed;

  int ViewId() const override { return viewId; }
  int OwnerActor() const override;
  // Outside a room every view counts as this client's own.
  bool IsOwnedLocally() const override;
  bool IsSceneObject() const override { return sceneObject_ || !spawned_; }
  const std::vector<uint8_t>& SpawnData() const override { return spawnData_; }
  const core::RpcInfo& CallInfo() const override { return callInfo_; }
  // The actor that spawned the object (0 for a placed view).
  int CreatorActor() const { return creator_; }
  uint8_t Group() const { return group_; }
  // The template the object was spawned from; empty for a placed view.
  const std::string& TemplateName() const { return templateName_; }

  // All and AllBuffered run the handler here at once and reach the others; Others only the others;
  // MasterClient only the master client, even when that is this client.
  void SendRpc(std::string_view name, core::RpcTarget target, std::vector<core::NetValue> args) override;
  // Reaches that one player, even when it is this client ("UpdStateOnNew" for a player who joined).
  void SendRpcToPlayer(std::string_view name, int actor, std::vector<core::NetValue> args) override;
  // Asks to take the view over; the relay's ownership policy decides (Takeover views are granted).
  void RequestOwnership() override { RequestOwnership(OwnershipReason::Take); }
  // Boarding: the view is a vehicle this client boards.
  void RequestOwnership(OwnershipReason reason);
  // The owner's writer runs at the send rate after LateUpdate; everyone else's reader runs for each
  // sample newer than the last one read.
  void SetStreamHandlers(std::function<void(core::StreamWriter&)> write,
                         std::function<void(core::StreamReader&)> read) override;

  // Raised on every client when the relay moves the view: (new owner, previous owner).
  core::Event<int, int> OwnershipChanged;

  void Awake() override;
  void OnDestroy() override;

 protected:
  void Register(std::string name, Handler handler) override;

 private:
  friend class NetObjects;

  NetworkClient* Client() const;
  // Runs the handler of `method` for a call from `sender`; a call without a handler, with arguments of
  // other types or from a sender the handler does not allow is dropped with a log line.
  void Run(std::string_view method, const std::vector<core::NetValue>& args, int sender, double sentTime);
  // Whether `sender` is one `from` allows to call this view.
  bool MaySend(core::RpcFrom from, int sender) const;

  // Built by a network spawn rather than placed in a scene.
  bool spawned_ = false;
  // 0: the room's master client (a placed view the relay has not described).
  int owner_ = 0;
  int creator_ = 0;
  bool sceneObject_ = false;
  uint8_t group_ = 0;
  std::string templateName_;
  std::vector<uint8_t> spawnData_;
  core::RpcInfo callInfo_;
  // Per wire name, one handler per argument list.
  std::map<std::string, std::vector<Handler>, std::less<>> handlers_;
  std::function<void(core::StreamWriter&)> streamWrite_;
  std::function<void(core::StreamReader&)> streamRead_;
  uint32_t sentSequence_ = 0;
  // The tag of the last state read, and when (the client's local clock).
  std::optional<uint8_t> readTag_;
  double readTagTime_ = 0;
};

}  // namespace service
