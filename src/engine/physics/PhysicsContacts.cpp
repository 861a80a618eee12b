/*
 * Turns the contact manifolds that Bullet holds after a step into trigger and collision events for
 * components. Report gathers the touching pairs, compares them with triggerPairs and touchingPairs
 * from the step before, stores the new lists in their place, and only then runs handlers, so a
 * handler that changes the physics state meets finished bookkeeping. The collider with the lower
 * serial comes first in a record, so the same pair gives the same record in each step.
 * ForgetPairsOf and EndOverlaps serve a single collider that leaves: one drops its pairs, the
 * other tells both sides.
 */
#include "engine/physics/PhysicsState.h"

#include <algorithm>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// One entry per manifold: all points of a manifold come from the same pair of parts.
struct PhysicsState::Touch {
  ContactRecord record;
  bool trigger = false;
  // Borrowed from the dispatcher and read again in CompareWithLastStep, so a Touch must be used up
  // before a handler can alter the world.
  const btPersistentManifold* manifold = nullptr;
  bool aIsBody0 = false;  // the pair's first collider is the manifold's first object
};

// A tidy copy of whatever a handler needs to know about an event, taken before any handler runs.
struct PhysicsState::PendingEvent {
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

  // Reads through record.a and record.b, so both collider states must still exist here. For an
  // exit the record dates from the step before, which is why ForgetPairsOf has to drop the records
  // of a collider that goes away.
  PendingEvent(Kind kind, const ContactRecord& record)
      : kind(kind),
        a(record.a->collider),
        b(record.b->collider),
        serialA(record.serialA),
        serialB(record.serialB),
        bodyA(a ? a->attachedRigidbody() : nullptr),
        bodyB(b ? b->attachedRigidbody() : nullptr) {}

  Kind kind;
  Ref<Collider> a;
  Ref<Collider> b;
  uint64_t serialA;
  uint64_t serialB;
  Rigidbody* bodyA;
  Rigidbody* bodyB;
  // What the listeners of a receive, so it describes b; forB is the reverse. Trigger events leave
  // both untouched.
  Collision forA;
  Collision forB;
};

namespace {

// Calls hook on every live, enabled component of the collider's object and of the object holding
// its rigid body.
template <class Hook>
void Deliver(Collider& self, Rigidbody* body, Hook hook) {
  // The targets are collected as refs first because a hook may add or destroy components. Each ref
  // is looked up again right before its call, so a component destroyed by an earlier hook is
  // passed over.
  std::vector<Ref<Component>> targets;
  for (const auto& c : self.gameObject().components()) targets.emplace_back(c.get());
  // Without this test a collider on the same object as its body would have its components called
  // twice.
  if (body && &body->gameObject() != &self.gameObject()) {
    for (const auto& c : body->gameObject().components()) targets.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (c && !c->IsBeingDestroyed() && c->isActiveAndEnabled()) hook(*c);
  }
}

Collision CollisionFrom(const ColliderState& other) {
  Collision collision;
  collision.collider = other.collider;
  collision.rigidbody = other.body ? other.body->rigidbody : nullptr;
  collision.transform =
      collision.rigidbody ? &collision.rigidbody->transform() : &other.collider->transform();
  collision.gameObject = &other.collider->gameObject();
  return collision;
}

}  // namespace

Vec3 PhysicsState::VelocityOf(const ColliderState& state) const {
  // By the time contacts are reported the solver has already changed the live velocity, so the
  // value saved in Step is the speed of approach.
  if (state.body) return FromBullet(state.body->velocityBeforeStep);
  if (auto* character = dynamic_cast<const CharacterController*>(state.collider))
    return character->velocity();
  return Vec3::Zero();
}

bool PhysicsState::StillRegistered(const Ref<Collider>& collider, uint64_t serial) {
  const Collider* c = collider.Get();
  // A live ref is not enough: a collider that was taken out and registered again under another
  // serial is no longer the one the event was about.
  return c && c->state_ && c->state_->serial == serial;
}

void PhysicsState::Report() {
  const std::vector<PendingEvent> events = CompareWithLastStep(GatherTouches());
  DeliverEvents(events);
}

std::vector<PhysicsState::Touch> PhysicsState::GatherTouches() const {
  std::vector<Touch> touches;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    // Bullet can keep a manifold for a pair whose boxes overlap although the shapes do not touch.
    if (points == 0) continue;
    const btManifoldPoint& first = manifold->getContactPoint(0);
    ColliderState* c0 = Resolve(manifold->getBody0(), first.m_index0);
    ColliderState* c1 = Resolve(manifold->getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    const bool trigger = c0->collider->isTrigger() || c1->collider->isTrigger();
    // A trigger counts only what really overlaps it, not what merely comes near.
    bool overlapping = !trigger;
    // With point distances of 0.02 and 0.01 a trigger pair is left out, while a single point at 0
    // or below is enough. Solid pairs start as overlapping and count with whatever points they
    // have.
    for (int j = 0; j < points && !overlapping; ++j)
      overlapping = manifold->getContactPoint(j).getDistance() <= 0;
    if (!overlapping) continue;
    // If body 0 resolves to serial 9 and body 1 to serial 4, a becomes 4, b becomes 9 and aIsBody0
    // is false, which later flips the normal.
    const bool inOrder = c0->serial < c1->serial;
    ColliderState* a = inOrder ? c0 : c1;
    ColliderState* b = inOrder ? c1 : c0;
    touches.push_back({ContactRecord{a->serial, b->serial, a, b}, trigger, manifold, inOrder});
  }
  // Brings the manifolds of one pair next to each other for the grouping in CompareWithLastStep.
  // The binary search and the merges there rely on the same order.
  std::stable_sort(touches.begin(), touches.end(),
                   [](const Touch& x, const Touch& y) { return x.record < y.record; });
  return touches;
}

// Walks the touches in groups of the same pair, so two colliders that share several manifolds
// still give one event. A collision that goes on gives none; only triggers have a stay event.
std::vector<PhysicsState::PendingEvent> PhysicsState::CompareWithLastStep(const std::vector<Touch>& touches) {
  using Kind = PendingEvent::Kind;
  std::vector<ContactRecord> triggersNow;
  std::vector<ContactRecord> touchingNow;
  std::vector<PendingEvent> collisions;
  for (size_t i = 0; i < touches.size();) {
    size_t end = i;
    while (end < touches.size() && touches[end].record.SamePair(touches[i].record)) ++end;
    const ContactRecord& record = touches[i].record;
    // The first touch can speak for its group, since the flag depends only on the two colliders.
    if (touches[i].trigger) {
      triggersNow.push_back(record);
    } else {
      touchingNow.push_back(record);
      // touchingPairs still holds the step before, and it is sorted because it was filled in the
      // order of that step's touches.
      if (!std::binary_search(touchingPairs.begin(), touchingPairs.end(), record)) {
        // The reference stays valid because nothing else is appended to collisions until this
        // event is filled.
        PendingEvent& event = collisions.emplace_back(Kind::CollisionEnter, record);
        event.forA = CollisionFrom(*record.b);
        event.forB = CollisionFrom(*record.a);
        const Vec3 va = VelocityOf(*record.a);
        const Vec3 vb = VelocityOf(*record.b);
        // Velocity of the other side as seen from the receiver: if a moves at 3 along x and b
        // rests, forA gets -3 and forB gets 3.
        event.forA.relativeVelocity = vb - va;
        event.forB.relativeVelocity = va - vb;
        for (size_t k = i; k < end; ++k) {
          const btPersistentManifold& manifold = *touches[k].manifold;
          for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& p = manifold.getContactPoint(j);
            // Midway between the two surface points, so both sides are told the same place however
            // deep the shapes overlap.
            const Vec3 at = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from its second object towards its first.
            const Vec3 towardsA = FromBullet(touches[k].aIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
            // Each receiver gets the normal that points towards itself, and itself as the first
            // collider.
            event.forA.contacts.push_back(
                {at, towardsA, p.getDistance(), record.a->collider, record.b->collider});
            event.forB.contacts.push_back(
                {at, -towardsA, p.getDistance(), record.b->collider, record.a->collider});
          }
        }
      }
    }
    i = end;
  }

  // Trigger overlaps that began, went on or ended, in pair order, then the contacts that began.
  std::vector<PendingEvent> events;
  size_t oldIndex = 0;
  size_t newIndex = 0;
  while (oldIndex < triggerPairs.size() || newIndex < triggersNow.size()) {
    Kind kind;
    ContactRecord record;
    // Merges two sorted lists. With P and Q remembered and Q and R present, in that order, the
    // loop yields exit P, stay Q, enter R.
    if (newIndex == triggersNow.size() ||
        (oldIndex < triggerPairs.size() && triggerPairs[oldIndex] < triggersNow[newIndex])) {
      kind = Kind::TriggerExit;
      record = triggerPairs[oldIndex++];
    } else if (oldIndex == triggerPairs.size() || triggersNow[newIndex] < triggerPairs[oldIndex]) {
      kind = Kind::TriggerEnter;
      record = triggersNow[newIndex++];
    } else {
      kind = Kind::TriggerStay;
      record = triggersNow[newIndex++];
      ++oldIndex;
    }
    events.emplace_back(kind, record);
  }
  // Contacts that ended, in pair order, after those that began.
  std::vector<ContactRecord> ended;
  std::set_difference(touchingPairs.begin(), touchingPairs.end(), touchingNow.begin(), touchingNow.end(),
                      std::back_inserter(ended));
  for (const ContactRecord& record : ended) {
    // An exit only says who the other side was; contacts and relative velocity keep their
    // defaults.
    PendingEvent& event = collisions.emplace_back(Kind::CollisionExit, record);
    event.forA = CollisionFrom(*record.b);
    event.forB = CollisionFrom(*record.a);
  }
  // Must follow both comparisons, which read the old lists, and precede the handlers, so that a
  // ForgetPairsOf during delivery edits the new ones.
  triggerPairs = std::move(triggersNow);
  touchingPairs = std::move(touchingNow);
  events.insert(events.end(), std::make_move_iterator(collisions.begin()),
                std::make_move_iterator(collisions.end()));
  return events;
}

void PhysicsState::DeliverEvents(const std::vector<PendingEvent>& events) {
  for (const PendingEvent& event : events) {
    for (int side = 0; side < 2; ++side) {
      // Checked before each side, because a handler on side a may have removed either collider.
      // The break drops the rest of this event only; the next one still runs.
      if (!StillRegistered(event.a, event.serialA) || !StillRegistered(event.b, event.serialB)) break;
      Collider& self = side == 0 ? *event.a : *event.b;
      Collider& other = side == 0 ? *event.b : *event.a;
      Rigidbody* body = side == 0 ? event.bodyA : event.bodyB;
      switch (event.kind) {
        case PendingEvent::Kind::TriggerEnter:
          Deliver(self, body, [&](Component& c) { c.OnTriggerEnter(other); });
          break;
        case PendingEvent::Kind::TriggerStay:
          Deliver(self, body, [&](Component& c) { c.OnTriggerStay(other); });
          break;
        case PendingEvent::Kind::TriggerExit:
          Deliver(self, body, [&](Component& c) { c.OnTriggerExit(other); });
          break;
        case PendingEvent::Kind::CollisionEnter:
          Deliver(self, body, [&](Component& c) { c.OnCollisionEnter(side == 0 ? event.forA : event.forB); });
          break;
        case PendingEvent::Kind::CollisionExit:
          Deliver(self, body, [&](Component& c) { c.OnCollisionExit(side == 0 ? event.forA : event.forB); });
          break;
      }
    }
  }
}

// Solid contacts are dropped without an exit event. For serial 7 and trigger pairs (3,7), (7,9)
// and (3,9), the result names 3 and 9, and (3,9) stays.
std::vector<PhysicsState::OtherSide> PhysicsState::ForgetPairsOf(uint64_t serial) {
  auto involves = [&](const ContactRecord& r) { return r.serialA == serial || r.serialB == serial; };
  std::erase_if(touchingPairs, involves);
  // The other side of each overlap, taken before this side's state goes away.
  std::vector<OtherSide> ended;
  for (const ContactRecord& r : triggerPairs) {
    if (!involves(r)) continue;
    ColliderState* other = r.serialA == serial ? r.b : r.a;
    ended.push_back({Ref<Collider>(other->collider), other->serial});
  }
  std::erase_if(triggerPairs, involves);
  return ended;
}

// The body is passed in and the registration of collider is not checked, so this also works once
// its own state is gone.
void PhysicsState::EndOverlaps(Collider& collider, Rigidbody* body, const std::vector<OtherSide>& ended) {
  // The other side of each overlap still hears of its end (and so does this side, if it is merely disabled).
  // A listener may remove further colliders, so each side is looked up again before it hears anything.
  for (const OtherSide& other : ended) {
    if (!StillRegistered(other.collider, other.serial)) continue;
    ColliderState* otherState = other.collider->state_;
    Rigidbody* otherBody = otherState->body ? otherState->body->rigidbody : nullptr;
    Deliver(*other.collider, otherBody, [&](Component& c) { c.OnTriggerExit(collider); });
    // The handlers just called may have removed the other collider, and then there is nothing left
    // to hand to this side.
    if (StillRegistered(other.collider, other.serial)) {
      Deliver(collider, body, [&](Component& c) { c.OnTriggerExit(*other.collider); });
    }
  }
}

}  // namespace engine
