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

}  // namespace service
