#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/LanguageKey.h"
#include "data/LocalizatioManager.h"
#include "engine/World.h"
#include "engine/templates/ContentFile.h"
#include "engine/templates/Templates.h"
#include "support/ContentWorld.h"

namespace datatest {
namespace {

// Captions that read the same in every language: the game's title and the names printed on keyboard keys.
const std::set<std::string_view> SAME_IN_EVERY_LANGUAGE = {"ROOSTER ARENA", "Tab", "Enter"};

// A caption with words in it (two letters in a row): single marks such as "x", "+", "/" or "10" are not.
bool HasWords(std::string_view text) {
  for (size_t i = 1; i < text.size(); ++i) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (letter(text[i - 1]) && letter(text[i])) return true;
  }
  return false;
}

// The string a component of the object sets in that field, empty when it sets none.
std::string Field(const engine::ObjectDesc& object, std::string_view type, std::string_view name) {
  for (const engine::ComponentDesc& component : object.components) {
    if (component.type->name() != type) continue;
    for (const auto& [info, value] : component.fields) {
      if (info->name == name && !value.items.empty()) return std::get<std::string>(value.items.front());
    }
  }
  return {};
}

bool HasComponent(const engine::ObjectDesc& object, std::string_view type) {
  return std::any_of(object.components.begin(), object.components.end(),
                     [&](const engine::ComponentDesc& c) { return c.type->name() == type; });
}

// Every Text of the tree whose fixed words a Russian player would read in English: "path: text".
void Untranslated(const engine::ObjectDesc& object, std::vector<std::string>& found) {
  if (HasComponent(object, "Text")) {
    const std::string text = Field(object, "Text", "text");
    // A label without its key is one its screen writes by key (the shop's apply button).
    const std::string key = Field(object, "LocalizedLabel", "localizationKey");
    const bool keyed = key.empty() ? HasComponent(object, "LocalizedLabel")
                                   : data::LocalizedText(data::LanguageKey::Russian, key).has_value();
    const bool own = !Field(object, "LocalizedLabel2", "russianText").empty();
    if (HasWords(text) && !keyed && !own && !SAME_IN_EVERY_LANGUAGE.contains(text)) {
      found.push_back(object.path + ": " + text);
    }
  }
  for (const engine::ObjectDesc& child : object.children) Untranslated(child, found);
}

TEST(InterfaceCaptions, EveryShippedCaptionHasARussianText) {
  support::ContentWorld content;
  engine::Templates& templates = content.world().Get<engine::Templates>();
  const std::filesystem::path root = std::filesystem::path(ROOSTER_CONTENT_DIR) / "templates";
  int files = 0;
  int captions = 0;
  for (const char* folder : {"UI", "Menu", "Controls"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      const std::string name = std::string(folder) + "/" + entry.path().stem().string();
      std::string error;
      const std::shared_ptr<const engine::ContentFile> file = templates.Load(name, error);
      ASSERT_TRUE(file) << error;
      ++files;
      std::vector<std::string> found;
      Untranslated(file->root(), found);
      for (const std::string& caption : found) ADD_FAILURE() << name << " " << caption;
      captions += static_cast<int>(found.size());
    }
  }
  EXPECT_GE(files, 17) << "every interface template was read";
  EXPECT_EQ(captions, 0);
}

}  // namespace
}  // namespace datatest
