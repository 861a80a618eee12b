/*
 * Picks a car for the bot and steers it towards a point by working the player's own controls. Each
 * Drive call turns the goal into a signed angle off the bonnet, then into throttle and steering
 * values that Hold sends as keys or touch buttons. Drive also times slow spells, backs off and
 * counts failures. Release must end a ride, as nothing else clears that count.
 */
#include "controls/BotDriver.h"

#include <algorithm>
#include <cmath>

#include "character/CharacterMotor.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "match/GameController.h"
#include "vehicles/CarController.h"
#include "vehicles/CarInputController.h"

namespace controls {

using engine::Vec3;

namespace {

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

// The desktop keys of the car controls: the arrows, which the "Vertical" and "Horizontal" axes read
// whatever the letter keys are bound to.
constexpr const char* THROTTLE_KEY[] = {"Down", "", "Up"};
// Both tables are indexed by the control value plus one, so -1 gives Left and 1 gives Right; Hold
// skips 0, so the empty entry is not sent.
constexpr const char* STEER_KEY[] = {"Left", "", "Right"};

}  // namespace

vehicles::CarController* BotDriver::FindCar(engine::World& world, const character::CharacterMotor& player,
                                            float reach, float minHpShare) const {
  const double now = world.time().time;
  const Vec3 position = player.transform().position();
  vehicles::CarController* best = nullptr;
  // The limit starts at the reach and shrinks to each car accepted, which leaves the nearest.
  float bestDistance = reach;
  for (vehicles::CarController* car : world.FindObjectsOfType<vehicles::CarController>()) {
    const float distance = Flat(car->transform().position() - position).Magnitude();
    if (distance > bestDistance || !car->AreFreeForSitting() || car->hp() < minHpShare * car->maxHP) continue;
    const bool givenUp = std::any_of(givenUp_.begin(), givenUp_.end(), [&](const GivenUp& entry) {
      return entry.car.Get() == car && now < entry.until;
    });
    if (givenUp) continue;
    best = car;
    bestDistance = distance;
  }
  return best;
}

void BotDriver::Drive(engine::World& world, vehicles::CarController& car, const Vec3& goal) {
  const double now = world.time().time;
  const Vec3 forward = Flat(car.transform().forward()).Normalized();
  const Vec3 right = Flat(engine::Quat::AngleAxis(90, Vec3::Up()) * forward);
  const Vec3 towards = Flat(goal - car.transform().position());
  const float distance = towards.Magnitude();
  float degrees = 0;
  if (distance > 1e-3f) {
    const Vec3 to = towards / distance;
    // Positive means to the right: a goal straight to the right has dot products 1 and 0, giving
    // 90 degrees.
    degrees = std::atan2(Vec3::Dot(to, right), Vec3::Dot(to, forward)) * 180 / 3.14159265f;
  }
  const int side = std::abs(degrees) < STRAIGHT_DEGREES ? 0 : degrees > 0 ? 1 : -1;
  if (now < backOffUntil_) {
    // Backing off, the wheel turned the other way round: the bonnet swings towards the goal.
    Hold(world, -1, -side);
    return;
  }
  // The first frame after a back-off measures it once; a wedged car goes straight to the limit, so
  // GaveUp turns true without further tries.
  if (backOffUntil_ > 0) {
    if (Flat(car.transform().position() - backOffFrom_).Magnitude() < WEDGED_DISTANCE)
      stuckCount_ = STUCK_LIMIT;
    backOffUntil_ = 0;
  }
  const bool sharp = std::abs(degrees) > SHARP_TURN_DEGREES && car.CurrentSpeedSqr() > SHARP_TURN_SPEED_SQR;
  Hold(world, sharp ? -1 : 1, side);
  const bool crawling = car.CurrentSpeedSqr() < STUCK_SPEED_SQR;
  // The timer restarts on every frame at speed and on the first slow one, so only an unbroken
  // crawl reaches STUCK_SECONDS.
  if (!crawling || !slow_) {
    slow_ = crawling;
    slowSince_ = now;
    return;
  }
  if (now - slowSince_ < STUCK_SECONDS) return;
  ++stuckCount_;
  backOffUntil_ = now + BACK_OFF_SECONDS;
  backOffFrom_ = car.transform().position();
  // The crawl must be timed anew after backing off, or the slow start forwards would at once count
  // as stuck.
  slow_ = false;
}

void BotDriver::Release(engine::World& world, vehicles::CarController* car, bool giveUp) {
  Hold(world, 0, 0);
  const double now = world.time().time;
  // FindCar ignores expired entries itself; this keeps the list from growing.
  std::erase_if(givenUp_, [&](const GivenUp& entry) { return !entry.car || now >= entry.until; });
  if (giveUp && car) givenUp_.push_back({car, now + GIVE_UP_SECONDS});
  stuckCount_ = 0;
  slow_ = false;
  backOffUntil_ = 0;
}

void BotDriver::Hold(engine::World& world, int throttle, int steer) {
  if (match::GameController::isMobile(world)) {
    // The touch panel's buttons, held as long as the finger would be.
    if (vehicles::CarInputController* controls = vehicles::CarInputController::instance(world)) {
      if (throttle > 0)
        controls->OnAccelDown();
      else
        controls->OnAccelUp();
      if (throttle < 0)
        controls->OnBrakeDown();
      else
        controls->OnBrakeUp();
      if (steer < 0) controls->OnLeftDown();
      if (steer > 0) controls->OnRightDown();
      if (steer == 0) controls->OnLeftUp();
    }
    throttle_ = throttle;
    steer_ = steer;
    return;
  }
  engine::Input& input = world.Get<engine::Input>();
  // Keys are sent only on a change, the old one released first, so throttle_ and steer_ must match
  // what is held or a key would stay down.
  if (throttle != throttle_) {
    if (throttle_ != 0) input.ReleaseKey(THROTTLE_KEY[throttle_ + 1]);
    if (throttle != 0) input.PressKey(THROTTLE_KEY[throttle + 1]);
    throttle_ = throttle;
  }
  if (steer != steer_) {
    if (steer_ != 0) input.ReleaseKey(STEER_KEY[steer_ + 1]);
    if (steer != 0) input.PressKey(STEER_KEY[steer + 1]);
    steer_ = steer;
  }
}

}  // namespace controls
