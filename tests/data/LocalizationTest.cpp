/*
 * Checks how the interface picks its language and finds its texts. LocalizedMenu builds a world
 * with a manager and two labels, one that looks its text up by key and one that carries its own
 * texts, and steps it once so the labels are filled. Other tests call the lookup functions, the
 * locale reader and the string tables directly. The game.language setting, where it names a known
 * language, wins over device.language.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/LanguageKey.h"
#include "data/LocalizatioManager.h"
#include "data/LocalizationTables.h"
#include "data/LocalizedLabel.h"
#include "data/LocalizedLabel2.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "support/ContentWorld.h"

namespace datatest {
namespace {

using data::LanguageKey;
using data::SystemLanguage;

// A world with the menu's manager (fonts "Latin" and "Cyrillic") and a label of each kind, after their
// first frame.
class LocalizedMenu {
 public:
  // The logger's sink is removed, but lines are still recorded and can be searched by the tests.
  // Settings are fixed at construction, so another language needs another LocalizedMenu.
  explicit LocalizedMenu(std::map<std::string, std::string> settings)
      : world_(support::ContentConfig(std::move(settings), "loc")) {
    world_.logger().SetSink(nullptr);
    auto& manager = world_.CreateObject("LocalizatioManager").AddComponent<data::LocalizatioManager>();
    // The two font names differ so that a label's font shows which language was applied, apart
    // from its text.
    manager.EnFont.font = "Latin";
    manager.RuFont.font = "Cyrillic";
    engine::GameObject& byKey = world_.CreateObject("Play");
    byKey.AddComponent<engine::Text>();
    byKey.AddComponent<data::LocalizedLabel>().localizationKey = "play";
    engine::GameObject& own = world_.CreateObject("Own");
    own.AddComponent<engine::Text>();
    auto& label = own.AddComponent<data::LocalizedLabel2>();
    label.englishText = "Hello";
    label.russianText = "Привет";
    // Labels get their text and font during this frame, so keys, texts and fonts have to be set
    // before it.
    world_.Step(0.02);
  }

  engine::World& world() { return world_; }
  data::LocalizatioManager& manager() { return *data::LocalizatioManager::instance(world_); }
  // Dereferences without a check: name must be "Play" or "Own", the two label objects made above.
  const engine::Text& Label(const char* name) { return *world_.Find(name)->GetComponent<engine::Text>(); }

 private:
  engine::World world_;
};

// Russian is used for a Russian device or a Russian setting. A Ukrainian device gets English, and
// an unknown setting such as "Klingon" is passed over, so a Russian device stays Russian.
TEST(Localization, TheLanguageFollowsTheDeviceUnlessTheSettingNamesOne) {
  struct Case {
    const char* device;
    const char* setting;
    LanguageKey language;
    const char* play;
    const char* own;
    const char* font;
  };
  const Case cases[] = {
      {"English", "", LanguageKey::English, "Play", "Hello", "Latin"},
      {"Russian", "", LanguageKey::Russian, "Играть", "Привет", "Cyrillic"},
      {"Ukrainian", "", LanguageKey::English, "Play", "Hello", "Latin"},
      {"English", "Russian", LanguageKey::Russian, "Играть", "Привет", "Cyrillic"},
      {"Russian", "English", LanguageKey::English, "Play", "Hello", "Latin"},
      {"Russian", "Klingon", LanguageKey::Russian, "Играть", "Привет", "Cyrillic"},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> settings{{"device.language", c.device}};
    // An empty entry leaves the setting out altogether, so those rows test an absent game.language
    // and not an empty one.
    if (*c.setting) settings["game.language"] = c.setting;
    LocalizedMenu menu(settings);
    const std::string label = std::string(c.device) + "/" + c.setting;
    EXPECT_EQ(menu.manager().currentLangKey(), c.language) << label;
    EXPECT_EQ(menu.Label("Play").text, c.play) << label;
    EXPECT_EQ(menu.Label("Play").font, c.font) << label;
    EXPECT_EQ(menu.Label("Own").text, c.own) << label;
    // Both sides are booleans: the message must be logged in the "Klingon" row and must be absent
    // from the others, including the Ukrainian device, which falls back to English without it.
    EXPECT_EQ(support::Logged(menu.world(), "\"Klingon\" is neither English nor Russian"),
              std::string(c.setting) == "Klingon")
        << label;
  }
}

// The key itself comes back on both calls, so a gap in the tables stays visible on screen, while
// the log gets one line and is not filled by repeated lookups.
TEST(Localization, AMissingKeyShowsTheKeyAndIsLoggedOnce) {
  LocalizedMenu menu(std::map<std::string, std::string>{{"device.language", "Russian"}});
  EXPECT_EQ(menu.manager().GetStringByKey("no_such_text"), "no_such_text");
  EXPECT_EQ(menu.manager().GetStringByKey("no_such_text"), "no_such_text");
  int logged = 0;
  for (const auto& line : menu.world().logger().Lines()) {
    // The comparison adds 1 for a matching line and 0 otherwise.
    logged += line.text.find("no interface text \"no_such_text\"") != std::string::npos;
  }
  EXPECT_EQ(logged, 1);
}

// A bare label is enough here, because TextFor depends only on the label's texts and the language
// passed in, with no world or manager.
TEST(Localization, AnOwnTextLabelPicksTheDevicesLanguageOrEnglish) {
  data::LocalizedLabel2 label;
  label.englishText = "Hello";
  label.spanishText = "Hola";
  label.germanText = "";
  EXPECT_EQ(label.TextFor(SystemLanguage::Spanish), "Hola");
  // German was set to an empty text and French was not set at all; both count as missing and give
  // the English text.
  EXPECT_EQ(label.TextFor(SystemLanguage::German), "Hello") << "an empty text falls back to English";
  EXPECT_EQ(label.TextFor(SystemLanguage::French), "Hello");
  EXPECT_EQ(label.TextFor(SystemLanguage::Other), "Hello");
  data::LocalizedLabel2 englishOnly;
  englishOnly.englishText = "Only";
  for (SystemLanguage language :
       {SystemLanguage::English, SystemLanguage::Russian, SystemLanguage::Portuguese}) {
    EXPECT_EQ(englishOnly.TextFor(language), "Only");
  }
}

// The language code decides: territory, encoding and a modifier such as "@euro" make no
// difference. "C", "POSIX" and an empty locale read as English, while a language outside the
// supported ones, such as "uk", reads as Other and not as English.
TEST(Localization, LocalesReadAsTheirLanguage) {
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"uk_UA.UTF-8", SystemLanguage::Other},
      {"pt_BR", SystemLanguage::Portuguese},
      {"de", SystemLanguage::German},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"", SystemLanguage::English},
      {"es_ES@euro", SystemLanguage::Spanish},
  };
  for (const auto& [locale, language] : cases)
    EXPECT_EQ(data::SystemLanguageFromLocale(locale), language) << locale;
}

// The tables are compared by index, so a new key has to be added to both at the same position, and
// the count of 90 changed with it.
TEST(Localization, BothTablesHaveEveryKeyInTheSameOrder) {
  const auto english = data::EnglishStrings();
  const auto russian = data::RussianStrings();
  ASSERT_EQ(english.size(), 90u);
  // Has to stop the test on a mismatch, because the loop indexes both tables up to the English
  // size.
  ASSERT_EQ(russian.size(), english.size());
  for (size_t i = 0; i < english.size(); ++i) {
    EXPECT_EQ(russian[i].key, english[i].key);
    EXPECT_FALSE(russian[i].text.empty()) << russian[i].key;
  }
  EXPECT_EQ(data::LocalizedText(LanguageKey::Russian, "shop_screen_title"), "Настройки игрока");
  EXPECT_EQ(data::LocalizedText(LanguageKey::Russian, "frags"), "Kills");
  EXPECT_EQ(data::LocalizedText(LanguageKey::English, "free_coins"), "Free \ncoins");
}

// InterfaceText must choose the same way whether or not the scene has a LocalizatioManager: the
// last two rows have none, yet device.language applies and game.language still overrides it.
TEST(Localization, AScreensOwnTextFollowsTheInterfaceLanguageWithItsValueInPlace) {
  struct Case {
    std::map<std::string, std::string> settings;
    bool manager;
    const char* wave;
    const char* killed;
  };
  const Case cases[] = {
      {{{"device.language", "English"}}, true, "Wave 3", "Ann killed Bob"},
      {{{"device.language", "English"}, {"game.language", "Russian"}}, true, "Волна 3", "Ann убил Bob"},
      {{{"device.language", "Russian"}}, false, "Волна 3", "Ann убил Bob"},
      {{{"device.language", "Russian"}, {"game.language", "English"}}, false, "Wave 3", "Ann killed Bob"},
  };
  for (const Case& c : cases) {
    engine::World world(support::ContentConfig(c.settings, "loc"));
    world.logger().SetSink(nullptr);
    if (c.manager) world.CreateObject("LocalizatioManager").AddComponent<data::LocalizatioManager>();
    EXPECT_EQ(data::InterfaceText(world, "wave", "3"), c.wave) << c.wave << " " << c.manager;
    // Two values fill two places in the order given: "Ann" and "Bob" become "Ann killed Bob". The
    // line above passes its single value without a list.
    EXPECT_EQ(data::InterfaceText(world, "killed", {"Ann", "Bob"}), c.killed);
    EXPECT_EQ(data::InterfaceText(world, "no_such_text"), "no_such_text");
  }
}

}  // namespace
}  // namespace datatest
