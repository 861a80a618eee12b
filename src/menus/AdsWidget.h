#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "menus/RemoteConfigListener.h"

namespace engine {
class Button;
class GameObject;
class ScrollList;
class Text;
}  // namespace engine

namespace menus {

// The cross-promotion list of the maker's other games, from the remote configuration's "Apps" when its
// "IsAdsActive" is true: one row of `container` per other app with a store page for this platform
// ("UrlIOS" on iOS, else "UrlAndroid"), its "Name" in "Name", its "Icon" in the image "Icon" (downloaded
// once a run per app "Id"; until then, or when it cannot be had, the row's "Icon/Placeholder" shows), and
// a click opening the page. The list's window shows only while the document asks for it; closing it
// hides it for the rest of the run.
class AdsWidget : public RemoteConfigListener {
 public:
  engine::ScrollList* container = nullptr;
  engine::GameObject* window = nullptr;
  engine::Button* closeButton = nullptr;
  // Where an opened link is shown.
  engine::Text* linkLabel = nullptr;

  void Awake() override;

  void OnConfigsLoaded(const std::string& document) override;
  void Close();

 private:
  core::Subscription close_;
  std::vector<core::Subscription> rowClicks_;
};

}  // namespace menus
