#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/BulletType.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace core {
class NetView;
}

namespace engine {
class GameObject;
struct RaycastHit;
}  // namespace engine

namespace weapons {

class ArmGrenade;
class BaseBulletScript;

// The match scene's projectile and effect pool. Every client spawns every projectile itself from
// here (nothing about a projectile is streamed); the projectile classes decide which client applies
// the damage. The pools are filled on the manager's first frame so that firing does not create
// objects: gun bullets 30, blaster bullets 10, missiles 5, arrows 4, blood particles 6, impact
// particles 10, grenades 3, grenade-gun bullets 3 and 3 of the first kill effect. Other templates
// are created on first use and recycled the same way.
//
// It is the world's pool manager from creation until its scene goes.
class WeaponsPoolManager : public engine::Component {
 public:
  static WeaponsPoolManager* instance(engine::World& world = engine::World::Current());

  // Projectile templates; an empty name spawns nothing.
  std::string GunBulletPrefab = "Projectiles/GunBullet";
  std::string Missile_1Prefab = "Projectiles/Missile";
  std::string GrenadePrefab = "Projectiles/HandGrenade";
  std::string SmokeGrenadePrefab = "Projectiles/SmokeGrenade";
  std::string MolotovGrenadePrefab = "Projectiles/MolotovGrenade";
  std::string ArrowPrefab = "Projectiles/Arrow";
  std::string BlasterBulletPrefab = "Projectiles/BlasterBullet";
  std::string GrenadeGunBulletPrefab = "Projectiles/GrenadeGunBullet";
  // Effect templates.
  std::string bulletHolePrefab = "Effects/BulletHole";
  std::string playerHitBulletHole = "Effects/PlayerHitBulletHole";
  std::string bloodParticlesPrefab = "Effects/BloodParticles";
  std::string bulletParticlesPrefab = "Effects/BulletParticles";
  std::string missile1ExplosionPrefab = "Effects/MissileExplosion";
  std::string grenadeExplosionPrefab = "Effects/GrenadeExplosion";
  std::string smokeGrenadeExplosionPrefab = "Effects/SmokeGrenadeExplosion";
  std::string molotovGrenadeExplosionPrefab = "Effects/MolotovGrenadeExplosion";
  // Vehicle fire and explosion (also the explodable objects' blast).
  std::string carFire = "Effects/CarFire";
  std::string carExplosion = "Effects/CarExplosion";
  // Effects of a killed player; one is picked at random.
  std::vector<std::string> PlayerKillFXs = {"Effects/ZorbyGhost"};

  // What was spawned last.
  engine::Ref<BaseBulletScript> bullet;
  engine::Ref<engine::GameObject> fx;
  engine::Ref<engine::GameObject> bulletParticles;
  engine::Ref<engine::GameObject> hole;

  void Awake() override;
  void Start() override;

  // A projectile of that kind at pos with rot, credited to parentView (may be null) and marked as the
  // shooter's own copy when isOriginal. Null for a kind without a template (SmokeGrenade and
  // MolotovGrenade: hand grenades come from SpawnGrenade).
  // attackerViewId names the attacker of its hits when that is not parentView (a vehicle's gunner).
  BaseBulletScript* Shoot(core::BulletType bulletType, const engine::Vec3& pos, const engine::Quat& rot,
                          core::NetView* parentView, bool isOriginal,
                          std::optional<int> attackerViewId = std::nullopt);
  // The same, as the projectile class T (BaseBulletScript, BaseGrenade, ...); null when the template
  // carries another class.
  template <class T>
  T* CreateBullet(core::BulletType bulletType, const engine::Vec3& pos, const engine::Quat& rot,
                  core::NetView* parentView, bool isOriginal) {
    return dynamic_cast<T*>(Shoot(bulletType, pos, rot, parentView, isOriginal));
  }

  // A hand grenade at pos facing dir: grenadeType 2 grenade, 4 smoke, 5 molotov; null for any other.
  // The caller throws it (Throw(13, 11)) and then sets its parentView.
  ArmGrenade* SpawnGrenade(const engine::Vec3& pos, const engine::Quat& dir, uint8_t grenadeType);

  // The impact or explosion of a projectile kind at pos, turned along flowDir.
  void ShowBulletHitFX(const engine::Vec3& pos, const engine::Vec3& flowDir, core::BulletType bulletType);
  void ShowBloodParticles(const engine::Vec3& pos, const engine::Vec3& flowDir);
  // A hole at the hit, stuck to the hit collider; it removes itself.
  void ShowBulletHole(const engine::RaycastHit& hit, bool isOnPlayer);
  // One of PlayerKillFXs at pos with rot; null when none can be spawned.
  engine::GameObject* PlayPlayerKillFX(const engine::Vec3& pos, const engine::Quat& rot);
  // Recycles the object after time seconds, unless it was recycled (and perhaps reused) meanwhile.
  void RecycleAfter(float time, engine::GameObject& object);

 private:
  const std::string* TemplateFor(core::BulletType bulletType) const;
  // A pooled effect at pos looking along flowDir with its up axis set to flowDir.
  engine::GameObject* SpawnFX(const std::string& templateName, const engine::Vec3& pos,
                              const engine::Vec3& flowDir);
  engine::GameObject* SpawnFX(const std::string& templateName, const engine::Vec3& pos,
                              const engine::Quat& rot);
};

}  // namespace weapons
