#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/math/Vec3.h"

namespace engine {
class World;
}

namespace character {
class CharacterMotor;
}

namespace vehicles {
class CarController;
}

namespace controls {

// The bot player's hands and feet in a car (or on a motorbike): it picks a free, sound car near its
// character, and, once seated, drives it at a point with the car controls a player uses — on the
// desktop the arrow keys the car input controller reads, on a touch device that controller's
// buttons: throttle on, steering towards the point whenever it lies more than a few degrees off the
// bonnet, the brake in a sharp turn at speed. A car that hardly moves while it pushes on is stuck:
// it backs off for a moment with the wheel turned the other way; stuck too often, or wedged so that
// backing off does not move it either, it is given up.
class BotDriver {
 public:
  // Horizontal angle off the bonnet below which it drives straight on.
  static constexpr float STRAIGHT_DEGREES = 8;
  // Beyond this angle at more than SHARP_TURN_SPEED_SQR it brakes into the turn.
  static constexpr float SHARP_TURN_DEGREES = 70;
  static constexpr float SHARP_TURN_SPEED_SQR = 100;
  // Below this squared speed for STUCK_SECONDS while the throttle is on, the car is stuck.
  static constexpr float STUCK_SPEED_SQR = 1;
  static constexpr double STUCK_SECONDS = 1;
  static constexpr double BACK_OFF_SECONDS = 1.2;
  // Backing off moves the car less than this: it is wedged.
  static constexpr float WEDGED_DISTANCE = 1;
  static constexpr int STUCK_LIMIT = 3;
  // A car given up is not chosen again for this long.
  static constexpr double GIVE_UP_SECONDS = 30;

  // The nearest car within `reach` of the character that is free to board, whose hit points are at
  // least `minHpShare` of its full ones and that it has not given up lately; null when there is none.
  vehicles::CarController* FindCar(engine::World& world, const character::CharacterMotor& player, float reach,
                                   float minHpShare) const;
  // One frame at the wheel, heading for the point.
  void Drive(engine::World& world, vehicles::CarController& car, const engine::Vec3& goal);
  // Stuck too often in this car: time to get out.
  bool GaveUp() const { return stuckCount_ >= STUCK_LIMIT; }
  // Lets go of the throttle and the wheel.
  void Stop(engine::World& world) { Hold(world, 0, 0); }
  // Lets go of every car control and forgets how the car fared; with `giveUp`, the car is not chosen again
  // for a while.
  void Release(engine::World& world, vehicles::CarController* car, bool giveUp);

 private:
  struct GivenUp {
    engine::Ref<vehicles::CarController> car;
    double until = 0;
  };

  // The controls as this frame wants them: throttle 1, 0 or -1 (reverse), steering -1, 0 or 1.
  void Hold(engine::World& world, int throttle, int steer);

  int throttle_ = 0;
  int steer_ = 0;
  double slowSince_ = 0;
  bool slow_ = false;
  double backOffUntil_ = 0;
  engine::Vec3 backOffFrom_;
  int stuckCount_ = 0;
  std::vector<GivenUp> givenUp_;
};

}  // namespace controls
