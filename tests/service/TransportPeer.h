#pragma once

// A client that speaks the protocol over any ClientTransport: it frames and encodes what it sends and
// decodes every datagram it polls into its inbox, with the time it was polled.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "service/ClientTransport.h"
#include "service/Framing.h"
#include "service/Protocol.h"

namespace service {

struct Arrival {
  double time;
  Channel channel;
  Message message;
};

class TransportPeer {
 public:
  explicit TransportPeer(ClientTransport& transport) : transport_(transport) {}

  ClientTransport& Transport() { return transport_; }
  bool Connected() const { return connected_; }
  // The last Disconnected event, once there is one.
  const std::optional<TransportEvent>& Ended() const { return ended_; }
  const std::vector<Arrival>& Inbox() const { return inbox_; }

  // One message in one datagram, on the message's channel.
  bool Send(const Message& message) {
    std::vector<uint8_t> datagram;
    AppendFrame(datagram, Encode(message));
    return transport_.Send(ChannelOf(KindOf(message)), datagram);
  }

  void Poll(double now) {
    for (TransportEvent& event : transport_.Poll(now)) {
      if (event.type == TransportEventType::Connected) connected_ = true;
      if (event.type == TransportEventType::Disconnected) {
        connected_ = false;
        ended_ = event;
      }
      if (event.type != TransportEventType::Received) continue;
      Frames frames = SplitFrames(event.bytes);
      EXPECT_EQ(frames.error, "");
      for (std::span<const uint8_t> frame : frames.messages) {
        std::string error;
        std::optional<Message> message = Decode(frame, Direction::ToClient, error);
        EXPECT_TRUE(message) << error;
        if (message) inbox_.push_back({now, event.channel, std::move(*message)});
      }
    }
  }

  template <class T>
  std::vector<T> All() const {
    std::vector<T> out;
    for (const Arrival& a : inbox_) {
      if (const T* m = std::get_if<T>(&a.message)) out.push_back(*m);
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

 private:
  ClientTransport& transport_;
  bool connected_ = false;
  std::optional<TransportEvent> ended_;
  std::vector<Arrival> inbox_;
};

}  // namespace service
