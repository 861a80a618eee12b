#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The outcome of one web request, handed to its callback on the main thread.
struct WebResponse {
  bool ok = false;             // a 2xx answer arrived whole
  int status = 0;              // the HTTP status; 0 when no answer came
  std::string text;            // the body, for GetText
  std::vector<uint8_t> bytes;  // the body, for GetBytes
  std::string error;           // why it failed; empty when ok
};

}  // namespace engine
