#pragma once

namespace engine {
class ComponentRegistry;
}

namespace weapons {

// The weapons themselves and the weapon set, for template files (part of RegisterWeaponComponents):
// "BaseWeaponScript" (every field of the weapon that content sets: enums by name, bulletPivots,
// muzzleFlashes and shellFX as object paths, MAX_AMMO fills the clip, dryFireClip and reloadSound
// as clip names), the weapon kinds with the same fields and their own ("SniperRifle", "GrenadeGun",
// "SyncShootGun", "MiniRPG", "ArmGrenadeLauncher", "MissileTurretGun" and "TankGun" with
// "gunInfoOverridedBulletType" and "gunInfoOverridedDamage", the melee "BaseMeleeWeapon",
// "Chainsaw", "BoxingGloves" and "Bow" with damagePerHit and hitLayers as layer numbers,
// "FlameThrowerGun"), "BowLine", "MeleeSword", "MeleeAttackCollider", "PlayerWeaponManager" (gunsContainer,
// the three grenade caps, defaultBattleRoyaleGunId) and "WeaponSelectionWidget" (its labels, icon, own
// button, list panel and content, and the list button template's name).
void RegisterWeaponModelComponents(engine::ComponentRegistry& registry);

}  // namespace weapons
