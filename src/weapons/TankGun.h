#pragma once

#include "weapons/MissileTurretGun.h"

namespace weapons {

// A tank's cannon: a mounted launcher without behaviour of its own.
class TankGun : public MissileTurretGun {};

}  // namespace weapons
