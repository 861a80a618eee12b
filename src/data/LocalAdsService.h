#pragma once

#include <functional>
#include <string_view>

#include "data/IAdsService.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace data {

// Local stand-in for the video advertising service: a video is a placeholder window ("AdPlaceholder")
// counting down VIDEO_SECONDS of the world's clock, with a "SkipButton"; it reports Finished when the
// count ends, Skipped when skipped, and Failed when it is closed any other way (its window destroyed).
// Tests may make every placement unavailable or every show fail.
class LocalAdsService : public IAdsService {
 public:
  static constexpr std::string_view PLACEHOLDER = "AdPlaceholder";
  static constexpr float VIDEO_SECONDS = 5;

  explicit LocalAdsService(engine::World& world) : world_(world) {}
  ~LocalAdsService() override;
  LocalAdsService(const LocalAdsService&) = delete;
  LocalAdsService& operator=(const LocalAdsService&) = delete;

  // Ready while available and no video is on the screen.
  bool IsReady(std::string_view placement) override;
  void Show(std::string_view placement, std::function<void(ShowResult)> onResult) override;

  void SetAvailable(bool available) { available_ = available; }
  void SetFailShows(bool fail) { failShows_ = fail; }
  int shown() const { return shown_; }

 private:
  engine::World& world_;
  bool available_ = true;
  bool failShows_ = false;
  int shown_ = 0;
  engine::Ref<engine::GameObject> placeholder_;
};

}  // namespace data
