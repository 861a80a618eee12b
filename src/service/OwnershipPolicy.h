#pragma once

#include <cstdint>
#include <functional>

#include "service/Protocol.h"

namespace service {

// A player asking the relay for a view it does not own.
struct OwnershipRequest {
  int32_t viewId = 0;
  int32_t owner = 0;
  int32_t requester = 0;
  bool sceneObject = false;
  OwnershipMode mode = OwnershipMode::Fixed;
  OwnershipReason reason = OwnershipReason::Take;
};

// Decides whether the relay moves the view to the requester.
using OwnershipPolicy = std::function<bool(const OwnershipRequest&)>;

// Takeover views go to whoever asks, except the scene objects; Boarding views (scene objects too) to a
// player that asks because it boards; Fixed views stay where they are.
bool DefaultOwnershipPolicy(const OwnershipRequest& request);

}  // namespace service
