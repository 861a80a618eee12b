/*
 * Tests the mixer on small buffers worked out by hand, then the SDL backend underneath a World.
 * The mixer tests start voices on tiny clips, pull frames with Mix and compare each sample; a
 * voice keeps its position from one Mix to the next. The backend tests choose the SDL driver
 * through an environment variable, which must be set before the device is opened.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

using engine::Audio;
using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioVoice;
using engine::LogLevel;
using engine::SdlAudioBackend;
using engine::SilentAudioBackend;
using engine::World;
using engine::WorldConfig;

namespace {

std::shared_ptr<const AudioClip> Clip(std::vector<float> samples) {
  return std::make_shared<const AudioClip>("test", std::move(samples));
}

// The caller chooses the id, and later calls to Stop, SetVolume and SetLoop use it to find the
// voice.
AudioVoice Voice(uint64_t id, std::shared_ptr<const AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
                 bool loop = false) {
  AudioVoice voice;
  voice.id = id;
  voice.clip = std::move(clip);
  voice.volume = volume;
  voice.pitch = pitch;
  voice.loop = loop;
  return voice;
}

std::vector<float> Mix(AudioMixer& mixer, size_t frames) {
  // The buffer starts at 99, far outside the range of sound, so a mixer that added to old contents
  // or left silent frames unwritten would fail the comparison.
  std::vector<float> out(frames, 99.0f);
  mixer.Mix(out.data(), frames);
  return out;
}

void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected) {
  // Ends this helper if the sizes differ, so the loop can't read past the shorter list.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "sample " << i;
}

// The volume is applied to each voice and the clamp to the sum: 0.5 * 1 + 0.25 * 0.5 is 0.625, and
// -0.8 - 0.6 + 0.1 is -1.3, cut to -1. The clips have 64 samples for 16 frames, so none ends
// during the check.
TEST(AudioMixerTest, VoicesAddUpWithTheirVolumesAndTheSumIsClamped) {
  struct Layer {
    float value;
    float volume;
  };
  struct Case {
    std::vector<Layer> voices;
    float expected;
  };
  const Case cases[] = {
      {{}, 0.0f},
      {{{0.5f, 1.0f}, {0.25f, 0.5f}}, 0.625f},
      {{{0.9f, 0.5f}, {-0.2f, 1.0f}}, 0.25f},
      {{{0.8f, 1.0f}, {0.8f, 1.0f}}, 1.0f},
      {{{-0.8f, 1.0f}, {-0.6f, 1.0f}, {0.1f, 1.0f}}, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    AudioMixer mixer;
    uint64_t id = 1;
    for (const Layer& layer : c.voices)
      mixer.Play(Voice(id++, Clip(std::vector<float>(64, layer.value)), layer.volume));
    ExpectSamples(Mix(mixer, 16), std::vector<float>(16, c.expected));
  }
}

TEST(AudioMixerTest, ClipsEndLoopAndFollowPitch) {
  const auto ramp = Clip({0.0f, 0.1f, 0.2f, 0.3f});
  struct Case {
    const char* name;
    float pitch;
    bool loop;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"once", 1.0f, false, {0.0f, 0.1f, 0.2f, 0.3f, 0.0f, 0.0f}},
      {"looping", 1.0f, true, {0.0f, 0.1f, 0.2f, 0.3f, 0.0f, 0.1f}},
      {"double speed", 2.0f, false, {0.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f}},
      {"half speed", 0.5f, false, {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioMixer mixer;
    mixer.Play(Voice(1, ramp, 1.0f, c.pitch, c.loop));
    ExpectSamples(Mix(mixer, 6), c.expected);
  }
}

// The first five frames take the ramp once round, so the next buffer starts at its second sample:
// 0.1 * 0.5 gives 0.05. Voice 2 still has 95 samples left when it is stopped and must add nothing
// more.
TEST(AudioMixerTest, StopVolumeAndLoopChangesApplyFromTheNextBuffer) {
  const auto ramp = Clip({0.0f, 0.1f, 0.2f, 0.3f});
  AudioMixer mixer;
  mixer.Play(Voice(1, ramp, 1.0f, 1.0f, true));
  mixer.Play(Voice(2, Clip(std::vector<float>(100, 0.5f))));
  ExpectSamples(Mix(mixer, 5), {0.5f, 0.6f, 0.7f, 0.8f, 0.5f});

  mixer.Stop(2);
  mixer.SetVolume(1, 0.5f);
  mixer.SetLoop(1, false);  // the pass in progress finishes
  ExpectSamples(Mix(mixer, 5), {0.05f, 0.1f, 0.15f, 0.0f, 0.0f});
  mixer.SetLoop(1, true);  // too late: it has ended
  ExpectSamples(Mix(mixer, 2), {0.0f, 0.0f});
}

// Asks for the SDL backend by setting, and the tests then check which backend the World really
// got.
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  static std::unique_ptr<World> OpenWorld() {
    WorldConfig config;
    config.settings["audio.backend"] = "sdl";
    auto world = std::make_unique<World>(config);
    world->logger().SetSink(nullptr);
    return world;
  }
};

TEST_F(SdlAudioBackendTest, OpensTheDummyDeviceAndPlaysOnTheWorldClock) {
  // The dummy driver opens without sound hardware. The variable belongs to the whole process, so
  // each test here sets the one it needs.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  ASSERT_NE(SdlAudioBackend::Open(error), nullptr) << error;

  auto world = OpenWorld();
  Audio& audio = world->Get<Audio>();
  EXPECT_NE(dynamic_cast<SdlAudioBackend*>(&audio.backend()), nullptr);
  auto& source = world->CreateObject("Rooster").AddComponent<AudioSource>();
  // A quarter of a second of sound. After the step of 0.5 s only a looping source can still be
  // playing; the one-shot of the same clip has run out by then.
  source.clip = Clip(std::vector<float>(AudioClip::SAMPLE_RATE / 4, 0.5f));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(source.clip, 0.5f);
  world->Step(0.5);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(world->logger().Lines().empty());
}

// A driver name SDL doesn't know makes opening fail. The World must fall back to the silent
// backend with a single warning, not an error.
TEST_F(SdlAudioBackendTest, WithoutADeviceTheWorldPlaysSilentlyAfterOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto world = OpenWorld();
  EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&world->Get<Audio>().backend()), nullptr);
  ASSERT_EQ(world->logger().Lines().size(), 1u);
  EXPECT_EQ(world->logger().Lines()[0].level, LogLevel::Warning);
  EXPECT_NE(world->logger().Lines()[0].text.find("audio: no sound device"), std::string::npos);
}

}  // namespace
