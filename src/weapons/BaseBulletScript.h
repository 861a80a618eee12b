#pragma once

#include <functional>
#include <vector>

#include "core/BulletType.h"
#include "engine/Object.h"
#include "engine/math/Vec3.h"
#include "engine/physics/LayerMask.h"
#include "weapons/PooledObject.h"

namespace core {
class NetView;
}

namespace engine {
class AudioSource;
class Collider;
class GameObject;
}  // namespace engine

namespace core {
class IDamageReciver;
}

namespace weapons {

// A projectile: flies along its forward direction at `speed` and is recycled after `lifeTime`
// seconds. Every client flies its own copy of every projectile; `isOriginal` marks the shooter's own
// copy, and each projectile class decides on which client its damage is applied.
class BaseBulletScript : public PooledObject {
 public:
  float speed = 0;                                      // units per second
  float damage = 5;                                     // per victim; the weapon sets it at every shot
  int parentViewID = 0;                                 // NetView id of the shooter, 0 for none
  core::BulletType type = core::BulletType::GunBullet;  // chooses the hit effect
  bool isCollider = false;  // relies on contact; when clear, spawning runs the hit test
  bool isOriginal = false;  // spawned on the shooter's own client
  float lifeTime = 2;       // seconds of flight (grenades: the fuse)
  float lifeCounter = 0;    // seconds lived so far
  engine::AudioSource* audioSource = nullptr;
  engine::LayerMask targetLayers = engine::LayerMask::All();  // what the hit test may hit

  // The shooter's NetView: null when none was given or when its object is gone.
  core::NetView* parentView() const;
  void SetParentView(core::NetView* view);

  void OnSpawn() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  virtual void UpdatePosition();
  virtual void ShowBulletBoom();
  virtual void RaycastForTarget() {}
  virtual void SetDamage(float val) { damage = val; }

  // Advances lifeCounter by the frame time and recycles the projectile once it reaches lifeTime.
  void CheckLifeTime();
  void DamageTarget(core::IDamageReciver& target);

 protected:
  // Whether this client applies the damage of a projectile credited to parentView: when the view
  // is owned here, or when no view was ever given. A shooter that left the room applies nothing,
  // so that no client is left to apply its damage many times over.
  bool ParentViewAppliesDamageHere() const;
  // The attacker id of the damage: parentView's id, 0 without one.
  int ParentViewIdOrNone() const;
  // The collider belongs to the shooter (an object under parentView's view).
  bool IsShooters(const engine::Collider& collider) const;
  // Runs once at the end of every frame in which the projectile was spawned, after the spawner set
  // it up (aim, spread, owner): the place for launching.
  virtual void OnFirstFrame() {}
  bool IsRecycled() const;
  // A blast at center: every damage receiver within radius takes blastDamage once, and a character
  // whose root and body parts the blast reaches takes it once, through the receiver on its root.
  // Colliders for which skip holds are passed over.
  void DamageInBlast(const engine::Vec3& center, float radius, float blastDamage, int attacker,
                     const std::function<bool(const engine::Collider&)>& skip = {});

 private:
  // The targets of the blast being applied (kept between blasts for its capacity).
  std::vector<const engine::GameObject*> blastTargets_;
  core::NetView* parentView_ = nullptr;
  // A view that is a world object is checked for life before use.
  bool parentViewIsObject_ = false;
  engine::Ref<engine::Object> parentViewLife_;
  bool parentViewSet_ = false;
  bool firstFramePending_ = false;
};

}  // namespace weapons
