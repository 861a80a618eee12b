/*
 * Drives an AudioSource through a World in fixed steps and checks the action log of a silent
 * backend instead of any sound. The fixture supplies one object with a source and a half-second
 * clip; a test calls the source, advances time with Steps, then reads back the recorded Play and
 * Stop entries or the logged warnings. Records stay in the log across steps, so counts cover
 * earlier actions of the same test too. Expected times are worked out from the frame length, the
 * clip length and the pitch.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentAudioBackend.h"

using engine::Audio;
using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::GameObject;
using engine::LogLevel;
using engine::SilentAudioBackend;
using engine::Vec3;
using engine::World;
using Action = SilentAudioBackend::Action;

namespace {

constexpr double FRAME = 0.125;  // exact in binary, so clip ends fall on frames

// The sample count is the length times the sample rate, cut to a whole number, so a clip can fall
// short of the asked length by less than one sample.
std::shared_ptr<const AudioClip> MakeClip(const std::string& name, double seconds) {
  return std::make_shared<const AudioClip>(
      name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::SAMPLE_RATE), 0.5f));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : object_(world_.CreateObject("Rooster")), source_(object_.AddComponent<AudioSource>()) {
    // Warned still finds lines with no sink set, because it reads the logger's own list.
    world_.logger().SetSink(nullptr);
    source_.clip = MakeClip("footstep", 0.5);
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) world_.Step(FRAME);
  }
  const std::deque<SilentAudioBackend::Record>& Records() {
    // A cast to a reference throws if the backend is of another type, so the test fails instead of
    // reading the wrong object.
    return dynamic_cast<SilentAudioBackend&>(world_.Get<Audio>().backend()).records();
  }
  size_t CountOf(Action action) {
    size_t count = 0;
    for (const auto& record : Records()) count += record.action == action;
    return count;
  }
  bool Warned(const std::string& part) {
    for (const auto& line : world_.logger().Lines()) {
      if (line.level == LogLevel::Warning && line.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Declaration order matters: the constructor creates object_ from world_ and source_ from
  // object_, so each must be declared after the one it needs.
  World world_;
  GameObject& object_;
  AudioSource& source_;
};

TEST_F(AudioSourceTest, PlayAndPlayOneShotAreRecordedWithClipVolumeSourceAndTime) {
  Steps(2);
  source_.volume = 0.8f;
  source_.SetLoop(true);
  source_.Play();
  source_.PlayOneShot(MakeClip("jump", 0.2), 0.5f);

  // An assertion, not an expectation, because the indexing below needs both records to exist.
  ASSERT_EQ(Records().size(), 2u);
  const auto& played = Records()[0];
  EXPECT_EQ(played.action, Action::Play);
  EXPECT_EQ(played.clip, "footstep");
  EXPECT_FLOAT_EQ(played.volume, 0.8f);
  EXPECT_TRUE(played.loop);
  EXPECT_EQ(played.source, "Rooster");
  // Two steps of 0.125 s came before the Play.
  EXPECT_DOUBLE_EQ(played.time, 0.25);
  const auto& oneShot = Records()[1];
  EXPECT_EQ(oneShot.action, Action::Play);
  EXPECT_EQ(oneShot.clip, "jump");
  // A one-shot's volume is its own scale times the source's: 0.5 * 0.8 = 0.4. The loop flag of the
  // source does not carry over to it.
  EXPECT_FLOAT_EQ(oneShot.volume, 0.4f);
  EXPECT_FALSE(oneShot.loop);
  EXPECT_NE(oneShot.voice, played.voice);
}

TEST_F(AudioSourceTest, IsPlayingUntilTheClipLengthOverPitchHasPassed) {
  struct Case {
    float pitch;
    int framesPlaying;  // frames of FRAME seconds after which it still plays; one more ends it
  };
  // At pitch 2 the 0.5 s clip lasts 0.25 s, or two frames, so it still plays after one. At pitch
  // 0.5 it lasts eight frames and still plays after seven.
  for (const Case& c : {Case{1.0f, 3}, Case{2.0f, 1}, Case{0.5f, 7}}) {
    SCOPED_TRACE(c.pitch);
    source_.pitch = c.pitch;
    source_.Play();
    EXPECT_TRUE(source_.isPlaying());
    Steps(c.framesPlaying);
    EXPECT_TRUE(source_.isPlaying());
    // time() is the position in the clip, not elapsed time: at pitch 0.5, seven frames give 0.875
    // s * 0.5 = 0.4375 s.
    EXPECT_FLOAT_EQ(source_.time(), static_cast<float>(c.framesPlaying * FRAME * c.pitch));
    Steps(1);
    EXPECT_FALSE(source_.isPlaying());
    EXPECT_EQ(source_.time(), 0.0f);
  }
  EXPECT_EQ(CountOf(Action::Stop), 0u);  // clips that end on their own are not stopped
}

// Play is never called here, so isPlaying can only be true because of the one-shot, which lasts
// exactly two frames.
TEST_F(AudioSourceTest, OneShotsCountAsPlaying) {
  source_.PlayOneShot(MakeClip("ammo", 0.25));
  Steps(1);
  EXPECT_TRUE(source_.isPlaying());
  Steps(1);
  EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysOnAndTurningItOffFinishesThePassInProgress) {
  source_.SetLoop(true);
  source_.Play();
  Steps(10);  // 2.5 passes
  EXPECT_TRUE(source_.isPlaying());
  // 1.25 s into a looping 0.5 s clip is two full passes and 0.25 s of the third.
  EXPECT_FLOAT_EQ(source_.time(), 0.25f);

  source_.SetLoop(false);
  Steps(1);
  EXPECT_TRUE(source_.isPlaying());
  Steps(1);  // 1.5 s: the third pass is over
  EXPECT_FALSE(source_.isPlaying());
  EXPECT_EQ(CountOf(Action::Stop), 0u);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndTheOneShots) {
  source_.SetLoop(true);
  source_.Play();
  // The one-shot lasts longer than the single step and the clip loops, so neither voice can end
  // without the Stop. Each voice then gets its own Stop record.
  source_.PlayOneShot(MakeClip("shot", 1.0));
  Steps(1);
  source_.Stop();
  EXPECT_FALSE(source_.isPlaying());
  ASSERT_EQ(CountOf(Action::Stop), 2u);
  EXPECT_EQ(Records().back().source, "Rooster");
  EXPECT_DOUBLE_EQ(Records().back().time, FRAME);

  // With no voices left, another Stop adds no record.
  source_.Stop();
  Steps(1);
  EXPECT_EQ(CountOf(Action::Stop), 2u);
}

TEST_F(AudioSourceTest, PlayAgainRestartsTheClip) {
  source_.Play();
  Steps(2);
  source_.Play();
  EXPECT_EQ(CountOf(Action::Stop), 1u);
  // Three frames after the restart make 0.375 s. Without the restart, five frames would come to
  // 0.625 s and the clip would be over.
  Steps(3);
  EXPECT_TRUE(source_.isPlaying());
  EXPECT_FLOAT_EQ(source_.time(), 0.375f);
}

TEST_F(AudioSourceTest, DestroyingOrDisablingTheSourceStopsItsVoices) {
  struct Case {
    const char* name;
    // Lambdas that capture nothing convert to this plain function pointer, so every case takes all
    // three arguments and ignores those it does not need.
    void (*end)(World&, GameObject&, AudioSource&);
  };
  const Case cases[] = {
      {"destroy object", [](World& w, GameObject& o, AudioSource&) { w.Destroy(o); }},
      {"destroy component", [](World& w, GameObject&, AudioSource& s) { w.Destroy(s); }},
      {"deactivate object", [](World&, GameObject& o, AudioSource&) { o.SetActive(false); }},
      {"disable component", [](World&, GameObject&, AudioSource& s) { s.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets an object named after it, so its Stop records can be picked out by name in
    // the shared log, even when the object has been destroyed.
    GameObject& object = world_.CreateObject(c.name);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = source_.clip;
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(source_.clip);
    Steps(1);
    c.end(world_, object, source);
    // The log is read only after one more step, so the test leaves open whether the voices stop at
    // once or during that step.
    Steps(1);
    size_t stops = 0;
    for (const auto& record : Records()) stops += record.action == Action::Stop && record.source == c.name;
    EXPECT_EQ(stops, 2u);
  }
}

TEST_F(AudioSourceTest, ADisabledSourceOrAMissingClipPlaysNothing) {
  source_.clip = nullptr;
  source_.Play();
  EXPECT_TRUE(Warned("Rooster: no clip to play"));

  source_.clip = MakeClip("kill", 0.5);
  source_.SetEnabled(false);
  source_.PlayOneShot(source_.clip);
  EXPECT_TRUE(Warned("Rooster: cannot play \"kill\" while disabled"));
  EXPECT_FALSE(source_.isPlaying());
  EXPECT_TRUE(Records().empty());
}

TEST_F(AudioSourceTest, TheListenerScalesVolumesAndSpatialSourcesFadeWithDistance) {
  struct Case {
    float spatialBlend;
    float distance;
    float expected;
  };
  GameObject& ears = world_.CreateObject("Camera");
  ears.AddComponent<AudioListener>().volume = 0.5f;
  source_.minDistance = 1.0f;
  source_.maxDistance = 51.0f;
  // With a blend of 1 the volume falls in a straight line from minDistance to maxDistance: at 26
  // it is (51 - 26) / 50 = 0.5, times the listener's 0.5 gives 0.25. Nearer than 1 it stays full
  // and past 51 it is zero. A blend of 0.5 at 51 averages full and silent, giving 0.5 * 0.5 =
  // 0.25.
  for (const Case& c : {Case{0.0f, 26.0f, 0.5f}, Case{1.0f, 0.5f, 0.5f}, Case{1.0f, 26.0f, 0.25f},
                        Case{1.0f, 80.0f, 0.0f}, Case{0.5f, 51.0f, 0.25f}}) {
    SCOPED_TRACE(testing::Message() << c.spatialBlend << " at " << c.distance);
    // The camera object is never moved, so the source's z alone sets the distance.
    object_.transform().SetPosition(Vec3(0.0f, 0.0f, c.distance));
    source_.spatialBlend = c.spatialBlend;
    source_.PlayOneShot(source_.clip);
    EXPECT_NEAR(Records().back().volume, c.expected, 1e-5f);
  }
}

}  // namespace
