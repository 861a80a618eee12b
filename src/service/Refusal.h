#pragma once

#include <optional>
#include <string>

#include "service/Protocol.h"

namespace service {

// Why a request was not carried out.
struct Refusal {
  RefusalCode code;
  std::string reason;
};

// No value: the request was carried out.
using Outcome = std::optional<Refusal>;

// A name as a reason shows it: "Game1" with its quotes.
inline std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace service
