/*
 * Asks for the device class once, in Start, and switches the object off if weak.
 */
#include "data/DisableOnWeak.h"

#include "data/Device.h"
#include "engine/GameObject.h"

namespace data {

void DisableOnWeak::Start() {
  if (Device::isWeakDevice(world())) gameObject().SetActive(false);
}

}  // namespace data
