#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/LocalStore.h"
#include "data/RemoteConfig.h"
#include "engine/WorldSystem.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace menus {

// What the menu's promotions (the cross-promotion list, the new-game banner) keep for the whole run of a
// world, whichever menus come and go: the pictures are downloaded by data::RemotePictures and named here
// by the address they came from, which is the Image's sprite.
class PromotionsState : public engine::WorldService {
 public:
  // This app's store identifier, the one its product ids start with: the remote configuration's entry
  // with this "Id" describes this app, and no promotion points at it.
  static constexpr std::string_view APP_ID = data::LocalStore::PRODUCT_PREFIX;

  explicit PromotionsState(engine::World&) {}

  // The cross-promotion list was closed: it stays hidden until the next run.
  bool dontShowOnThisSession = false;
  // The icon picture of each app "Id" of the list, once downloaded.
  std::map<std::string, std::string> cachedImages;
  // The new-game banner's picture, once downloaded.
  std::string cachedSprite;

  // The document the configuration handed over, or nothing when it does not read as one (a listener
  // then ignores it).
  static std::optional<data::RemoteConfig> Read(const std::string& document);
  // Opens a link of a promotion: the desktop's browser logs it and shows it in the message line, and
  // the menu's link label shows it too.
  static void OpenLink(engine::World& world, std::string_view url, engine::Text* linkLabel);
};

}  // namespace menus
