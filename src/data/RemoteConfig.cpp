/*
 * Turns the configuration text into a RemoteConfig or a reason for refusing it. Parse checks the
 * size and the JSON syntax, then goes through the known keys with the Read overloads, Object and
 * ReadApp. These throw Refusal on a wrong type, and Parse catches it and returns its reason, so a
 * partly filled result never gets out. The lookups at the end work on the finished result.
 */
#include "data/RemoteConfig.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace data {

namespace {

using Json = nlohmann::json;

// Why a document is refused, thrown only inside this file.
struct Refusal {
  std::string reason;
};

const Json* Member(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// An absent key leaves value untouched, so the field's default stands; a JSON null counts as
// present and is refused. The text in where goes in front of the message to tell the place.
void Read(const Json& object, const char* key, std::string where, bool& value) {
  const Json* member = Member(object, key);
  if (!member) return;
  if (!member->is_boolean()) throw Refusal{where + "\"" + key + "\" is not true or false"};
  value = member->get<bool>();
}

void Read(const Json& object, const char* key, std::string where, std::string& value) {
  const Json* member = Member(object, key);
  if (!member) return;
  if (!member->is_string()) throw Refusal{where + "\"" + key + "\" is not text"};
  value = member->get<std::string>();
}

void Read(const Json& object, const char* key, std::string where, std::optional<int>& value) {
  const Json* member = Member(object, key);
  if (!member) return;
  // The range is tested as long long before narrowing: 3000000000 is refused rather than cut down
  // to an int. 2.0 is refused too, because JSON numbers with a fraction part are not integers
  // here.
  const bool fits = member->is_number_integer() &&
                    member->get<long long>() >= std::numeric_limits<int>::min() &&
                    member->get<long long>() <= std::numeric_limits<int>::max();
  if (!fits) throw Refusal{where + "\"" + key + "\" is not a whole number"};
  value = member->get<int>();
}

void Read(const Json& object, const char* key, std::string where, int& value) {
  // Borrows the checks of the optional overload; an empty result means the key was absent.
  std::optional<int> read;
  Read(object, key, std::move(where), read);
  if (read) value = *read;
}

// Null means the key is absent, which callers accept; a present value of another type throws.
const Json* Object(const Json& object, const char* key, const std::string& where) {
  const Json* member = Member(object, key);
  if (member && !member->is_object()) throw Refusal{where + "\"" + key + "\" is not an object"};
  return member;
}

RemoteConfig::App ReadApp(const Json& entry, const std::string& where) {
  if (!entry.is_object()) throw Refusal{where + "is not an object"};
  RemoteConfig::App app;
  Read(entry, "Id", where, app.Id);
  Read(entry, "v_and", where, app.v_and);
  Read(entry, "v_ios", where, app.v_ios);
  Read(entry, "AdsPeriod", where, app.AdsPeriod);
  Read(entry, "UrlAndroid", where, app.UrlAndroid);
  Read(entry, "UrlIOS", where, app.UrlIOS);
  Read(entry, "Name", where, app.Name);
  Read(entry, "Icon", where, app.Icon);
  return app;
}

}  // namespace

std::optional<RemoteConfig> RemoteConfig::Parse(std::string_view text, std::string& error) {
  if (text.size() > MAX_DOCUMENT_BYTES) {
    error = "the document is longer than " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes";
    return std::nullopt;
  }
  // The last argument turns off the parser's exceptions, so broken syntax comes back as a
  // discarded value.
  const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) {
    error = "the document is not JSON";
    return std::nullopt;
  }
  try {
    if (!document.is_object()) throw Refusal{"the document is not a JSON object"};
    RemoteConfig config;
    Read(document, "IsAdsActive", "", config.IsAdsActive);
    if (const Json* apps = Member(document, "Apps")) {
      if (!apps->is_array()) throw Refusal{"\"Apps\" is not a list"};
      // Exactly MAX_APPS entries still pass; the count is tested before the first entry is read.
      if (apps->size() > MAX_APPS)
        throw Refusal{"\"Apps\" has more than " + std::to_string(MAX_APPS) + " entries"};
      for (size_t i = 0; i < apps->size(); ++i) {
        // Messages count entries from 1: text under "v_and" in the first one gives "Apps" entry 1:
        // "v_and" is not a whole number.
        config.Apps.push_back(ReadApp((*apps)[i], "\"Apps\" entry " + std::to_string(i + 1) + ": "));
      }
    }
    if (const Json* banner = Object(document, "NewGameBanner", "")) {
      const std::string where = "\"NewGameBanner\": ";
      Read(*banner, "IsActive", where, config.newGameBanner.IsActive);
      Read(*banner, "Id", where, config.newGameBanner.Id);
      Read(*banner, "gameTitle", where, config.newGameBanner.gameTitle);
      Read(*banner, "AndroidUrl", where, config.newGameBanner.AndroidUrl);
      Read(*banner, "Image", where, config.newGameBanner.Image);
    }
    return config;
  } catch (const Refusal& refusal) {
    error = refusal.reason;
    return std::nullopt;
  }
}

// The pointer leads into Apps, so it lasts only as long as this object and an unchanged list.
const RemoteConfig::App* RemoteConfig::FindApp(std::string_view id) const {
  for (const App& app : Apps) {
    if (app.Id == id) return &app;
  }
  return nullptr;
}

int RemoteConfig::NewestVersion(std::string_view appId, bool iOS) const {
  const App* app = FindApp(appId);
  // -1 sets an unlisted app apart from a listed one without the version key, which gives 0.
  if (!app) return -1;
  return iOS ? app->v_ios : app->v_and;
}

}  // namespace data
