#include "service/OwnershipPolicy.h"

namespace service {

bool DefaultOwnershipPolicy(const OwnershipRequest& request) {
  // The master client's scene objects (flags, bots, the match's own objects) are nobody's to take.
  if (request.sceneObject && request.reason == OwnershipReason::Take) return false;
  switch (request.mode) {
    case OwnershipMode::Fixed:
      return false;
    case OwnershipMode::Takeover:
      return true;
    case OwnershipMode::Boarding:
      return request.reason == OwnershipReason::Boarding;
  }
  return false;
}

}  // namespace service
