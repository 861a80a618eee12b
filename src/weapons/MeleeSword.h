#pragma once

#include "engine/Component.h"

namespace weapons {

// Marks a sword among the melee weapons (its template); it has no behaviour.
class MeleeSword : public engine::Component {};

}  // namespace weapons
