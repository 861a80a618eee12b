#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace core {

// Removes its listener from an event when it goes out of scope. Hold one as a member of the
// listening component and the listener leaves with its owner. Safe if the event dies first.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
  Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      remove_ = std::exchange(other.remove_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (remove_) std::exchange(remove_, nullptr)();
  }
  bool Active() const { return static_cast<bool>(remove_); }

 private:
  std::function<void()> remove_;
};

// A multicast event. Listeners are called in the order they were added. A listener removed while
// the event is being raised is not called afterwards; one added meanwhile waits for the next raise.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using ListenerId = uint64_t;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  ListenerId Add(Handler handler) {
    const ListenerId id = ++state_->lastId;
    state_->listeners.push_back({id, std::move(handler)});
    return id;
  }

  void Remove(ListenerId id) { state_->Remove(id); }

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const ListenerId id = Add(std::move(handler));
    return Subscription([weak = std::weak_ptr<State>(state_), id] {
      if (auto state = weak.lock()) state->Remove(id);
    });
  }

  void Invoke(Args... args) {
    // Keep the state alive even if a listener destroys the event's owner.
    std::shared_ptr<State> state = state_;
    ++state->raising;
    const size_t count = state->listeners.size();
    for (size_t i = 0; i < count; ++i) {
      // Copy: the listener may remove itself (and free its handler) while running.
      if (state->listeners[i].id == 0) continue;
      Handler handler = state->listeners[i].handler;
      handler(args...);
    }
    if (--state->raising == 0) state->Compact();
  }

  size_t Count() const {
    size_t n = 0;
    for (const auto& l : state_->listeners) n += l.id != 0;
    return n;
  }

 private:
  struct Listener {
    ListenerId id;  // 0 once removed
    Handler handler;
  };
  struct State {
    std::vector<Listener> listeners;
    ListenerId lastId = 0;
    int raising = 0;

    void Remove(ListenerId id) {
      for (auto& l : listeners) {
        if (l.id == id) {
          l.id = 0;
          l.handler = nullptr;
        }
      }
      if (raising == 0) Compact();
    }
    void Compact() {
      std::erase_if(listeners, [](const Listener& l) { return l.id == 0; });
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace core
