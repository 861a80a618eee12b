/*
 * Shows a promotion for another game when the remote configuration offers one that suits this
 * player. Awake starts hidden and subscribes the buttons; OnConfigsLoaded then decides, fills the
 * window and fetches the picture. Both buttons store the same mark for the game's id, which keeps
 * that banner from being shown again.
 */
#include "menus/NewGameBanner.h"

#include "data/RemotePictures.h"
#include "data/StoreKeys.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/PromotionsState.h"

namespace menus {

void NewGameBanner::Awake() {
  Hide();
  if (tryButton) try_ = tryButton->onClick.Subscribe([this] { OnTryBtn(); });
  if (hideButton) hide_ = hideButton->onClick.Subscribe([this] { OnHideBtn(); });
  // Comes last, so that a document arriving during this call would not have its banner hidden
  // again by the Hide above.
  RemoteConfigListener::Awake();
}

void NewGameBanner::OnConfigsLoaded(const std::string& document) {
  const auto config = PromotionsState::Read(document);
  if (!config) return;
  engine::World& w = world();
  const data::RemoteConfig::NewGameBanner& banner = config->newGameBanner;
  // The mark is kept per id: once 1 is stored for one game, a banner with another id can still
  // appear.
  const bool shown = w.sceneName() == "MainMenu" && banner.IsActive && banner.Id != PromotionsState::APP_ID &&
                     w.Get<engine::KeyValueStore>().GetInt(data::StoreKeys::HasTried(banner.Id)) != 1 &&
                     !banner.AndroidUrl.empty();
  if (!shown) {
    Hide();
    return;
  }
  gameId = banner.Id;
  gameUrl = banner.AndroidUrl;
  if (gameTitle) gameTitle->text = banner.gameTitle;
  if (window) window->SetActive(true);
  const std::string& cached = w.Get<PromotionsState>().cachedSprite;
  if (!cached.empty()) {
    ShowPicture(cached);
    return;
  }
  ShowPicture("");
  engine::Ref<NewGameBanner> self(this);
  w.Get<data::RemotePictures>().Load(banner.Image,
                                     [self, image = banner.Image](const std::vector<uint8_t>* picture) {
                                       // The load may finish after the banner is gone, so the
                                       // reference is tested before use.
                                       if (!self) return;
                                       if (!picture) {
                                         self->Hide();
                                         return;
                                       }
                                       self->world().Get<PromotionsState>().cachedSprite = image;
                                       // Changes only the picture, so a banner dismissed during
                                       // the load stays hidden.
                                       self->ShowPicture(image);
                                     });
}

void NewGameBanner::ShowPicture(const std::string& picture) {
  if (!previewImage) return;
  previewImage->sprite = picture;
  if (engine::Transform* placeholder = previewImage->transform().Find("Placeholder"))
    placeholder->gameObject().SetActive(picture.empty());
}

void NewGameBanner::OnTryBtn() {
  world().Get<engine::KeyValueStore>().SetInt(data::StoreKeys::HasTried(gameId), 1);
  Hide();
  PromotionsState::OpenLink(world(), gameUrl, linkLabel);
}

void NewGameBanner::OnHideBtn() {
  world().Get<engine::KeyValueStore>().SetInt(data::StoreKeys::HasTried(gameId), 1);
  Hide();
}

void NewGameBanner::Hide() {
  if (window) window->SetActive(false);
}

}  // namespace menus
