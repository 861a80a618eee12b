#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "engine/physics/RaycastHit.h"
#include "weapons/BaseBulletScript.h"

namespace core {
class IDamageReciver;
}

namespace weapons {

// A gun bullet: one line cast when the weapon gives it its damage finds what it will hit, and the
// hit (damage on the shooter's own copy, impact, hole) is shown when the bullet would have flown
// that far. The bullet itself only flies for the look; its life counts twice per frame, so it is
// recycled after lifeTime / 2 seconds and a target farther than speed * lifeTime / 2 is never hit.
// Also the class of blaster bullets.
class GunBullet : public BaseBulletScript {
 public:
  static constexpr float HIT_TEST_DISTANCE = 250;

  bool makesHole = true;
  bool showHole = false;
  bool showBloodFX = false;
  // Below 0 the bullet is recycled the frame after its hit; otherwise it sticks in what it hit for
  // that many seconds.
  float recycleDelay = -1;

  // What the pending hit will damage (null once the bullet is recycled or the receiver is gone).
  core::IDamageReciver* targetDamageReciver() const;

  void OnSpawn() override;
  void OnDisable() override;
  void Update() override;
  // Any trigger volume ends the bullet at once, with its pending hit.
  void OnTriggerEnter(engine::Collider& other) override;
  void SetDamage(float val) override;
  // The line cast from the bullet's position along its forward direction.
  void RaycastForTarget() override;

  using BaseBulletScript::ShowBulletBoom;
  virtual void ShowBulletBoom(const engine::RaycastHit& hit, bool showHole, bool showBlood);

 private:
  enum class Phase { Flying, HitPending, RecycleNextFrame, Stuck };

  void Deliver();

  // Timed steps are kept as due times rather than routines, so that a shot creates nothing.
  Phase phase_ = Phase::Flying;
  bool stepping_ = true;  // flies and counts its life
  double due_ = 0;        // world time of the hit (HitPending) or of the recycle (Stuck)
  uint64_t recycleFrame_ = 0;
  engine::RaycastHit hit_;
  engine::Ref<engine::Collider> hitCollider_;
  engine::Ref<engine::Component> target_;
};

}  // namespace weapons
