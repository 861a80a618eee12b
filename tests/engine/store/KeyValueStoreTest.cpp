/*
 * Checks a key-value store that a World owns, from memory-only use to a file that has to outlive a
 * killed process. Tests with a file write through one world, save or end it, and open another
 * world on the same path to see what reached the disk. The collected log lines tell whether the
 * store replaced its file or fell back to memory. The last test runs the writer in a child process
 * and takes its reports over a pipe as the least that must be found.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/World.h"
#include "support/KilledChild.h"

using engine::KeyValueStore;
using engine::LogLevel;
using engine::World;
using engine::WorldConfig;

namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep parallel runs apart. Clearing first matters because
    // ids are reused and a run that died before TearDown leaves its files.
    dir_ = fs::temp_directory_path() / ("rooster-store-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  static std::unique_ptr<World> OpenWorld(const std::string& path) {
    WorldConfig config;
    if (!path.empty()) config.settings["store.path"] = path;
    auto world = std::make_unique<World>(config);
    world->logger().SetSink(nullptr);
    return world;
  }

  // The level has to match as well as the text: "in memory" is expected as Info when no path was
  // set, and as Error when the path could not be opened.
  static bool Logged(World& world, LogLevel level, const std::string& part) {
    for (const auto& line : world.logger().Lines()) {
      if (line.level == level && line.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

  static bool LoggedErrors(World& world) {
    for (const auto& line : world.logger().Lines()) {
      if (line.level == LogLevel::Error) return true;
    }
    return false;
  }

  fs::path dir_;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(KeyValueStoreTest, WithoutPathKeepsValuesInMemoryAndSaysSo) {
  auto world = OpenWorld("");
  KeyValueStore& store = world->Get<KeyValueStore>();
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(Logged(*world, LogLevel::Info, "in memory"));
  store.SetInt("Currency", 10);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetInt("Currency"), 10);
}

TEST_F(KeyValueStoreTest, ValuesOfEveryKindSurviveAReopen) {
  struct IntCase {
    std::string key;
    int32_t value;
  };
  struct StringCase {
    std::string key;
    std::string value;
  };
  const std::vector<IntCase> ints = {
      {"Currency", 10}, {"zero", 0}, {"negative", -1}, {"lowest", INT32_MIN}, {"highest", INT32_MAX}};
  // The values hold what text handling tends to spoil: nothing at all, non-ASCII letters, quotes
  // followed by SQL, and a NUL, which needs the length 3 because a plain literal would end after
  // "a".
  const std::vector<StringCase> strings = {
      {"PlayerName", "KoKoKo"},
      {"empty", ""},
      {"RU", "Директор курятника"},
      {"with\0nul", std::string("a\0b", 3)},
      {"it's \"quoted\"'); DROP TABLE entries; --", "x'); DELETE FROM entries; --"},
      {"all_game_titles", "one game_1|||two game_2"},
  };
  const std::string path = PathOf("profile.db");
  {
    auto world = OpenWorld(path);
    KeyValueStore& store = world->Get<KeyValueStore>();
    ASSERT_TRUE(store.persistent());
    for (const auto& c : ints) store.SetInt(c.key, c.value);
    for (const auto& c : strings) store.SetString(c.key, c.value);
    store.SetFloat("volume", 0.25f);
    store.SetFloat("huge", -3.0e38f);
    ASSERT_TRUE(store.Save());
  }
  auto world = OpenWorld(path);
  KeyValueStore& store = world->Get<KeyValueStore>();
  EXPECT_FALSE(LoggedErrors(*world));
  // The fallbacks 7 and "?" are not among the stored values, so a lost key cannot pass; with a
  // default of 0 a missing "zero" would look correct.
  for (const auto& c : ints) EXPECT_EQ(store.GetInt(c.key, 7), c.value) << c.key;
  for (const auto& c : strings) EXPECT_EQ(store.GetString(c.key, "?"), c.value) << c.key;
  EXPECT_EQ(store.GetFloat("volume"), 0.25f);
  EXPECT_EQ(store.GetFloat("huge"), -3.0e38f);
}

// The default comes back both for a missing key and for a value of another kind. Numbers are not
// converted: 1 stored as an int gives -1 through GetFloat, and 0.5 stored as a float gives -1
// through GetInt. HasKey ignores the kind.
TEST_F(KeyValueStoreTest, AbsentKeysAndKeysOfAnotherKindGiveTheDefault) {
  auto world = OpenWorld(PathOf("profile.db"));
  KeyValueStore& store = world->Get<KeyValueStore>();
  EXPECT_EQ(store.GetInt("Currency"), 0);
  EXPECT_EQ(store.GetInt("Currency", -1), -1);
  EXPECT_EQ(store.GetString("PlayerName"), "");
  EXPECT_EQ(store.GetString("PlayerName", "Player"), "Player");
  EXPECT_EQ(store.GetFloat("volume", 1.0f), 1.0f);
  EXPECT_FALSE(store.HasKey("Currency"));

  store.SetString("Hat", "cap");
  store.SetInt("AK_", 1);
  store.SetFloat("volume", 0.5f);
  EXPECT_EQ(store.GetInt("Hat", -1), -1);
  EXPECT_EQ(store.GetFloat("Hat", -1), -1);
  EXPECT_EQ(store.GetString("AK_", "none"), "none");
  EXPECT_EQ(store.GetFloat("AK_", -1), -1);
  EXPECT_EQ(store.GetInt("volume", -1), -1);
  EXPECT_TRUE(store.HasKey("Hat"));
  EXPECT_TRUE(store.HasKey("AK_"));

  store.SetInt("Hat", 3);  // a key changes kind when written with another one
  EXPECT_EQ(store.GetInt("Hat"), 3);
  EXPECT_EQ(store.GetString("Hat", "gone"), "gone");
}

TEST_F(KeyValueStoreTest, OnlySaveAndTheWorldsEndWriteTheFile) {
  const std::string path = PathOf("profile.db");
  auto writer = OpenWorld(path);
  KeyValueStore& store = writer->Get<KeyValueStore>();
  store.SetInt("Currency", 10);
  EXPECT_FALSE(OpenWorld(path)->Get<KeyValueStore>().HasKey("Currency"));

  ASSERT_TRUE(store.Save());
  EXPECT_EQ(OpenWorld(path)->Get<KeyValueStore>().GetInt("Currency"), 10);

  store.SetInt("Currency", 20);
  // Ending the world is what writes 20, as no Save followed the change. The reference store must
  // not be used from here on.
  writer.reset();
  EXPECT_EQ(OpenWorld(path)->Get<KeyValueStore>().GetInt("Currency"), 20);
}

TEST_F(KeyValueStoreTest, DeletionsReachTheFileOnSave) {
  const std::string path = PathOf("profile.db");
  {
    auto world = OpenWorld(path);
    KeyValueStore& store = world->Get<KeyValueStore>();
    store.SetString("one game_1", "{}");
    store.SetString("two game_2", "{}");
    store.SetInt("PlayerExp", 5);
    // Saving with the key present means that the deletion below has to remove an entry already in
    // the file, not just one in memory.
    ASSERT_TRUE(store.Save());
    store.DeleteKey("one game_1");
    EXPECT_FALSE(store.HasKey("one game_1"));
    ASSERT_TRUE(store.Save());
  }
  {
    auto world = OpenWorld(path);
    KeyValueStore& store = world->Get<KeyValueStore>();
    EXPECT_FALSE(store.HasKey("one game_1"));
    EXPECT_EQ(store.GetString("two game_2"), "{}");
    store.DeleteAll();
    store.SetInt("IsFirstLaunch", 1);
    EXPECT_FALSE(store.HasKey("PlayerExp"));
    ASSERT_TRUE(store.Save());
  }
  auto world = OpenWorld(path);
  KeyValueStore& store = world->Get<KeyValueStore>();
  EXPECT_FALSE(store.HasKey("two game_2"));
  EXPECT_FALSE(store.HasKey("PlayerExp"));
  EXPECT_EQ(store.GetInt("IsFirstLaunch"), 1);
}

TEST_F(KeyValueStoreTest, WorldsWithTheirOwnFilesDoNotShareValues) {
  auto first = OpenWorld(PathOf("first.db"));
  auto second = OpenWorld(PathOf("second.db"));
  first->Get<KeyValueStore>().SetString("PlayerName", "Boss");
  second->Get<KeyValueStore>().SetString("PlayerName", "Zorby");
  second->Get<KeyValueStore>().SetInt("Currency", 3);
  ASSERT_TRUE(first->Get<KeyValueStore>().Save());
  ASSERT_TRUE(second->Get<KeyValueStore>().Save());
  // Both worlds end before their paths are opened again. Assigning directly would construct the
  // new world while the old one still existed.
  first.reset();
  second.reset();

  first = OpenWorld(PathOf("first.db"));
  second = OpenWorld(PathOf("second.db"));
  EXPECT_EQ(first->Get<KeyValueStore>().GetString("PlayerName"), "Boss");
  EXPECT_FALSE(first->Get<KeyValueStore>().HasKey("Currency"));
  EXPECT_EQ(second->Get<KeyValueStore>().GetString("PlayerName"), "Zorby");
  EXPECT_EQ(second->Get<KeyValueStore>().GetInt("Currency"), 3);
}

TEST_F(KeyValueStoreTest, AFileThatIsNotAStoreIsMovedAsideAndTheStoreStartsEmpty) {
  // A database of another program that happens to have a table of the same name.
  const std::string otherProgram = PathOf("other.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(otherProgram.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE entries (id INTEGER PRIMARY KEY, note TEXT);"
                         "INSERT INTO entries (note) VALUES ('keep me')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  // The length 16 keeps the literal's closing NUL, which belongs to SQLite's file header. With
  // 4080 more bytes the content is 4096 long and would pass a look at its first bytes.
  std::string sqliteHeaderThenGarbage("SQLite format 3\0", 16);
  sqliteHeaderThenGarbage += std::string(4080, '\x7f');
  // The last entry is a valid database whose entries table has other columns, so a store has to
  // check the table's shape and not just that SQLite can read the file.
  const std::vector<std::string> contents = {
      "this is not a database, just a note the player kept here\n",
      sqliteHeaderThenGarbage,
      std::string(8192, '\0') + "tail",
      ReadFile(otherProgram),
  };
  for (size_t i = 0; i < contents.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string path = PathOf("broken" + std::to_string(i) + ".db");
    WriteFile(path, contents[i]);
    {
      auto world = OpenWorld(path);
      KeyValueStore& store = world->Get<KeyValueStore>();
      EXPECT_TRUE(Logged(*world, LogLevel::Error, path + ".corrupt"));
      EXPECT_TRUE(store.persistent());
      EXPECT_FALSE(store.HasKey("Currency"));
      store.SetInt("Currency", 10);
      ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(ReadFile(path + ".corrupt"), contents[i]);
    auto world = OpenWorld(path);
    EXPECT_FALSE(LoggedErrors(*world));
    EXPECT_EQ(world->Get<KeyValueStore>().GetInt("Currency"), 10);
  }
}

TEST_F(KeyValueStoreTest, APathThatCannotBeOpenedIsLeftAloneAndValuesStayInMemory) {
  // A folder stands where the file should be. Unlike foreign content it is not moved aside, and
  // the store stays usable for this world without being persistent.
  const std::string path = PathOf("a-folder");
  fs::create_directories(path + "/inside");
  auto world = OpenWorld(path);
  KeyValueStore& store = world->Get<KeyValueStore>();
  EXPECT_TRUE(Logged(*world, LogLevel::Error, "in memory"));
  EXPECT_FALSE(store.persistent());
  store.SetInt("Currency", 10);
  EXPECT_EQ(store.GetInt("Currency"), 10);
  EXPECT_TRUE(fs::is_directory(path + "/inside"));
  EXPECT_FALSE(fs::exists(path + ".corrupt"));
}

// The writer of the killed-process test: each step adds one key, moves "last" and rewrites a long
// text, saves, then reports the step on the pipe. It runs until it is killed.
[[noreturn]] void RunWriter(const std::string& path, int reportFd) {
  auto world = std::make_unique<World>(WorldConfig{"writer", 1, {{"store.path", path}}});
  world->logger().SetSink(nullptr);
  KeyValueStore& store = world->Get<KeyValueStore>();
  // _exit runs no destructors or exit handlers, so the save at a world's end cannot add to what
  // Save wrote. The codes tell a failed open, save and report apart.
  if (!store.persistent()) _exit(2);
  // Goes on after the last saved step, so the rounds extend one file; a new file gives 0 and
  // starts at step 1.
  for (int32_t step = store.GetInt("last") + 1;; ++step) {
    store.SetInt("k" + std::to_string(step), step);
    store.SetInt("last", step);
    // The length runs from 1000 to 3999 and the letter through the alphabet: step 27 writes 1027
    // times 'b'. The reader can rebuild the text from "last" alone and would notice a mix of two
    // steps.
    store.SetString("text", std::string(1000 + step % 3000, static_cast<char>('a' + step % 26)));
    // The report must follow a successful Save. Sent earlier, a kill between the two would make
    // the parent expect a step that was never stored.
    if (!store.Save()) _exit(3);
    if (write(reportFd, &step, sizeof step) != sizeof step) _exit(4);
  }
}

TEST_F(KeyValueStoreTest, AKilledProcessKeepsEverythingItSaved) {
  constexpr int ROUNDS = 20;
  const std::string path = PathOf("profile.db");
  // The fixed seed repeats the delays, but where a kill lands still depends on the machine. With 0
  // to 40 ms, the child may also die before its first save.
  std::mt19937 random(20240607);
  std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
  int32_t saved = 0;  // the last step a writer reported as saved
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE(round);
    const std::string report = support::KillAfter([&](int reportFd) { RunWriter(path, reportFd); },
                                                  std::chrono::microseconds(delayMicroseconds(random)));
    ASSERT_FALSE(HasFailure());
    // Only whole numbers are taken: 10 bytes yield the steps at offsets 0 and 4, and the last two
    // bytes are dropped. A round without reports leaves saved at its earlier value, which still
    // has to hold.
    for (size_t at = 0; at + sizeof(int32_t) <= report.size(); at += sizeof(int32_t)) {
      std::memcpy(&saved, report.data() + at, sizeof(int32_t));
    }

    auto world = OpenWorld(path);
    KeyValueStore& store = world->Get<KeyValueStore>();
    ASSERT_TRUE(store.persistent());
    ASSERT_FALSE(LoggedErrors(*world));
    const int32_t last = store.GetInt("last");
    // last may be ahead of saved, when the kill came after Save but before the report; it must not
    // be behind.
    ASSERT_GE(last, saved);
    for (int32_t k = 1; k <= last; ++k) ASSERT_EQ(store.GetInt("k" + std::to_string(k), -1), k);
    // A step's key and "last" go out in the same Save, so a key beyond last would mean that half a
    // Save reached the file.
    EXPECT_FALSE(store.HasKey("k" + std::to_string(last + 1)));
    if (last > 0) {
      EXPECT_EQ(store.GetString("text"), std::string(1000 + last % 3000, static_cast<char>('a' + last % 26)));
    }
  }
  EXPECT_GT(saved, 0);
  EXPECT_FALSE(fs::exists(path + ".corrupt"));
}

}  // namespace
