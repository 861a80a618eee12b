/*
 * Copies each voice into a bounded queue, dropping the oldest record when full; a null clip gives
 * an empty name.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

void SilentAudioBackend::Keep(Action action, const AudioVoice& voice) {
  if (records_.size() == KEPT_RECORDS) records_.pop_front();
  records_.push_back({action, voice.id, voice.clip ? voice.clip->name() : std::string(), voice.volume,
                      voice.loop, voice.source, voice.time});
}

}  // namespace engine
