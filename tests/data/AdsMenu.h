#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/AdsController.h"
#include "data/AdsServiceWrapper.h"
#include "data/DataComponents.h"
#include "data/LocalAdsService.h"
#include "data/MenuWorld.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"

namespace datatest {

inline constexpr double FRAME = 0.1;

// The menu scene of the game's content with the advertising controller, on a clock the test moves.
class AdsMenu {
 public:
  // moreObjects: further objects of the scene, as its JSON list's items.
  explicit AdsMenu(const std::string& moreObjects = "")
      : content_("ads"), menu_({{"content.dir", content_.dir()}}) {
    content_.Write("scenes/MainMenu.json", R"({"objects": [
      {"name": "StorageController", "components": [{"type": "StorageController"}]},
      {"name": "LocalStore", "components": [{"type": "LocalStore"}]},
      {"name": "DataModel", "components": [{"type": "DataModel"}]},
      {"name": "AdsController", "components": [{"type": "AdsController"}]})" +
                                               (moreObjects.empty() ? "" : ", " + moreObjects) + "]}");
    data::RegisterDataComponents(world().Get<engine::ComponentRegistry>());
    engine::InstallSceneLoader(world());
    auto owned = std::make_unique<data::LocalAdsService>(world());
    ads = owned.get();
    data::AdsServiceWrapper::UseService(std::move(owned), world());
    finished_ = data::AdsController::RewardedVideoFinished(world()).Subscribe([this] { ++finished; });
    failed_ = data::AdsController::RewardedVideoFailed(world()).Subscribe([this] { ++failed; });
    menu_.OpenMenu();
  }

  engine::World& world() { return menu_.world(); }
  double clock() { return world().time().time; }
  void RunUntil(double time) {
    while (clock() < time) world().Step(FRAME);
  }
  void Run(double seconds) { RunUntil(clock() + seconds); }
  // A match ends (or the menu is shown): how many videos have started in all.
  int MatchEnds() {
    data::AdsController::ShowAdsOnGameFinished(0, world());
    return ads->shown();
  }
  bool Logged(std::string_view part) { return menu_.Logged(part); }

  data::LocalAdsService* ads = nullptr;
  int finished = 0;
  int failed = 0;

 private:
  ContentCopy content_;
  MenuWorld menu_;
  core::Subscription finished_;
  core::Subscription failed_;
};

}  // namespace datatest
