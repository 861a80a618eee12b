#pragma once

namespace match {

// The kinds of timed bonus, by the number "CreateBonus" carries.
enum class BonusType { Ammo = 0, LifeHeart = 1, Smoke = 2, Molotov = 3, JetPack = 4 };

}  // namespace match
