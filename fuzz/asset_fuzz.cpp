// Feeds arbitrary bytes to the loaders of the other content files: animation controllers and clip
// descriptions. Both must refuse bad input with a message and never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/audio/ClipDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::AnimatorControllerAsset::Parse(text, "fuzz.anim.json");
  engine::ClipDescription::Parse(text, "fuzz.json");
  return 0;
}
