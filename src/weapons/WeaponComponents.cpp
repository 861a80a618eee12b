/*
 * Binds names in template files to the projectile, effect and scene-object components and their
 * fields. The helper templates add fields in layers: RegisterProjectile gives the shared ones, and
 * RegisterGunBullet and RegisterGrenade extend its builder with those of their own base class.
 * RegisterWeaponComponents registers the bullet type names first, then the components, and ends by
 * calling RegisterWeaponModelComponents for the weapons. The strings are a contract with the
 * template files, so changing one breaks the templates that use it.
 */
#include "weapons/WeaponComponents.h"

#include <vector>

#include "core/BulletType.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/LayerMask.h"
#include "engine/templates/ComponentRegistry.h"
#include "weapons/ArmGrenade.h"
#include "weapons/Arrow.h"
#include "weapons/BigBarrelBomb.h"
#include "weapons/BotteBullet.h"
#include "weapons/ExplodableObject.h"
#include "weapons/GrenadeBullet.h"
#include "weapons/GroundMine.h"
#include "weapons/GunBullet.h"
#include "weapons/Missile.h"
#include "weapons/MolotovBullet.h"
#include "weapons/RecycleAfteTime.h"
#include "weapons/WeaponModelComponents.h"
#include "weapons/WeaponsPoolManager.h"
#include "weapons/ZorbyGhost.h"

namespace weapons {

namespace {

// The fields every projectile shares.
template <class T>
engine::ComponentTypeBuilder<T> RegisterProjectile(engine::ComponentRegistry& registry, std::string name) {
  // Returns the builder so that callers can chain further fields. The member pointers belong to
  // BaseBulletScript, so T has to derive from it.
  return registry.Register<T>(std::move(name))
      .Field("speed", &BaseBulletScript::speed)
      .Field("damage", &BaseBulletScript::damage)
      .Field("type", &BaseBulletScript::type)
      .Field("isCollider", &BaseBulletScript::isCollider)
      .Field("lifeTime", &BaseBulletScript::lifeTime)
      .Field("audioSource", &BaseBulletScript::audioSource)
      .template Property<std::vector<int>>("targetLayers", [](T& projectile, const std::vector<int>& layers) {
        // The mask is built from scratch and assigned whole, so the list replaces the projectile's
        // earlier layers and does not add to them. For layers 8 and 11 the loop yields a mask with
        // both; an empty list yields a default-constructed mask.
        engine::LayerMask mask;
        for (int layer : layers) mask = mask.With(layer);
        projectile.targetLayers = mask;
      });
}

// Fits GunBullet and types derived from it, such as Arrow, because the two extra fields are
// GunBullet members.
template <class T>
void RegisterGunBullet(engine::ComponentRegistry& registry, std::string name) {
  RegisterProjectile<T>(registry, std::move(name))
      .Field("makesHole", &GunBullet::makesHole)
      .Field("recycleDelay", &GunBullet::recycleDelay);
}

// T must derive from BaseGrenade, whose radius and contact fields are added to the shared
// projectile fields.
template <class T>
void RegisterGrenade(engine::ComponentRegistry& registry, std::string name) {
  RegisterProjectile<T>(registry, std::move(name))
      .Field("damageRadius", &BaseGrenade::damageRadius)
      .Field("explodeOnContact", &BaseGrenade::explodeOnContact);
}

}  // namespace

void RegisterWeaponComponents(engine::ComponentRegistry& registry) {
  // Templates write a bullet type as one of these strings, so a new BulletType needs an entry here
  // before a template can name it.
  registry.RegisterEnum<core::BulletType>("BulletType",
                                          {{"GunBullet", core::BulletType::GunBullet},
                                           {"Missile_1", core::BulletType::Missile_1},
                                           {"Grenade", core::BulletType::Grenade},
                                           {"Arrow", core::BulletType::Arrow},
                                           {"SmokeGrenade", core::BulletType::SmokeGrenade},
                                           {"MolotovGrenade", core::BulletType::MolotovGrenade},
                                           {"BlasterBullet", core::BulletType::BlasterBullet},
                                           {"GrenadeGunBullet", core::BulletType::GrenadeGunBullet}});
  RegisterGunBullet<GunBullet>(registry, "GunBullet");
  RegisterGunBullet<Arrow>(registry, "Arrow");
  RegisterProjectile<Missile>(registry, "Missile").Field("damageRadius", &Missile::damageRadius);
  // GrenadeBullet takes its radius through Missile's member pointer, which compiles only while it
  // derives from Missile. That sets it apart from the BaseGrenade kinds below, and it gets no
  // explodeOnContact field.
  RegisterProjectile<GrenadeBullet>(registry, "GrenadeBullet").Field("damageRadius", &Missile::damageRadius);
  RegisterGrenade<ArmGrenade>(registry, "ArmGrenade");
  RegisterGrenade<MolotovBullet>(registry, "MolotovBullet");
  RegisterGrenade<BotteBullet>(registry, "BotteBullet");
  RegisterGrenade<GroundMine>(registry, "GroundMine");
  RegisterGrenade<BigBarrelBomb>(registry, "BigBarrelBomb");

  registry.Register<RecycleAfteTime>("RecycleAfteTime").Field("time", &RecycleAfteTime::time);
  // Registered by name alone: a template can attach it but has no field to set on it.
  registry.Register<ZorbyGhost>("ZorbyGhost");
  registry.Register<ExplodableObject>("ExplodableObject").Field("_hp", &ExplodableObject::_hp);
  // The TemplateField entries hold names of other templates, which the manager later passes to the
  // ObjectPool as strings.
  registry.Register<WeaponsPoolManager>("WeaponsPoolManager")
      .TemplateField("GunBulletPrefab", &WeaponsPoolManager::GunBulletPrefab)
      .TemplateField("Missile_1Prefab", &WeaponsPoolManager::Missile_1Prefab)
      .TemplateField("GrenadePrefab", &WeaponsPoolManager::GrenadePrefab)
      .TemplateField("SmokeGrenadePrefab", &WeaponsPoolManager::SmokeGrenadePrefab)
      .TemplateField("MolotovGrenadePrefab", &WeaponsPoolManager::MolotovGrenadePrefab)
      .TemplateField("ArrowPrefab", &WeaponsPoolManager::ArrowPrefab)
      .TemplateField("BlasterBulletPrefab", &WeaponsPoolManager::BlasterBulletPrefab)
      .TemplateField("GrenadeGunBulletPrefab", &WeaponsPoolManager::GrenadeGunBulletPrefab)
      .TemplateField("bulletHolePrefab", &WeaponsPoolManager::bulletHolePrefab)
      .TemplateField("playerHitBulletHole", &WeaponsPoolManager::playerHitBulletHole)
      .TemplateField("bloodParticlesPrefab", &WeaponsPoolManager::bloodParticlesPrefab)
      .TemplateField("bulletParticlesPrefab", &WeaponsPoolManager::bulletParticlesPrefab)
      .TemplateField("missile1ExplosionPrefab", &WeaponsPoolManager::missile1ExplosionPrefab)
      .TemplateField("grenadeExplosionPrefab", &WeaponsPoolManager::grenadeExplosionPrefab)
      .TemplateField("smokeGrenadeExplosionPrefab", &WeaponsPoolManager::smokeGrenadeExplosionPrefab)
      .TemplateField("molotovGrenadeExplosionPrefab", &WeaponsPoolManager::molotovGrenadeExplosionPrefab)
      .TemplateField("carFire", &WeaponsPoolManager::carFire)
      .TemplateField("carExplosion", &WeaponsPoolManager::carExplosion)
      .TemplateField("PlayerKillFXs", &WeaponsPoolManager::PlayerKillFXs);

  // The weapons are registered by a function of their own; without this call templates could not
  // name them.
  RegisterWeaponModelComponents(registry);
}

}  // namespace weapons
