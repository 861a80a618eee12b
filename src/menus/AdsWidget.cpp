/*
 * Builds a list of linked app rows from a configuration document and shows or hides its window to
 * match. Awake checks the session flag and hooks the close button before the listener base's
 * Awake, and OnConfigsLoaded rebuilds the rows from each readable document. Icons may arrive later
 * through a download callback, and the cache in PromotionsState serves them to later rebuilds.
 * Close sets the flag that the next Awake reads.
 */
#include "menus/AdsWidget.h"

#include "data/DataModel.h"
#include "data/RemotePictures.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "menus/PromotionsState.h"

namespace menus {

namespace {

// The row's image "Icon" shows the picture, and its placeholder goes.
void ShowIcon(engine::GameObject& row, const std::string& picture) {
  engine::Transform* icon = row.transform().Find("Icon");
  auto* image = icon ? icon->gameObject().GetComponent<engine::Image>() : nullptr;
  // A row without an "Icon" child, or without an image on it, is left as it is.
  if (!image) return;
  image->sprite = picture;
  if (engine::Transform* placeholder = icon->Find("Placeholder")) placeholder->gameObject().SetActive(false);
}

}  // namespace

void AdsWidget::Awake() {
  if (world().Get<PromotionsState>().dontShowOnThisSession) {
    gameObject().SetActive(false);
    return;
  }
  if (window) window->SetActive(false);
  if (closeButton) close_ = closeButton->onClick.Subscribe([this] { Close(); });
  RemoteConfigListener::Awake();
}

void AdsWidget::OnConfigsLoaded(const std::string& document) {
  const auto config = PromotionsState::Read(document);
  if (!config) return;
  engine::World& w = world();
  PromotionsState& state = w.Get<PromotionsState>();
  const bool iOS = data::DataModel::isIOS(w);
  // Drops the click subscriptions of the old rows before those rows go; otherwise the list would
  // grow with every document.
  rowClicks_.clear();
  if (container) container->Clear();
  if (config->IsAdsActive && container) {
    for (const data::RemoteConfig::App& app : config->Apps) {
      if (app.Id == PromotionsState::APP_ID) continue;
      const std::string url = iOS ? app.UrlIOS : app.UrlAndroid;
      if (url.empty()) continue;
      engine::GameObject* row = container->AddRow();
      if (!row) break;
      row->transform().SetLocalScale(engine::Vec3::One());
      if (auto* button = row->GetComponent<engine::Button>()) {
        rowClicks_.push_back(
            button->onClick.Subscribe([this, url] { PromotionsState::OpenLink(world(), url, linkLabel); }));
      }
      if (engine::Transform* name = row->transform().Find("Name")) {
        if (auto* label = name->gameObject().GetComponent<engine::Text>()) label->text = app.Name;
      }
      // The cache holds the icon's text from the configuration, not the picture's bytes, and that
      // text becomes the sprite.
      if (const auto cached = state.cachedImages.find(app.Id); cached != state.cachedImages.end()) {
        ShowIcon(*row, cached->second);
        continue;
      }
      if (app.Icon.empty()) continue;
      // The row may be gone when the picture arrives, for instance after another document cleared
      // the list. The callback therefore tests this Ref before touching the row and does not
      // capture the widget. The icon is cached either way.
      engine::Ref<engine::GameObject> shown(row);
      w.Get<data::RemotePictures>().Load(
          app.Icon, [&state, shown, id = app.Id, icon = app.Icon](const std::vector<uint8_t>* picture) {
            if (!picture) return;
            // Two entries of one app store its icon once.
            state.cachedImages.emplace(id, icon);
            if (shown) ShowIcon(*shown, icon);
          });
    }
  }
  if (window) window->SetActive(config->IsAdsActive);
}

void AdsWidget::Close() {
  world().Get<PromotionsState>().dontShowOnThisSession = true;
  if (window) window->SetActive(false);
}

}  // namespace menus
