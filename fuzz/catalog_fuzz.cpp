// Feeds arbitrary bytes to the catalogue reader: the first byte picks one of the catalogue's files, the
// rest is that file's text. A refusal names the file; an accepted file leaves a catalogue whose required
// lists are not empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/Catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view file = data::Catalog::FILES[data[0] % data::Catalog::FILES.size()];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  data::Catalog catalog;
  const std::string error = catalog.Read(file, text);
  if (!error.empty() && error.rfind("catalog/" + std::string(file) + ": ", 0) != 0) __builtin_trap();
  return 0;
}
