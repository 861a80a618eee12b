#pragma once

#include "engine/Component.h"

namespace companions {

// Marks the Santa girl among the bodyguards (its template); it has no behaviour.
class SantaGirlBodyguard : public engine::Component {};

}  // namespace companions
