/*
 * Pins down the text form of a saved sandbox layout: the exact output of Write, how numbers are
 * printed, the round trip, and what Read tolerates or refuses. Read fills the record passed to it
 * and returns an empty string on success, otherwise a reason. The two halves depend on each other,
 * because Write leaves a comma after the last entry, which strict JSON forbids and Read therefore
 * has to accept.
 */
#include "sandbox/SavedGameDocument.h"

#include <gtest/gtest.h>

#include <string>

using match::SavedGameInfo;
using match::SavedGameItem;
using sandbox::SavedGameDocument;

namespace {

// The category and id default to 0, so tests that look only at names or numbers can leave them
// out.
SavedGameItem Item(std::string templateName, engine::Vec3 pos, engine::Vec3 rot, uint8_t categoryId = 0,
                   uint8_t id = 0) {
  SavedGameItem item;
  item._templateName = std::move(templateName);
  item.pos = pos;
  item.rot = rot;
  item.categoryId = categoryId;
  item.id = id;
  return item;
}

TEST(SavedGameDocumentTest, WritesOneLineWithACommaAfterEveryEntry) {
  SavedGameInfo game{"Castle game_02:05:09", "Dust2", {Item("Crate", {1.5f, 0, -2.25f}, {0, 90, 0}, 0, 3)}};
  EXPECT_EQ(SavedGameDocument::Write(game),
            "{ \"scene_name\": \"Dust2\",\"custom_game_title\": \"Castle game_02:05:09\",\"objects\": "
            "[{\"catId\": 0,\"id\": 3,\"prefab\": \"Crate\",\"px\": 1.5,\"py\": 0,\"pz\": -2.25,\"rx\": 0,"
            "\"ry\": 90,\"rz\": 0},]}");
  // With no entries there is no comma either, just an empty array.
  EXPECT_EQ(SavedGameDocument::Write(SavedGameInfo{"Empty game_01:00:00", "Lava", {}}),
            "{ \"scene_name\": \"Lava\",\"custom_game_title\": \"Empty game_01:00:00\",\"objects\": []}");
}

// The cases lie on both sides of the switch to exponent form: 0.0001 stays plain while
// 8.537736E-07 does not. 12345678 has eight digits, so it is rounded to seven and becomes
// 1.234568E+07.
TEST(SavedGameDocumentTest, WritesNumbersWithSevenSignificantDigits) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0, "0"},
               {1.5f, "1.5"},
               {90, "90"},
               {-2.25f, "-2.25"},
               {8.537736e-7f, "8.537736E-07"},
               {12345678, "1.234568E+07"},
               {0.0001f, "0.0001"},
               {1.0f / 3, "0.3333333"}};
  for (const auto& c : cases) {
    SavedGameInfo game{"t", "Dust2", {Item("Crate", {c.value, 0, 0}, {})}};
    const std::string text = SavedGameDocument::Write(game);
    // The comma belongs to the searched text; without it "1.5" would also match a longer number
    // such as 1.53.
    EXPECT_NE(text.find("\"px\": " + std::string(c.text) + ","), std::string::npos) << text;
  }
}

TEST(SavedGameDocumentTest, ReadsBackWhatItWrote) {
  // The quotes, the backslash and the tab must be escaped by Write and restored by Read.
  SavedGameInfo game{"My \"big\" \\ castle\tgame_02:05:09",
                     "Dust2",
                     {Item("Crate", {1.5f, 0, -2.25f}, {0, 90, 0}, 0, 3),
                      Item("Tower", {-100.25f, 3.5f, 8.537736e-7f}, {359.5f, 0.25f, 12}, 2, 1)}};
  SavedGameInfo read;
  ASSERT_EQ(SavedGameDocument::Read(SavedGameDocument::Write(game), read), "");
  EXPECT_EQ(read.gameTitle, game.gameTitle);
  EXPECT_EQ(read.sceneName, "Dust2");
  ASSERT_EQ(read.items.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read.items[i]._templateName, game.items[i]._templateName);
    EXPECT_EQ(read.items[i].categoryId, game.items[i].categoryId);
    EXPECT_EQ(read.items[i].id, game.items[i].id);
    EXPECT_FLOAT_EQ(read.items[i].pos.x, game.items[i].pos.x);
    EXPECT_FLOAT_EQ(read.items[i].pos.z, game.items[i].pos.z);
    EXPECT_FLOAT_EQ(read.items[i].rot.x, game.items[i].rot.x);
    EXPECT_FLOAT_EQ(read.items[i].rot.z, game.items[i].rot.z);
  }
}

// A value of the wrong type or out of range counts as missing and leaves 0 or an empty string,
// while the rest of the entry is still read. Here that applies to the text in px, the fraction in
// the second id and the number given as scene name.
TEST(SavedGameDocumentTest, ReadsAnyOrderTrailingCommasAndMissingValues) {
  const std::string text = R"(
    {"objects": [ {"prefab": "Barrel", "py": 2, "px": "x", "catId": 300, "id": 4, "rz": 1.5E+01 , } ,
                  {"id": 1.5}, ],
     "custom_game_title": "Fort", "scene_name": 7 , })";
  SavedGameInfo read;
  ASSERT_EQ(SavedGameDocument::Read(text, read), "");
  EXPECT_EQ(read.gameTitle, "Fort");
  EXPECT_EQ(read.sceneName, "");
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[0]._templateName, "Barrel");
  EXPECT_EQ(read.items[0].pos.x, 0);
  EXPECT_EQ(read.items[0].pos.y, 2);
  EXPECT_EQ(read.items[0].rot.z, 15);
  // 300 does not fit in the uint8_t field. It must become 0 and not wrap round to 44.
  EXPECT_EQ(read.items[0].categoryId, 0);
  EXPECT_EQ(read.items[0].id, 4);
  EXPECT_EQ(read.items[1].id, 0);
  EXPECT_EQ(read.items[1]._templateName, "");
}

TEST(SavedGameDocumentTest, RefusesWhatIsNotALayoutAndKeepsTheRecord) {
  // In the nesting case the outer object, the array and the entry already take three levels before
  // the brackets of "p" begin. The last text is well formed and fails by length alone: its value
  // fills the limit and the characters around it exceed it.
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {{"", "not readable JSON"},
               {"{\"scene_name\": \"Dust2\"", "not readable JSON"},
               {"[1, 2]", "not a JSON object"},
               {"{\"objects\": {}}", "\"objects\" is not an array"},
               {"{\"objects\": [1]}", "objects[0] is not an object"},
               {"{\"objects\": [{\"p\": [[[[[[[[1]]]]]]]]}]}", "nested deeper than 8 levels"},
               {"{\"a\": \"" + std::string(SavedGameDocument::MAX_TEXT_SIZE, 'a') + "\"}", "longer than"}};
  for (const auto& c : cases) {
    SavedGameInfo kept{"Kept", "Lava", {Item("Crate", {}, {})}};
    EXPECT_NE(SavedGameDocument::Read(c.text, kept).find(c.reason), std::string::npos)
        << c.text.substr(0, 60);
    // Read must not touch the record until the whole text has been accepted, so a failed load
    // leaves the current layout as it was.
    EXPECT_EQ(kept.gameTitle, "Kept");
    EXPECT_EQ(kept.items.size(), 1u);
  }
}

}  // namespace
