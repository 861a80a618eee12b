#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

class World;
struct RoutineState;

// A timed routine: a coroutine that waits a frame, some seconds or a condition between its steps.
//
//   Routine Blink() {
//     for (;;) { Toggle(); co_await Seconds(0.5f); }
//   }
//   StartRoutine(Blink());
//
// Started routines run at once up to their first wait, then resume in the world's routine phase of
// the frame their wait ends. A routine may co_await another Routine, which runs to its end first.
// Routines end when their component or object is destroyed or the object is deactivated.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineState* state = nullptr;  // of the started routine this one runs inside
    Handle parent;                  // the routine awaiting this one, if any

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle finished) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a routine runs it inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Identifies a started routine, for StopRoutine.
struct RoutineId {
  unsigned long long value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

// Waits until the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits the given seconds of game time.
struct Seconds {
  explicit Seconds(double seconds) : seconds(seconds) {}
  double seconds;
  bool await_ready() const noexcept { return seconds <= 0; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Goes on at once if the condition holds, otherwise in the first routine phase where it does.
struct Until {
  explicit Until(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
