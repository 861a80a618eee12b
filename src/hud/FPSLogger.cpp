/*
 * Averages frame rates over a countdown window and writes them, with the network delay, into two
 * labels. With timeLeft starting at 0, the first frame with a positive time already gives a
 * reading.
 */
#include "hud/FPSLogger.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "service/client/NetworkClient.h"

namespace hud {

void FPSLogger::Start() {
  if (const data::StorageController* profile = data::StorageController::instance(world())) {
    gameObject().SetActive(profile->isDevelopmentBuild);
  }
}

void FPSLogger::Update() {
  const float frameTime = world().time().deltaTime;
  if (frameTime > 0) {
    // Sums rates, not times: frames of 0.02 s and 0.01 s add 50 + 100, and 150 / 2 shows 75.
    accum += 1 / frameTime;
    ++frames;
  }
  timeLeft -= frameTime;
  if (timeLeft <= 0 && frames > 0) {
    // Truncated, but a steady 60 (whose frame time is not exact in a float) reads 60, not 59.
    currnetFPS = static_cast<int>(accum / static_cast<float>(frames) + FRAME_RATE_ROUNDING);
    minFPS = std::min(minFPS, currnetFPS);
    maxFPS = std::max(maxFPS, currnetFPS);
    accum = 0;
    frames = 0;
    timeLeft = FpsUpdateInterval;
    if (fpsLabel) fpsLabel->text = "F: " + std::to_string(currnetFPS);
  }
  if (pingLabel) {
    const service::NetworkClient* client = world().Find<service::NetworkClient>();
    const double roundTrip = client ? client->RoundTripTime() : 0;
    // Seconds to whole milliseconds: 0.035 becomes 35.
    pingLabel->text = "P: " + std::to_string(std::lround(roundTrip * 1000));
  }
}

}  // namespace hud
