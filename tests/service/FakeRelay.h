#pragma once

// A relay core driven by hand, and fake clients that speak the protocol to it: each client encodes what
// it sends and decodes everything the relay sends back into its inbox. Time moves only when a test says.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "service/Framing.h"
#include "service/Protocol.h"
#include "service/RelayCore.h"

namespace service {

class FakeRelay;

// Readable kinds and codes in test failures.
inline void PrintTo(MessageKind kind, std::ostream* os) {
  *os << KindName(kind);
}
inline void PrintTo(RefusalCode code, std::ostream* os) {
  *os << "RefusalCode " << static_cast<int>(code);
}

struct Received {
  Channel channel;
  Message message;
};

class FakeClient {
 public:
  FakeClient(FakeRelay& relay, PeerId peer) : relay_(relay), peer_(peer) {}

  PeerId Peer() const { return peer_; }
  // Actor number in the room last joined (0 before).
  int32_t Actor() const { return actor_; }
  bool Disconnected() const { return disconnected_; }

  // Each call is one datagram.
  void Send(const Message& message) { SendBatch({message}); }
  void SendBatch(const std::vector<Message>& messages);
  void SendRaw(const std::vector<uint8_t>& datagram);

  const std::vector<Received>& Inbox() const { return inbox_; }
  void Clear() { inbox_.clear(); }

  template <class T>
  std::vector<T> All() const {
    std::vector<T> out;
    for (const Received& r : inbox_) {
      if (const T* m = std::get_if<T>(&r.message)) out.push_back(*m);
    }
    return out;
  }
  template <class T>
  size_t Count() const {
    return All<T>().size();
  }
  // The states of every StreamBatch received, in order.
  std::vector<StreamState> States() const {
    std::vector<StreamState> out;
    for (const StreamBatch& batch : All<StreamBatch>())
      out.insert(out.end(), batch.states.begin(), batch.states.end());
    return out;
  }
  // A copy of the last message of that kind; fails the test when there is none.
  template <class T>
  T Last() const {
    std::vector<T> all = All<T>();
    EXPECT_FALSE(all.empty()) << "no " << KindName(T::KIND) << " received";
    return all.empty() ? T{} : all.back();
  }
  std::vector<MessageKind> Kinds() const {
    std::vector<MessageKind> out;
    for (const Received& r : inbox_) out.push_back(KindOf(r.message));
    return out;
  }

  // Called by FakeRelay.
  void Deliver(const Datagram& datagram);
  void MarkDisconnected() { disconnected_ = true; }

 private:
  FakeRelay& relay_;
  PeerId peer_;
  int32_t actor_ = 0;
  bool disconnected_ = false;
  std::vector<Received> inbox_;
};

class FakeRelay {
 public:
  explicit FakeRelay(RelaySettings settings = {}) : core_(std::move(settings)) {}

  RelayCore& Core() { return core_; }
  double Now() const { return now_; }
  void Advance(double seconds) { now_ += seconds; }

  // A transport connection without the Connect message.
  FakeClient& Open() {
    PeerId peer = nextPeer_++;
    clients_.emplace(peer, std::make_unique<FakeClient>(*this, peer));
    core_.OnConnect(peer, now_);
    return *clients_.at(peer);
  }
  // A connected client, its Welcome already received and cleared.
  FakeClient& Connect(const std::string& nickname) {
    FakeClient& client = Open();
    client.Send(service::Connect{.protocolVersion = PROTOCOL_VERSION,
                                 .appVersion = core_.Settings().appVersion,
                                 .nickname = nickname});
    Pump();
    EXPECT_EQ(client.Count<Welcome>(), 1u);
    client.Clear();
    return client;
  }
  // A connected client inside `room`, creating it if needed; inboxes untouched apart from its own Joined.
  FakeClient& ConnectInRoom(const std::string& nickname, const std::string& room, uint8_t maxPlayers = 10) {
    FakeClient& client = Connect(nickname);
    client.Send(CreateRoom{.name = room, .maxPlayers = maxPlayers, .visible = true, .open = true});
    Pump();
    if (client.Count<Joined>() == 0) {
      client.Clear();
      client.Send(JoinRoom{.name = room});
      Pump();
    }
    EXPECT_EQ(client.Count<Joined>(), 1u) << nickname << " did not get into " << room;
    client.Clear();
    return client;
  }
  void Disconnect(FakeClient& client) {
    client.MarkDisconnected();
    core_.OnDisconnect(client.Peer());
  }

  // One transport frame: Tick, deliver every datagram, carry out the disconnects.
  void Pump() {
    core_.Tick(now_);
    for (const Datagram& datagram : core_.TakeOutgoing()) {
      wire_.push_back(datagram);
      auto it = clients_.find(datagram.peer);
      if (it != clients_.end() && !it->second->Disconnected()) it->second->Deliver(datagram);
    }
    for (PeerId peer : core_.TakeDisconnects()) {
      auto it = clients_.find(peer);
      if (it != clients_.end()) it->second->MarkDisconnected();
      core_.OnDisconnect(peer);
    }
  }

  // Every datagram the relay has sent so far.
  const std::vector<Datagram>& Wire() const { return wire_; }

 private:
  RelayCore core_;
  double now_ = 100;
  PeerId nextPeer_ = 1;
  std::map<PeerId, std::unique_ptr<FakeClient>> clients_;
  std::vector<Datagram> wire_;
};

inline void FakeClient::SendBatch(const std::vector<Message>& messages) {
  std::vector<uint8_t> datagram;
  for (const Message& message : messages) AppendFrame(datagram, Encode(message));
  SendRaw(datagram);
}

inline void FakeClient::SendRaw(const std::vector<uint8_t>& datagram) {
  relay_.Core().OnReceive(peer_, datagram, relay_.Now());
}

inline void FakeClient::Deliver(const Datagram& datagram) {
  Frames frames = SplitFrames(datagram.bytes);
  EXPECT_EQ(frames.error, "");
  for (std::span<const uint8_t> frame : frames.messages) {
    std::string error;
    std::optional<Message> message = Decode(frame, Direction::ToClient, error);
    EXPECT_TRUE(message) << "relay sent an unreadable message: " << error;
    if (!message) continue;
    if (const Joined* joined = std::get_if<Joined>(&*message)) actor_ = joined->actor;
    EXPECT_EQ(ChannelOf(KindOf(*message)), datagram.channel) << KindName(KindOf(*message));
    inbox_.push_back({datagram.channel, std::move(*message)});
  }
}

}  // namespace service
