#pragma once

#include <string>

#include "core/Event.h"
#include "menus/RemoteConfigListener.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace menus {

// The update notice: its object's first child, shown while the main menu is the current screen when the
// remote configuration's entry for this app has a newer version for this platform ("v_ios" on iOS, else
// "v_and") than the connection's serviceGameVersion. That entry's "AdsPeriod" also sets the pause between
// interstitials. Update shows this game's store page in `linkLabel` (the desktop opens no store); no thanks
// hides the notice.
class NewVersionChecker : public RemoteConfigListener {
 public:
  engine::Button* updateButton = nullptr;
  engine::Button* noThanksButton = nullptr;
  // Where an opened link is shown.
  engine::Text* linkLabel = nullptr;

  void Awake() override;

  void OnConfigsLoaded(const std::string& document) override;
  void UpdateBtnClick();
  void NoThanksBtn();

 private:
  void ShowPrompt(bool show);

  core::Subscription update_, noThanks_;
};

}  // namespace menus
