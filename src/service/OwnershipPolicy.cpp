#include "service/OwnershipPolicy.h"

namespace service {

bool DefaultOwnershipPolicy(const OwnershipRequest& request) {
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
