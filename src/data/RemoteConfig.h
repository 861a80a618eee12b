#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// The remote configuration document, read and checked. Every key is optional: a missing one reads
// as false, 0 or empty text; a key of the wrong type refuses the whole document.
struct RemoteConfig {
  // Longer documents are refused unread.
  static constexpr size_t MAX_DOCUMENT_BYTES = 64 * 1024;
  static constexpr size_t MAX_APPS = 64;

  struct App {
    std::string Id;
    int v_and = 0;
    int v_ios = 0;
    std::optional<int> AdsPeriod;  // seconds between interstitials, when the entry sets it
    std::string UrlAndroid;
    std::string UrlIOS;
    std::string Name;
    std::string Icon;
  };
  struct NewGameBanner {
    bool IsActive = false;
    std::string Id;
    std::string gameTitle;
    std::string AndroidUrl;
    std::string Image;
  };

  bool IsAdsActive = false;
  std::vector<App> Apps;
  NewGameBanner newGameBanner;

  // The document, or nothing with the reason in `error`: not JSON, not an object, a key of the
  // wrong type, or too long.
  static std::optional<RemoteConfig> Parse(std::string_view text, std::string& error);

  // The first entry with this identifier, or null.
  const App* FindApp(std::string_view id) const;
  // The newest version of that app on iOS ("v_ios") or elsewhere ("v_and"); -1 without an entry.
  int NewestVersion(std::string_view appId, bool iOS) const;
};

}  // namespace data
