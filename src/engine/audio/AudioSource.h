#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// Plays clips from its object. Play() plays clip (again from its start if it was playing); any
// number of one-shots play alongside it. Whether something plays is told by the world's clock, so
// it reads the same with the silent backend and on a simulated clock. Stopping, disabling or
// destroying the source stops all its voices.
class AudioSource : public Component {
 public:
  static constexpr float MIN_PITCH = 0.05f;
  static constexpr float MAX_PITCH = 4.0f;

  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // in [0, 1]; a change reaches the playing voices at the end of the frame
  float pitch = 1.0f;   // playback speed in [MIN_PITCH, MAX_PITCH], taken when a voice starts
  // 0: heard the same everywhere; 1: full at minDistance from the listener, fading linearly to
  // silence at maxDistance; in between, a mix of the two.
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 50.0f;

  bool loop() const { return loop_; }
  // Turning looping off lets the pass in progress finish; turning it on keeps a playing clip going.
  void SetLoop(bool loop);

  void Play();
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
  void Stop();

  // True while clip (from Play) or a one-shot has time left.
  bool isPlaying() const;
  // Seconds into the clip started by Play (0 when it is not playing).
  float time() const;

  void OnDisable() override;

 private:
  bool CanPlay(const AudioClip* played) const;

  bool loop_ = false;
  uint64_t voice_ = 0;  // of the last Play, 0 before
};

}  // namespace engine
