/*
 * Simulates one direction of a connection by giving each packet an arrival time and keeping it in
 * a map sorted by that time. Send picks the ordered or the unreliable path, Queue stamps the
 * packet, and TakeDue removes what has arrived.
 */
#include "service/LoopbackLink.h"

#include <algorithm>

namespace service {

// Latency 0.1 gives 0.2; latency 0.01 gives 0.02, raised to 0.05.
double LinkConditions::RetransmitDelay() const {
  return std::max(2 * latency, MIN_RETRANSMIT_DELAY);
}

void LoopbackLink::Send(LoopbackPacket packet, double now, LinkRandom& random) {
  const LinkConditions& c = conditions;
  double due = now + c.latency + c.jitter * random.Uniform();
  bool ordered = packet.kind != LoopbackPacket::Kind::Data || packet.channel == Channel::Reliable;
  if (ordered) {
    bool reliableData = packet.kind == LoopbackPacket::Kind::Data;
    if (reliableData && LinkRandom::Uniform(random.reliableLosses) < c.loss) due += c.RetransmitDelay();
    // A packet due at 1.1 after one due at 1.3 also arrives at 1.3, behind it by send count.
    orderedDue_ = std::max(due, orderedDue_);
    Queue(std::move(packet), orderedDue_, random);
    return;
  }
  // All three are drawn before any is acted on, so a loss does not shift the draws that follow.
  bool dropped = random.Uniform() < c.loss;
  bool twice = random.Uniform() < c.duplicate;
  bool holdBack = random.Uniform() < c.reorder;
  if (dropped) {
    ++lost;
    return;
  }
  std::vector<std::pair<double, LoopbackPacket>> copies;
  if (twice) {
    ++duplicated;
    copies.emplace_back(now + c.latency + c.jitter * random.Uniform(), packet);
  }
  copies.emplace_back(due, std::move(packet));
  for (auto& [copyDue, copy] : copies) {
    if (holdBack) {
      held_.emplace_back(copyDue, std::move(copy));
      continue;
    }
    Queue(std::move(copy), copyDue, random);
    // Queued after the new copy and never due earlier, so on a tie the higher count still puts
    // them behind it.
    for (auto& [heldDue, held] : held_) Queue(std::move(held), std::max(heldDue, copyDue), random);
    held_.clear();
  }
}

void LoopbackLink::Queue(LoopbackPacket packet, double due, LinkRandom& random) {
  packet.due = due;
  packet.order = random.sent++;
  inFlight_.emplace(std::pair{packet.due, packet.order}, std::move(packet));
}

std::vector<LoopbackPacket> LoopbackLink::TakeDue(double now) {
  std::vector<LoopbackPacket> due;
  while (!inFlight_.empty() && inFlight_.begin()->first.first <= now) {
    due.push_back(std::move(inFlight_.begin()->second));
    inFlight_.erase(inFlight_.begin());
  }
  return due;
}

void LoopbackLink::Clear() {
  inFlight_.clear();
  held_.clear();
  orderedDue_ = 0;
}

}  // namespace service
