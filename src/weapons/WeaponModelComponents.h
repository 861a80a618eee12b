#pragma once

namespace engine {
class ComponentRegistry;
}

namespace weapons {

// The weapons themselves and the weapon set, for template files (part of RegisterWeaponComponents):
// "BaseWeaponScript" (every field of the weapon that content sets: enums by name, bulletPivots,
// muzzleFlashes and shellFX as object paths, MAX_AMMO fills the clip, dryFireClip and reloadSound
// as clip names), "PlayerWeaponManager" (gunsContainer, the three grenade caps,
// defaultBattleRoyaleGunId) and "WeaponSelectionWidget" (its labels, icon, own button, list panel
// and content, and the list button template's name).
void RegisterWeaponModelComponents(engine::ComponentRegistry& registry);

}  // namespace weapons
