#pragma once

#include <functional>
#include <string>

#include "data/IAdsService.h"
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace data {

// The countdown of a local advertising video (LocalAdsService): shows the seconds left in its window's
// message and reports the video's end once, then removes its window.
class LocalAdPlaceholder : public engine::Component {
 public:
  std::string placement;
  float secondsLeft = 0;
  std::function<void(ShowResult)> onResult;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Skip();

 private:
  void Report(ShowResult result);
  void ShowCountdown();
};

}  // namespace data
