#pragma once

#include "weapons/BaseMeleeWeapon.h"

namespace weapons {

// A melee weapon whose template makes it a pair of gloves; it adds no behaviour.
class BoxingGloves : public BaseMeleeWeapon {};

}  // namespace weapons
