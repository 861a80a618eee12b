#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/NetValue.h"
#include "core/RpcTarget.h"

namespace core {

// Who may send a remote call: the view's owner, the room's master client, or any player of the room
// (whose handler then checks what it can). A call from anybody else is dropped before its handler runs.
enum class RpcFrom : uint8_t { Owner, MasterClient, Anybody };

// Who sent the remote call being handled, as stamped by the relay.
struct RpcInfo {
  int senderActor = 0;
  double sentTime = 0;  // network clock
};

// Values written by an object's owner at the send rate, read in the same order by everyone else.
class StreamWriter {
 public:
  virtual ~StreamWriter() = default;
  virtual void Write(const NetValue& value) = 0;
};

class StreamReader {
 public:
  virtual ~StreamReader() = default;
  // The next value, if there is one of type T; otherwise false and nothing is consumed.
  template <class T>
  bool Read(T& out) {
    const NetValue* next = Peek();
    if (!next || !std::holds_alternative<T>(*next)) return false;
    out = std::get<T>(*next);
    Advance();
    return true;
  }

 protected:
  virtual const NetValue* Peek() const = 0;
  virtual void Advance() = 0;
};

// The network identity of one object in the room: a view id unique in the room, an owner, remote
// calls by method name with typed arguments, a state stream, and ownership transfer on request.
class NetView {
 public:
  using RawHandler = std::function<void(const std::vector<NetValue>& args)>;
  struct Handler {
    std::vector<const char*> signature;  // wire type names, for mismatch logs
    RpcFrom from = RpcFrom::Owner;
    RawHandler call;  // only for arguments that pass Matches(), from a sender `from` allows
  };

  virtual ~NetView() = default;

  virtual int ViewId() const = 0;
  virtual int OwnerActor() const = 0;
  virtual bool IsOwnedLocally() const = 0;
  virtual bool IsSceneObject() const = 0;
  // The spawn data bytes given when the object was spawned over the network.
  virtual const std::vector<uint8_t>& SpawnData() const = 0;
  // Sender of the call being handled right now.
  virtual const RpcInfo& CallInfo() const = 0;

  virtual void SendRpc(std::string_view name, RpcTarget target, std::vector<NetValue> args) = 0;
  virtual void SendRpcToPlayer(std::string_view name, int actor, std::vector<NetValue> args) = 0;
  virtual void RequestOwnership() = 0;
  virtual void SetStreamHandlers(std::function<void(StreamWriter&)> write,
                                 std::function<void(StreamReader&)> read) = 0;

  // Sends a call with the exact C++ types of its arguments as wire types.
  template <class... Args>
  void RPC(std::string_view name, RpcTarget target, Args&&... args) {
    SendRpc(name, target, {NetValue(std::forward<Args>(args))...});
  }
  template <class... Args>
  void RPCToPlayer(std::string_view name, int actor, Args&&... args) {
    SendRpcToPlayer(name, actor, {NetValue(std::forward<Args>(args))...});
  }

  // Registers the handler of a wire name and says who may send it. A call whose arguments differ in
  // count or type is dropped, and so is a call from a sender `from` does not allow. Components of one
  // object may each handle a name with arguments of their own: a call runs the handler its arguments
  // match (registering the same name and argument types again replaces the handler).
  template <class... Args>
  void On(std::string name, RpcFrom from, std::function<void(Args...)> handler) {
    Handler h;
    h.signature = {NetTypeName<std::decay_t<Args>>()...};
    h.from = from;
    h.call = [handler = std::move(handler)](const std::vector<NetValue>& args) {
      Dispatch<std::decay_t<Args>...>(handler, args, std::index_sequence_for<Args...>{});
    };
    Register(std::move(name), std::move(h));
  }

  // True when the arguments fit the handler's signature.
  static bool Matches(const Handler& handler, const std::vector<NetValue>& args) {
    if (handler.signature.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
      if (std::string_view(handler.signature[i]) != NetValueTypeName(args[i])) return false;
    }
    return true;
  }

 protected:
  virtual void Register(std::string name, Handler handler) = 0;

 private:
  template <class... Args, class F, size_t... I>
  static void Dispatch(const F& handler, const std::vector<NetValue>& args, std::index_sequence<I...>) {
    handler(std::get<Args>(args[I])...);
  }
};

}  // namespace core
