// Feeds arbitrary bytes to the remote configuration reader as a downloaded document. A refusal gives
// its reason; an accepted document keeps within the bounds of a readable one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto config = data::RemoteConfig::Parse(text, error);
  if (!config && error.empty()) __builtin_trap();
  if (config && (!error.empty() || config->Apps.size() > data::RemoteConfig::MAX_APPS ||
                 size > data::RemoteConfig::MAX_DOCUMENT_BYTES)) {
    __builtin_trap();
  }
  return 0;
}
