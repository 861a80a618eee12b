#pragma once

#include "weapons/BaseMeleeWeapon.h"

namespace weapons {

// A melee weapon whose template makes it a chainsaw; it adds no behaviour.
class Chainsaw : public BaseMeleeWeapon {};

}  // namespace weapons
