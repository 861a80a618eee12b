/*
 * Passes control between nested coroutines and records in the shared RoutineState what a routine
 * waits for. Awaiting a Routine makes the child the state's leaf; its normal end makes the parent
 * the leaf again. Suspending waits call World::Suspend, and the world later resumes the leaf.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/RoutineState.h"
#include "engine/World.h"

namespace engine {

// Returning the parent's handle resumes it without nesting another resume call on the stack. After
// an exception finished is already set, so the parent stays suspended.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  RoutineState* state = promise.state;
  if (promise.parent && state && !state->finished) {
    state->leaf = promise.parent;
    return promise.parent;
  }
  if (state) state->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
  if (state) state->finished = true;  // the whole routine ends, its callers too
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  child.parent = awaiting;
  child.state = awaiting.promise().state;
  if (child.state) child.state->leaf = handle_;
  return handle_;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineState& state = *h.promise().state;
  state.wait = RoutineState::Wait::Frame;
  state.world->Suspend(state);
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineState& state = *h.promise().state;
  state.wait = RoutineState::Wait::Seconds;
  // Counted from the world's clock: Seconds(0.5) awaited at time 2.0 gives 2.5.
  state.wakeTime = state.world->time().time + seconds;
  state.world->Suspend(state);
}

void Until::await_suspend(Routine::Handle h) noexcept {
  RoutineState& state = *h.promise().state;
  state.wait = RoutineState::Wait::Until;
  state.until = std::move(condition);
  state.world->Suspend(state);
}

}  // namespace engine
