#include "service/PeerOutput.h"

#include <algorithm>
#include <iterator>

#include "service/Framing.h"

namespace service {

void PeerOutput::Send(PeerId peer, const Message& message) {
  scratch_.clear();
  EncodeTo(message, scratch_);
  SendEncoded(peer, ChannelOf(KindOf(message)), scratch_);
}

PeerOutput::Queues& PeerOutput::Enlist(PeerId peer) {
  Queues& queues = queues_[peer];
  if (!queues.listed) {
    queues.listed = true;
    waiting_.push_back(peer);
  }
  return queues;
}

void PeerOutput::SendEncoded(PeerId peer, Channel channel, std::span<const uint8_t> message) {
  Queues& queues = Enlist(peer);
  Append(channel == Channel::Reliable ? queues.reliable : queues.unreliable, message);
  ++messagesOut_;
}

// A frame adds at most 3 length bytes to a message of up to 2 MB, a batch's header 1 kind byte and at
// most 2 count bytes.
static constexpr size_t FRAME_OVERHEAD = 3;
static constexpr size_t BATCH_OVERHEAD = FRAME_OVERHEAD + 3;

void PeerOutput::Append(std::vector<std::vector<uint8_t>>& datagrams, std::span<const uint8_t> message) {
  if (datagrams.empty() || datagrams.back().size() + message.size() + FRAME_OVERHEAD > budget_) {
    // One allocation a datagram: it grows no further than the budget unless one message is larger.
    datagrams.emplace_back().reserve(std::max(budget_, message.size() + FRAME_OVERHEAD));
  }
  AppendFrame(datagrams.back(), message);
}

void PeerOutput::SendState(PeerId peer, const StreamState& state) {
  Queues& queues = Enlist(peer);
  const size_t before = queues.batch.size();
  StatePacking packing = queues.packing;
  PackStreamState(state, packing, queues.batch);
  if (queues.batchCount > 0 &&
      (queues.batch.size() + BATCH_OVERHEAD > budget_ || queues.batchCount == MAX_BATCHED_STATES)) {
    // It starts the next batch, packed as that one's first.
    queues.batch.resize(before);
    CloseBatch(queues);
    packing = {};
    PackStreamState(state, packing, queues.batch);
  }
  queues.packing = packing;
  ++queues.batchCount;
  ++messagesOut_;
}

void PeerOutput::CloseBatch(Queues& queues) {
  if (queues.batchCount == 0) return;
  scratch_.clear();
  StreamBatchHeader(queues.batchCount, scratch_);
  scratch_.insert(scratch_.end(), queues.batch.begin(), queues.batch.end());
  Append(queues.unreliable, scratch_);
  queues.batch.clear();
  queues.batchCount = 0;
  queues.packing = {};
}

std::vector<Datagram> PeerOutput::Take(double now, double delay, std::span<const PeerId> urgent) {
  std::vector<Datagram> out;
  // In peer order, whatever order they came in.
  std::sort(waiting_.begin(), waiting_.end());
  std::erase_if(waiting_, [&](PeerId peer) {
    Queues& queues = queues_.at(peer);
    if (!queues.since) queues.since = now;
    // A nanosecond's leeway: clock readings that are sums of steps land a hair short of the delay.
    const bool all = delay <= 0 || now - *queues.since + 1e-9 >= delay ||
                     std::find(urgent.begin(), urgent.end(), peer) != urgent.end();
    if (all) CloseBatch(queues);
    Move(peer, Channel::Reliable, queues.reliable, all, out);
    Move(peer, Channel::Unreliable, queues.unreliable, all, out);
    if (!all) return false;
    queues.since.reset();
    queues.listed = false;
    return true;
  });
  for (const Datagram& d : out) bytesOut_ += d.bytes.size();
  datagramsOut_ += out.size();
  return out;
}

void PeerOutput::Move(PeerId peer, Channel channel, std::vector<std::vector<uint8_t>>& datagrams, bool all,
                      std::vector<Datagram>& out) {
  const size_t count = all || datagrams.empty() ? datagrams.size() : datagrams.size() - 1;
  for (size_t i = 0; i < count; ++i) out.push_back({peer, channel, std::move(datagrams[i])});
  datagrams.erase(datagrams.begin(), datagrams.begin() + static_cast<std::ptrdiff_t>(count));
}

std::optional<double> PeerOutput::NextDue(double now, double delay) const {
  std::optional<double> next;
  for (PeerId peer : waiting_) {
    const Queues& queues = queues_.at(peer);
    const double due = queues.since ? std::max(0.0, *queues.since + delay - now) : delay;
    if (!next || due < *next) next = due;
  }
  return next;
}

void PeerOutput::Discard(PeerId peer) {
  queues_.erase(peer);
  std::erase(waiting_, peer);
}

}  // namespace service
