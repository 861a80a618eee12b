/*
 * Checks how JSON descriptions become audio clips, first by parsing and synthesizing them
 * directly, then by loading whole directories through a World. The directory tests write files
 * into the audio folder of a temporary content directory, open a World on it, and look at what
 * Find returns and which lines were logged. A bad file is refused as a whole with one error, while
 * clips from the other files stay available.
 */
#include "engine/audio/AudioClips.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/World.h"
#include "engine/audio/ClipDescription.h"

using engine::AudioClip;
using engine::AudioClips;
using engine::ClipDescription;
using engine::LogLevel;
using engine::World;
using engine::WorldConfig;

namespace fs = std::filesystem;

namespace {

// The largest distance from zero in either direction; 0 for a clip without samples.
float Peak(const AudioClip& clip) {
  float peak = 0.0f;
  for (float sample : clip.samples()) peak = std::max(peak, std::fabs(sample));
  return peak;
}

// Each row is a layer list with the length and peak it should give. A layer without a volume plays
// at 1, as the lone saw row shows. The clip lasts until its latest layer ends: 0.25 + 0.15 gives
// 0.4 s. Two square layers of 0.7 would reach 1.4 together and are cut to 1.
TEST(ClipDescriptionTest, SynthesisGivesTheLengthAndAPeakWithinTheVolume) {
  struct Case {
    const char* layers;
    double length;
    float peak;
  };
  const Case cases[] = {
      {R"([{"waveform": "square", "frequency": 440, "duration": 0.5, "volume": 0.5}])", 0.5, 0.5f},
      {R"([{"waveform": "sine", "frequency": [200, 2000], "duration": 0.3, "attack": 0.05, "decay": 0.1,
            "volume": 0.8}])",
       0.3, 0.8f},
      {R"([{"waveform": "saw", "frequency": 330, "duration": 0.25}])", 0.25, 1.0f},
      {R"([{"waveform": "noise", "duration": 0.2, "volume": 0.3}])", 0.2, 0.3f},
      {R"([{"waveform": "noise", "frequency": 900, "duration": 0.2, "decay": 0.1, "volume": 0.7}])", 0.2,
       0.7f},
      // Layers one after the other: the clip ends with the last one.
      {R"([{"waveform": "saw", "frequency": 220, "duration": 0.1, "volume": 0.4},
           {"waveform": "square", "frequency": 660, "start": 0.25, "duration": 0.15, "volume": 0.6}])",
       0.4, 0.6f},
      // Layers on top of each other add up, clamped to 1.
      {R"([{"waveform": "square", "frequency": 100, "duration": 0.1, "volume": 0.7},
           {"waveform": "square", "frequency": 100, "duration": 0.1, "volume": 0.7}])",
       0.1, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers);
    auto parsed = ClipDescription::Parse(std::string(R"({"beep": )") + c.layers + "}", "test.json");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.clips.size(), 1u);
    auto clip = parsed.clips[0].Synthesize();
    EXPECT_EQ(clip->name(), "beep");
    // Turning seconds into a whole number of samples may move the length by up to one sample.
    EXPECT_NEAR(clip->length(), c.length, 1.0 / AudioClip::SAMPLE_RATE);
    EXPECT_LE(Peak(*clip), c.peak + 1e-6f);
    // The lower bound catches a clip that is silent or far too quiet. The 10 % of slack is there
    // because samples need not land on the very top of a wave, and noise need not reach its limit.
    EXPECT_GE(Peak(*clip), c.peak * 0.9f);
    // A second synthesis must give the same samples, so noise may not depend on a random state
    // that carries over between calls.
    EXPECT_EQ(parsed.clips[0].Synthesize()->samples(), clip->samples());  // noise included
  }
}

// Gives each test its own content directory and the helpers to fill it, open a World on it and
// read its log.
class AudioClipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests that run in parallel out of each other's files.
    // Clearing the directory first removes what an aborted run with the same id may have left.
    dir_ = fs::temp_directory_path() / ("rooster-audio-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "audio");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // World is opened. An existing file of that name is replaced.
    std::ofstream(dir_ / "audio" / name) << text;
  }

  // The content directory has to be in the config before the World is built from it. Removing the
  // sink keeps expected errors out of the test output; the lines are still kept for Logged to
  // read.
  static std::unique_ptr<World> OpenWorld(const std::string& contentDir) {
    WorldConfig config;
    config.settings["content.dir"] = contentDir;
    auto world = std::make_unique<World>(config);
    world->logger().SetSink(nullptr);
    return world;
  }

  static std::vector<std::string> Logged(World& world, LogLevel level) {
    std::vector<std::string> lines;
    for (const auto& line : world.logger().Lines()) {
      if (line.level == level) lines.push_back(line.text);
    }
    return lines;
  }

  fs::path dir_;
};

// Runs on the game's real content directory, so a broken or renamed clip there fails here. A
// missing name would also leave a warning, which the checks at the end rule out.
TEST_F(AudioClipsTest, TheGameClipsLoad) {
  auto world = OpenWorld(ROOSTER_CONTENT_DIR);
  AudioClips& clips = world->Get<AudioClips>();
  for (const char* name : {"shot", "jump", "grounded", "lifeHeart", "ammo", "kill", "death", "footstep"}) {
    SCOPED_TRACE(name);
    auto clip = clips.Find(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.0);
    EXPECT_LE(Peak(*clip), 1.0f);
  }
  EXPECT_TRUE(Logged(*world, LogLevel::Error).empty());
  EXPECT_TRUE(Logged(*world, LogLevel::Warning).empty());
}

// The second search for the same wrong name must add no line, or a sound asked for every frame
// would flood the log.
TEST_F(AudioClipsTest, AnUnknownNameIsLoggedOnceAndGivesNull) {
  Write("clips.json", R"({"jump": [{"waveform": "sine", "frequency": 440, "duration": 0.1}]})");
  auto world = OpenWorld(dir_.string());
  AudioClips& clips = world->Get<AudioClips>();
  EXPECT_EQ(clips.Find("jumpp"), nullptr);
  EXPECT_EQ(clips.Find("jumpp"), nullptr);
  EXPECT_NE(clips.Find("jump"), nullptr);
  auto warnings = Logged(*world, LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"jumpp\""), std::string::npos);
}

// Every row breaks one rule, and the message must lead to the exact place: "shot[0].duration" is a
// field of the first layer, "$" the document itself. Some limits apply to sums: start 5 and
// duration 6 end at 11 s, past the 10 allowed, and attack 0.06 with decay 0.05 exceeds a duration
// of 0.1.
TEST_F(AudioClipsTest, AMalformedFileIsRefusedNamingTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* message;  // after "<file>: "
  };
  const Case cases[] = {
      {R"({"shot": [{"waveform": "sine", "frequency": 440}]})", "shot[0].duration: missing"},
      {R"({"shot": [{"waveform": "triangle", "frequency": 440, "duration": 0.1}]})",
       "shot[0].waveform: expected"},
      {R"({"shot": [{"waveform": "sine", "duration": 0.1}]})", "shot[0].frequency: missing"},
      {R"({"shot": [{"waveform": "sine", "frequency": [440], "duration": 0.1}]})",
       "shot[0].frequency: expected"},
      {R"({"shot": [{"waveform": "sine", "frequency": [440, 0], "duration": 0.1}]})",
       "shot[0].frequency[1]: expected"},
      {R"({"shot": [{"waveform": "saw", "frequency": 20000, "duration": 0.1}]})",
       "shot[0].frequency: expected"},
      {R"({"shot": [{"waveform": "sine", "frequency": 440, "duration": 0.1, "volume": 1.5}]})",
       "shot[0].volume: expected a number in [0, 1]"},
      {R"({"shot": [{"waveform": "sine", "frequency": 440, "duration": "long"}]})",
       "shot[0].duration: expected"},
      {R"({"shot": [{"waveform": "sine", "frequency": 440, "duration": 0}]})", "shot[0].duration: expected"},
      {R"({"shot": [{"waveform": "sine", "frequency": 440, "duration": 6, "start": 5}]})",
       "shot[0].duration: the layer ends after 10 seconds"},
      {R"({"shot": [{"waveform": "sine", "frequency": 440, "duration": 0.1, "attack": 0.06, "decay": 0.05}]})",
       "shot[0].decay: attack and decay are longer than the duration"},
      {R"({"shot": [{"waveform": "noise", "duration": 0.1}, {"waveform": "sine", "freq": 440, "duration": 0.1}]})",
       "shot[1].freq: unknown key"},
      {R"({"shot": []})", "shot: expected a list of 1 to 8 layers"},
      {R"({"shot": {"waveform": "noise", "duration": 0.1}})", "shot: expected a list"},
      {R"([{"waveform": "noise", "duration": 0.1}])", "$: expected an object of clips"},
      {R"({"shot": [{"waveform": "noise", "duration": 0.1})", "not a JSON document"},
  };
  // Stays in place for every row. Its single clip must still load, which shows that a bad file
  // doesn't stop the others.
  Write("good.json", R"({"jump": [{"waveform": "sine", "frequency": 440, "duration": 0.1}]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("bad.json", c.text);
    // A new World for each row, so that the rewritten file is loaded afresh and the log holds only
    // this row's error.
    auto world = OpenWorld(dir_.string());
    AudioClips& clips = world->Get<AudioClips>();
    EXPECT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips.Find("shot"), nullptr);
    auto errors = Logged(*world, LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad.json: " + std::string(c.message)), std::string::npos) << errors[0];
  }
}

// The file read first wins: kill keeps the 0.1 s of a.json and not the 0.3 s of b.json. Ammo comes
// before the duplicate in b.json and is valid, yet it is dropped too, because a file is taken
// whole or not at all.
TEST_F(AudioClipsTest, AClipNamedAgainInAnotherFileRefusesThatFile) {
  Write("a.json", R"({"kill": [{"waveform": "saw", "frequency": 440, "duration": 0.1}]})");
  Write("b.json", R"({"ammo": [{"waveform": "square", "frequency": 520, "duration": 0.1}],
                      "kill": [{"waveform": "sine", "frequency": 220, "duration": 0.3}]})");
  auto world = OpenWorld(dir_.string());
  AudioClips& clips = world->Get<AudioClips>();
  EXPECT_EQ(clips.Find("ammo"), nullptr);
  ASSERT_NE(clips.Find("kill"), nullptr);
  EXPECT_NEAR(clips.Find("kill")->length(), 0.1, 1e-3);
  auto errors = Logged(*world, LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("b.json: kill: a clip of that name is already loaded"), std::string::npos)
      << errors[0];
}

}  // namespace
