#pragma once

namespace engine {
class ComponentRegistry;
}

namespace weapons {

// Makes the weapon components available to template files under their class names. Projectiles:
// "GunBullet", "Arrow", "Missile", "GrenadeBullet", "ArmGrenade", "MolotovBullet", "BotteBullet",
// "GroundMine", "BigBarrelBomb" (speed, damage, type, isCollider, lifeTime, audioSource,
// targetLayers as a list of layers; gun bullets also makesHole and recycleDelay; missiles and
// grenades damageRadius; grenades explodeOnContact). Effects: "RecycleAfteTime" (time), "ZorbyGhost".
// Scene objects: "ExplodableObject" (_hp) and "WeaponsPoolManager" (its projectile and effect
// template names, PlayerKillFXs).
void RegisterWeaponComponents(engine::ComponentRegistry& registry);

}  // namespace weapons
