#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/WorldSystem.h"

namespace engine {
class World;
}

namespace data {

// The pictures the remote configuration names (icons, banners), downloaded when first asked for and
// kept for the run of the world. A failed download writes "error request [address, error]" and
// answers null; it is tried again the next time. Asks for an address already on its way wait for
// that one download.
class RemotePictures : public engine::WorldService {
 public:
  static constexpr size_t MAX_PICTURE_BYTES = 4u << 20;

  // The picture's file bytes, or null; valid during the call.
  using Callback = std::function<void(const std::vector<uint8_t>* picture)>;

  explicit RemotePictures(engine::World& world) : world_(world) {}

  // Answers at once for a kept picture, else once the download ends (on the world's thread).
  void Load(const std::string& url, Callback callback);
  bool Has(const std::string& url) const { return kept_.count(url) != 0; }

 private:
  engine::World& world_;
  std::map<std::string, std::vector<uint8_t>> kept_;
  std::map<std::string, std::vector<Callback>> waiting_;
};

}  // namespace data
