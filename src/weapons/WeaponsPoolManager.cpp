/*
 * Spawns projectiles, hand grenades and visual effects from the world's ObjectPool, using the
 * template names set on this component. Shoot and SpawnGrenade map a bullet type to a template,
 * check that the object carries the expected script, and call OnSpawn last. The effect methods
 * mostly go through SpawnFX and then RecycleAfter, which books the return to the pool. An empty
 * template name means the item is not configured: nothing is spawned, and methods that return a
 * pointer give null. The manager registers itself as the world's singleton in Awake and fills the
 * most used pools in Start.
 */
#include "weapons/WeaponsPoolManager.h"

#include <cstddef>
#include <utility>

#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/templates/ObjectPool.h"
#include "weapons/ArmGrenade.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/ZorbyGhost.h"

namespace weapons {

namespace {

// How long each effect stays before it goes back to its pool.
constexpr float IMPACT_SECONDS = 0.8f;
constexpr float BLOOD_SECONDS = 1;
constexpr float EXPLOSION_SECONDS = 2;
constexpr float SMOKE_SECONDS = 14;
constexpr float MOLOTOV_SECONDS = 6;
constexpr float KILL_FX_SECONDS = 2.9f;

// Looking along dir with world up, then turned so that its up axis is dir.
engine::Quat AlongWithUp(const engine::Vec3& dir) {
  // The second rotation multiplies from the left, so it acts after the look. For dir = +X, look
  // turns forward to +X and leaves up at +Y; swinging +Y onto +X then makes up +X and forward -Y.
  const engine::Quat look = engine::Quat::LookRotation(dir, engine::Vec3::Up());
  return engine::Quat::FromToRotation(look * engine::Vec3::Up(), dir) * look;
}

}  // namespace

WeaponsPoolManager* WeaponsPoolManager::instance(engine::World& world) {
  return world.Singleton<WeaponsPoolManager>();
}

void WeaponsPoolManager::Awake() {
  // Registration fails while another manager holds the slot. This component then stays
  // unregistered, and instance() keeps returning the other one.
  if (!world().RegisterSingleton<WeaponsPoolManager>(*this)) {
    world().logger().Write(engine::LogLevel::Warning,
                           "WeaponsPoolManager on \"" + gameObject().name() +
                               "\": another pool manager is live in this world and stays in use");
  }
}

// Fills pools ahead of use so that the first shots need not create objects in mid-match. The table
// asks for up to 71 objects, and unset templates are skipped. Of the kill effects only the first
// in the list is prewarmed, with 3 copies.
void WeaponsPoolManager::Start() {
  const std::pair<const std::string*, size_t> prewarmed[] = {
      {&GunBulletPrefab, 30}, {&BlasterBulletPrefab, 10},  {&Missile_1Prefab, 5},
      {&ArrowPrefab, 4},      {&bloodParticlesPrefab, 6},  {&bulletParticlesPrefab, 10},
      {&GrenadePrefab, 3},    {&GrenadeGunBulletPrefab, 3}};
  engine::ObjectPool& pools = world().Get<engine::ObjectPool>();
  for (const auto& [templateName, count] : prewarmed) {
    if (!templateName->empty()) pools.Prewarm(*templateName, count);
  }
  if (!PlayerKillFXs.empty() && !PlayerKillFXs.front().empty()) pools.Prewarm(PlayerKillFXs.front(), 3);
}

// Gives null for smoke and molotov grenades, which SpawnGrenade handles, so Shoot spawns nothing
// for them. The switch has no default, which lets a compiler with switch warnings point out a new
// BulletType that lacks a case.
const std::string* WeaponsPoolManager::TemplateFor(core::BulletType bulletType) const {
  switch (bulletType) {
    case core::BulletType::GunBullet:
      return &GunBulletPrefab;
    case core::BulletType::Missile_1:
      return &Missile_1Prefab;
    case core::BulletType::Grenade:
      return &GrenadePrefab;
    case core::BulletType::Arrow:
      return &ArrowPrefab;
    case core::BulletType::BlasterBullet:
      return &BlasterBulletPrefab;
    case core::BulletType::GrenadeGunBullet:
      return &GrenadeGunBulletPrefab;
    case core::BulletType::SmokeGrenade:
    case core::BulletType::MolotovGrenade:
      break;
  }
  return nullptr;
}

// Returns null when the type has no template, the pool gives no object, or the object carries no
// BaseBulletScript.
BaseBulletScript* WeaponsPoolManager::Shoot(core::BulletType bulletType, const engine::Vec3& pos,
                                            const engine::Quat& rot, core::NetView* parentView,
                                            bool isOriginal, std::optional<int> attackerViewId) {
  const std::string* templateName = TemplateFor(bulletType);
  if (!templateName || templateName->empty()) return nullptr;
  engine::GameObject* object = world().Get<engine::ObjectPool>().Spawn(*templateName, pos, rot);
  if (!object) return nullptr;
  auto* spawned = object->GetComponent<BaseBulletScript>();
  if (!spawned) {
    world().logger().Write(engine::LogLevel::Warning,
                           "WeaponsPoolManager: template " + *templateName + " carries no projectile");
    // The object has already left its pool, so it is handed back before giving up; otherwise it
    // would stay in the world unused.
    world().Get<engine::ObjectPool>().Recycle(*object);
    return nullptr;
  }
  bullet = spawned;
  // An explicit attacker id wins over the view's own: id 12 with a view of id 7 gives 12, no id
  // with that view gives 7, and neither gives 0.
  spawned->parentViewID = attackerViewId.value_or(parentView ? parentView->ViewId() : 0);
  spawned->SetParentView(parentView);
  spawned->isOriginal = isOriginal;
  // Called last so that OnSpawn can already read the owner and isOriginal. A pooled object may
  // still hold the values of its previous use until they are overwritten above.
  spawned->OnSpawn();
  return spawned;
}

// grenadeType is the numeric value of a BulletType. Only the three hand-thrown kinds are accepted;
// other values, GrenadeGunBullet included, give null. Unlike Shoot, it sets no owner and no
// isOriginal before OnSpawn, and its template must carry an ArmGrenade.
ArmGrenade* WeaponsPoolManager::SpawnGrenade(const engine::Vec3& pos, const engine::Quat& dir,
                                             uint8_t grenadeType) {
  const std::string* templateName = nullptr;
  switch (static_cast<core::BulletType>(grenadeType)) {
    case core::BulletType::Grenade:
      templateName = &GrenadePrefab;
      break;
    case core::BulletType::SmokeGrenade:
      templateName = &SmokeGrenadePrefab;
      break;
    case core::BulletType::MolotovGrenade:
      templateName = &MolotovGrenadePrefab;
      break;
    default:
      return nullptr;
  }
  if (templateName->empty()) return nullptr;
  engine::GameObject* object = world().Get<engine::ObjectPool>().Spawn(*templateName, pos, dir);
  if (!object) return nullptr;
  auto* grenade = object->GetComponent<ArmGrenade>();
  if (!grenade) {
    world().logger().Write(engine::LogLevel::Warning,
                           "WeaponsPoolManager: template " + *templateName + " carries no hand grenade");
    world().Get<engine::ObjectPool>().Recycle(*object);
    return nullptr;
  }
  bullet = grenade;
  grenade->OnSpawn();
  return grenade;
}

// Books no return to the pool: a caller that wants the effect to end must pass the result to
// RecycleAfter. On failure `fx` keeps the previous effect.
engine::GameObject* WeaponsPoolManager::SpawnFX(const std::string& templateName, const engine::Vec3& pos,
                                                const engine::Quat& rot) {
  if (templateName.empty()) return nullptr;
  engine::GameObject* object = world().Get<engine::ObjectPool>().Spawn(templateName, pos, rot);
  if (object) fx = object;
  return object;
}

// Takes a direction in place of a rotation and turns the effect's up axis along it, for effects
// that stream upward in their own space.
engine::GameObject* WeaponsPoolManager::SpawnFX(const std::string& templateName, const engine::Vec3& pos,
                                                const engine::Vec3& flowDir) {
  return SpawnFX(templateName, pos, AlongWithUp(flowDir));
}

void WeaponsPoolManager::ShowBulletHitFX(const engine::Vec3& pos, const engine::Vec3& flowDir,
                                         core::BulletType bulletType) {
  const std::string* templateName = nullptr;
  // The cases below change this only where an effect lasts longer: a missile or grenade blast
  // keeps 2 seconds, smoke takes 14 and a molotov 6.
  float seconds = EXPLOSION_SECONDS;
  switch (bulletType) {
    case core::BulletType::Arrow:
      return;
    case core::BulletType::GunBullet:
    case core::BulletType::BlasterBullet:
      // Gun and blaster impacts differ from the explosions: they are turned along flowDir, stay
      // 0.8 seconds and are also kept in bulletParticles.
      if (engine::GameObject* particles = SpawnFX(bulletParticlesPrefab, pos, flowDir)) {
        bulletParticles = particles;
        RecycleAfter(IMPACT_SECONDS, *particles);
      }
      return;
    case core::BulletType::Missile_1:
      templateName = &missile1ExplosionPrefab;
      break;
    case core::BulletType::Grenade:
    case core::BulletType::GrenadeGunBullet:
      templateName = &grenadeExplosionPrefab;
      break;
    case core::BulletType::SmokeGrenade:
      templateName = &smokeGrenadeExplosionPrefab;
      seconds = SMOKE_SECONDS;
      break;
    case core::BulletType::MolotovGrenade:
      templateName = &molotovGrenadeExplosionPrefab;
      seconds = MOLOTOV_SECONDS;
      break;
  }
  // Null only for a value that matches no case above.
  if (!templateName) return;
  // Explosions ignore flowDir and spawn unrotated, so they look the same on walls and floors.
  if (engine::GameObject* explosion = SpawnFX(*templateName, pos, engine::Quat::Identity())) {
    RecycleAfter(seconds, *explosion);
  }
}

void WeaponsPoolManager::ShowBloodParticles(const engine::Vec3& pos, const engine::Vec3& flowDir) {
  if (engine::GameObject* blood = SpawnFX(bloodParticlesPrefab, pos, flowDir))
    RecycleAfter(BLOOD_SECONDS, *blood);
}

// Spawns straight from the pool, so `fx` is left alone, and books no return itself;
// RecycleAfteTime is the component meant for that on bullet holes.
void WeaponsPoolManager::ShowBulletHole(const engine::RaycastHit& hit, bool isOnPlayer) {
  const std::string& templateName = isOnPlayer ? playerHitBulletHole : bulletHolePrefab;
  if (templateName.empty()) return;
  engine::GameObject* object =
      world().Get<engine::ObjectPool>().Spawn(templateName, hit.point, AlongWithUp(hit.normal));
  if (!object) return;
  // Attached to the collider that was hit so that the mark follows it when it moves. Without a
  // collider the hole stays where it was spawned.
  if (hit.collider) object->transform().SetParent(&hit.collider->transform());
  hole = object;
}

engine::GameObject* WeaponsPoolManager::PlayPlayerKillFX(const engine::Vec3& pos, const engine::Quat& rot) {
  if (PlayerKillFXs.empty()) return nullptr;
  // The index relies on Range leaving out its upper bound: with 3 effects it must give 0, 1 or 2.
  // The emptiness check above keeps the range from being empty.
  const std::string& templateName =
      PlayerKillFXs[world().random().Range(0, static_cast<int>(PlayerKillFXs.size()))];
  engine::GameObject* object = SpawnFX(templateName, pos, rot);
  if (!object) return nullptr;
  RecycleAfter(KILL_FX_SECONDS, *object);
  // ZorbyGhost is started by hand, because SpawnFX calls no OnSpawn. Effects without that
  // component need nothing further.
  if (auto* ghost = object->GetComponent<ZorbyGhost>()) ghost->OnSpawn();
  return object;
}

void WeaponsPoolManager::RecycleAfter(float time, engine::GameObject& object) {
  world().Get<engine::ObjectPool>().Recycle(object, time);
}

}  // namespace weapons
