/*
 * Pins down how an event behaves when its listeners change, above all during a raise: removals
 * take effect at once, additions wait for the next raise. Also covers subscriptions, which tie a
 * listener to an owner's lifetime.
 */
#include "core/Event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Event, CallsListenersInSubscriptionOrder) {
  core::Event<int> event;
  std::vector<std::string> calls;
  event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
}

TEST(Event, ListenerRemovedDuringRaiseIsNotCalledAfterwards) {
  core::Event<> event;
  std::vector<int> calls;
  // Captured by reference, since the id is only known once the second listener is added, after the
  // lambda that removes it.
  core::Event<>::ListenerId second = 0;
  event.Add([&] {
    calls.push_back(1);
    event.Remove(second);
  });
  second = event.Add([&] { calls.push_back(2); });
  event.Add([&] { calls.push_back(3); });
  event.Invoke();
  // The second raise removes an id that is already gone, which must do nothing.
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 3, 1, 3}));
  EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, ListenerAddedDuringRaiseWaitsForTheNextOne) {
  core::Event<> event;
  int added = 0;
  event.Add([&] { event.Add([&] { ++added; }); });
  event.Invoke();
  EXPECT_EQ(added, 0);
  event.Invoke();
  // The second raise adds another listener, which waits in turn, so the count is 1 and not 2.
  EXPECT_EQ(added, 1);
}

TEST(Event, ListenerMayRemoveItselfWhileRunning) {
  core::Event<> event;
  int calls = 0;
  core::Event<>::ListenerId self = 0;
  self = event.Add([&] {
    ++calls;
    event.Remove(self);
  });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, 1);
}

TEST(Event, ScopedSubscriptionLeavesWithItsOwner) {
  core::Event<> event;
  int calls = 0;
  {
    core::Subscription owned = event.Subscribe([&] { ++calls; });
    event.Invoke();
  }
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.Count(), 0u);
}

TEST(Event, SubscriptionOutlivingItsEventIsHarmless) {
  core::Subscription subscription;
  {
    core::Event<> event;
    subscription = event.Subscribe([] {});
  }
  // The event is already destroyed here, so the reset must not reach into it.
  subscription.Reset();
  EXPECT_FALSE(subscription.Active());
}

TEST(Event, ListenerDestroyingTheSubscriptionOfALaterOneSkipsIt) {
  core::Event<> event;
  // The optional lets the first listener destroy this subscription in the middle of a raise.
  std::optional<core::Subscription> later;
  int laterCalls = 0;
  core::Subscription first = event.Subscribe([&] { later.reset(); });
  later = event.Subscribe([&] { ++laterCalls; });
  event.Invoke();
  EXPECT_EQ(laterCalls, 0);
}

}  // namespace
