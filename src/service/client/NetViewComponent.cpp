/*
 * Ties one object to the room: it answers who owns the object, hands outgoing calls and ownership
 * requests to the client's NetObjects, and runs arriving calls on the handlers registered here. An
 * arriving call passes through Run, which looks up the name, then matches the arguments, then
 * checks the sender, and drops the call with a warning at the first step that fails. Ownership and
 * sender checks depend on the client being in a room; outside one, this client counts as the owner
 * and every sender is allowed.
 */
#include "service/client/NetViewComponent.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "service/client/NetworkClient.h"

namespace service {

namespace {

std::string Signature(const std::vector<const char*>& types) {
  std::string out;
  for (const char* type : types) {
    if (!out.empty()) out += ", ";
    out += type;
  }
  return out;
}

std::string Signature(const std::vector<core::NetValue>& values) {
  std::string out;
  for (const core::NetValue& value : values) {
    if (!out.empty()) out += ", ";
    out += core::NetValueTypeName(value);
  }
  return out;
}

CallTarget WireTarget(core::RpcTarget target) {
  switch (target) {
    case core::RpcTarget::All:
      return CallTarget::All;
    case core::RpcTarget::Others:
      return CallTarget::Others;
    case core::RpcTarget::MasterClient:
      return CallTarget::MasterClient;
    case core::RpcTarget::AllBuffered:
      return CallTarget::AllBuffered;
    case core::RpcTarget::AllViaServer:
      return CallTarget::AllViaServer;
  }
  // Reached only by a value outside the enum.
  return CallTarget::Others;
}

}  // namespace

NetworkClient* NetViewComponent::Client() const {
  return world().Find<NetworkClient>();
}

int NetViewComponent::OwnerActor() const {
  // An owner of 0 follows the master client: if the master changes from actor 1 to actor 4, the
  // answer changes with it although owner_ stays 0. Without a client the answer is 0.
  if (owner_ != 0) return owner_;
  const NetworkClient* client = Client();
  return client ? client->MasterClientActor() : 0;
}

bool NetViewComponent::IsOwnedLocally() const {
  const NetworkClient* client = Client();
  if (!client || !client->InRoom()) return true;
  return OwnerActor() == client->LocalActor();
}

void NetViewComponent::SendRpc(std::string_view name, core::RpcTarget target,
                               std::vector<core::NetValue> args) {
  world().Get<NetworkClient>().objects_.SendCall(*this, name, WireTarget(target), 0, std::move(args));
}

void NetViewComponent::SendRpcToPlayer(std::string_view name, int actor, std::vector<core::NetValue> args) {
  world().Get<NetworkClient>().objects_.SendCall(*this, name, CallTarget::Player, actor, std::move(args));
}

void NetViewComponent::RequestOwnership(OwnershipReason reason) {
  world().Get<NetworkClient>().objects_.RequestOwnership(*this, reason);
}

void NetViewComponent::SetStreamHandlers(std::function<void(core::StreamWriter&)> write,
                                         std::function<void(core::StreamReader&)> read) {
  streamWrite_ = std::move(write);
  streamRead_ = std::move(read);
}

void NetViewComponent::Awake() {
  // Only a placed view with an id attaches itself here. A spawned one is registered while it is
  // being built, and an id of 0 leaves the view unattached.
  if (!spawned_ && viewId != 0) world().Get<NetworkClient>().objects_.Attach(*this);
}

void NetViewComponent::OnDestroy() {
  if (NetworkClient* client = Client()) client->objects_.Detach(*this);
}

bool NetViewComponent::MaySend(core::RpcFrom from, int sender) const {
  const NetworkClient* client = Client();
  // Outside a room every view is this client's own.
  if (!client || !client->InRoom()) return true;
  switch (from) {
    case core::RpcFrom::Owner:
      return sender == OwnerActor();
    case core::RpcFrom::MasterClient:
      return sender == client->MasterClientActor();
    case core::RpcFrom::Anybody:
      return true;
  }
  return false;
}

// A handler with the same name and argument types replaces the earlier one; other argument types
// add an overload. Registering a name twice for one int keeps one handler, while one for two ints
// is added beside it.
void NetViewComponent::Register(std::string name, Handler handler) {
  std::vector<Handler>& handlers = handlers_[std::move(name)];
  for (Handler& existing : handlers) {
    // The type names are compared as text because equal names may lie at different addresses.
    // Lists of different length never match.
    if (std::equal(existing.signature.begin(), existing.signature.end(), handler.signature.begin(),
                   handler.signature.end(),
                   [](const char* a, const char* b) { return std::string_view(a) == b; })) {
      existing = std::move(handler);
      return;
    }
  }
  handlers.push_back(std::move(handler));
}

void NetViewComponent::Run(std::string_view method, const std::vector<core::NetValue>& args, int sender,
                           double sentTime) {
  auto it = handlers_.find(method);
  if (it == handlers_.end()) {
    world().logger().Write(engine::LogLevel::Warning, "call " + std::string(method) + " on view " +
                                                          std::to_string(viewId) + " dropped: no handler");
    return;
  }
  // Handlers are tried in the order they were registered, and the first whose types fit takes the
  // call.
  auto handler = std::find_if(it->second.begin(), it->second.end(),
                              [&](const Handler& candidate) { return Matches(candidate, args); });
  if (handler == it->second.end()) {
    world().logger().Write(engine::LogLevel::Warning, "call " + std::string(method) + " on view " +
                                                          std::to_string(viewId) + " dropped: arguments (" +
                                                          Signature(args) + ") do not match (" +
                                                          Signature(it->second.front().signature) + ")");
    return;
  }
  // This check has to follow the match, since each overload carries its own rule about who may
  // send it.
  if (!MaySend(handler->from, sender)) {
    if (NetworkClient* client = Client()) client->CountRefusedCall();
    world().logger().Write(engine::LogLevel::Warning,
                           "call " + std::string(method) + " on view " + std::to_string(viewId) +
                               " from actor " + std::to_string(sender) + " dropped: " +
                               (handler->from == core::RpcFrom::Owner ? "only its owner sends it"
                                                                      : "only the master client sends it"));
    return;
  }
  // The handler may register or remove handlers: call a copy.
  const RawHandler call = handler->call;
  // A handler may itself send a call that runs here at once, which sets callInfo_ anew. Restoring
  // the outer value lets a handler called by actor 3 still see sender 3 after such a nested call.
  const core::RpcInfo outer = callInfo_;
  callInfo_ = core::RpcInfo{.senderActor = sender, .sentTime = sentTime};
  call(args);
  callInfo_ = outer;
}

}  // namespace service
