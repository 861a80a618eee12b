#pragma once

#include "weapons/BaseWeaponScript.h"

namespace weapons {

// A plain gun; its sniper view comes from its template (hasSniperMode).
class SniperRifle : public BaseWeaponScript {};

}  // namespace weapons
