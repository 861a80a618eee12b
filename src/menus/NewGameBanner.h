#pragma once

#include <string>

#include "core/Event.h"
#include "menus/RemoteConfigListener.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace menus {

// The banner of a new game of the maker, from the remote configuration's "NewGameBanner": shown in the
// menu scene while it is "IsActive", promotes another game than this one, has a link ("AndroidUrl", on
// every platform) and was not acted on before ("HasTried" + its "Id" in the store). Its picture ("Image")
// is downloaded once a run; until it arrives `previewImage`'s "Placeholder" shows, and when it cannot be
// had the banner goes. Trying opens the link; either button hides the banner for good.
class NewGameBanner : public RemoteConfigListener {
 public:
  std::string gameId;
  std::string gameUrl;
  engine::Image* previewImage = nullptr;
  engine::Text* gameTitle = nullptr;
  engine::GameObject* window = nullptr;
  engine::Button* tryButton = nullptr;
  engine::Button* hideButton = nullptr;
  // Where an opened link is shown.
  engine::Text* linkLabel = nullptr;

  void Awake() override;

  void OnConfigsLoaded(const std::string& document) override;
  void OnTryBtn();
  void OnHideBtn();

 private:
  void Hide();
  void ShowPicture(const std::string& picture);

  core::Subscription try_, hide_;
};

}  // namespace menus
