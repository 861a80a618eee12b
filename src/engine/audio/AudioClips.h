#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/WorldSystem.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class World;

// The clips of one world (world.Get<AudioClips>()): made when the service is created from every
// description file in "<content.dir>/audio/" (see ClipDescription), in file-name order, and kept for
// the world's life. A file that is refused, or that names a clip already loaded, adds nothing and
// logs an error naming the file and the field.
class AudioClips : public WorldService {
 public:
  explicit AudioClips(World& world);

  // The clip of that name, or null (an unknown name is logged once).
  std::shared_ptr<const AudioClip> Find(std::string_view name);

  // Adds the clips of one description file; false (with the error logged) when it is refused.
  bool LoadFile(const std::string& path);

  size_t size() const { return clips_.size(); }

 private:
  World& world_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
