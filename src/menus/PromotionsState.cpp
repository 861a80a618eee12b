/*
 * Parses configuration documents and opens promotion links for the menu's promotions.
 */
#include "menus/PromotionsState.h"

#include "data/LocalBrowser.h"
#include "data/LocalizatioManager.h"
#include "engine/ui/Text.h"

namespace menus {

std::optional<data::RemoteConfig> PromotionsState::Read(const std::string& document) {
  // Parse's second argument is required but dropped; callers learn only that there is no result.
  std::string ignored;
  return data::RemoteConfig::Parse(document, ignored);
}

void PromotionsState::OpenLink(engine::World& world, std::string_view url, engine::Text* linkLabel) {
  // The link is opened even without a label, which changes only on success.
  if (data::LocalBrowser::OpenURL(url, world) && linkLabel)
    linkLabel->text = data::InterfaceText(world, "open_link", url);
}

}  // namespace menus
