/*
 * Drives wheeled vehicles through Bullet's raycast vehicle. Registering makes an empty record;
 * PrepareVehicles builds the Bullet car once the object has a registered rigid body, and then
 * copies throttle, brake and steering into it. The car sits in the world as an action, so those
 * inputs take effect while the world steps and must be set before it.
 */
#include "engine/physics/PhysicsState.h"

#include "engine/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelVehicle.h"

namespace engine {

namespace {

// Suspension force a wheel may give, per unit of the car's mass.
constexpr float MAX_SUSPENSION_FORCE_PER_MASS = 100.0f;
// Bullet scales the height at which a tyre's side force acts by this, so a low value makes
// cornering tip the car less.
constexpr float WHEEL_ROLL_INFLUENCE = 0.1f;

// A wheel's ray: solid colliders that the vehicle's layer collides with, never the vehicle itself.
class VehicleRaycaster : public btVehicleRaycaster {
 public:
  VehicleRaycaster(const PhysicsState& state, const WheelVehicle& vehicle)
      : state_(state), vehicle_(vehicle) {}

  // Bullet only compares the returned pointer with null to learn whether the wheel has ground, so
  // a ColliderState can stand in for a body.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    QueryFilter filter;
    // Ignored layers are set bits, so the complement is what the wheel may hit: with only bit 3
    // set, 0x00000008 becomes 0xFFFFFFF7.
    filter.mask = LayerMask(~state_.ignoredLayers[vehicle_.gameObject().layer()]);
    filter.hitTriggers = false;
    filter.ignoredRoot = &vehicle_.transform();
    const std::optional<QueryHit> hit = state_.RayTest(from, to, filter);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = hit->point;
    result.m_hitNormalInWorld = hit->normal;
    result.m_distFraction = hit->fraction;
    return hit->collider;
  }

 private:
  const PhysicsState& state_;
  const WheelVehicle& vehicle_;
};

}  // namespace

void PhysicsState::AddVehicle(WheelVehicle& vehicle) {
  if (vehicle.state_) return;
  auto state = std::make_unique<VehicleState>();
  state->vehicle = &vehicle;
  vehicle.state_ = state.get();
  vehicles.push_back(std::move(state));
}

void PhysicsState::RemoveVehicle(WheelVehicle& vehicle) {
  VehicleState* state = vehicle.state_;
  if (!state) return;
  // The world holds a bare pointer to the car, so it has to let go before the erase below frees
  // it.
  if (state->raycastVehicle) world.removeAction(state->raycastVehicle.get());
  vehicle.state_ = nullptr;
  std::erase_if(vehicles, [&](const auto& v) { return v.get() == state; });
}

void PhysicsState::PrepareVehicles(float dt) {
  for (auto& owned : vehicles) {
    VehicleState& state = *owned;
    WheelVehicle& vehicle = *state.vehicle;
    Rigidbody* rigidbody = vehicle.GetComponent<Rigidbody>();
    BodyState* body = rigidbody ? rigidbody->state_ : nullptr;
    // A new or lost body means a new car or none. The old car goes before its raycaster is
    // replaced, since it points to it; the new one starts without wheels, and the loop below adds
    // them all again.
    if (body != state.body) {
      if (state.raycastVehicle) world.removeAction(state.raycastVehicle.get());
      state.raycastVehicle.reset();
      state.body = body;
      if (body) {
        state.raycaster = std::make_unique<VehicleRaycaster>(*this, vehicle);
        state.raycastVehicle =
            std::make_unique<btRaycastVehicle>(state.tuning, body->body.get(), state.raycaster.get());
        state.raycastVehicle->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
        world.addAction(state.raycastVehicle.get());
      }
    }
    if (!state.raycastVehicle) continue;
    btRaycastVehicle& car = *state.raycastVehicle;
    const Vec3 scale = rigidbody->transform().lossyScale();
    // Only missing wheels are added, so radius, rest length, stiffness, damping and friction are
    // read once per car. The zero mount point is overwritten below on every call.
    while (car.getNumWheels() < vehicle.wheelCount()) {
      const WheelSettings& s = vehicle.wheels_[car.getNumWheels()];
      btWheelInfo& wheel = car.addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                        s.suspensionRestLength, s.radius, state.tuning, s.steered);
      wheel.m_suspensionStiffness = s.suspensionStiffness;
      wheel.m_wheelsDampingCompression = s.suspensionDamping;
      wheel.m_wheelsDampingRelaxation = s.suspensionDamping;
      wheel.m_frictionSlip = s.friction;
      wheel.m_rollInfluence = WHEEL_ROLL_INFLUENCE;
    }
    int driven = 0;
    for (const WheelSettings& s : vehicle.wheels_) driven += s.driven ? 1 : 0;
    // The motor force is shared out: throttle 0.5 of 4000 over two driven wheels gives 1000 each.
    const float engine =
        driven > 0 ? vehicle.throttle_ * vehicle.maxMotorForce_ / static_cast<float>(driven) : 0.0f;
    for (int i = 0; i < car.getNumWheels(); ++i) {
      const WheelSettings& s = vehicle.wheels_[i];
      btWheelInfo& wheel = car.getWheelInfo(i);
      // Mounts are given from the object's origin; the body's frame sits at its centre of mass.
      wheel.m_chassisConnectionPointCS = ToBullet(Vec3::Scale(s.position, scale) - body->comOffset);
      wheel.m_maxSuspensionForce = MAX_SUSPENSION_FORCE_PER_MASS * rigidbody->mass_;
      car.applyEngineForce(s.driven ? engine : 0.0f, i);
      float brake = vehicle.brake_ * vehicle.maxBrakeForce_;
      // The hand brake puts full braking on the unsteered wheels, whatever the pedal says.
      if (vehicle.handBrake_ && !s.steered) brake = vehicle.maxBrakeForce_;
      car.setBrake(brake * dt, i);  // Bullet takes the brake as an impulse per step
      car.setSteeringValue(s.steered ? vehicle.steering_ * vehicle.maxSteeringAngle_ * Mathf::DEG2RAD : 0.0f,
                           i);
    }
    // A sleeping body would not respond to the inputs. With throttle and steering at zero nothing
    // wakes it here, so a parked car can sleep.
    if (vehicle.throttle_ != 0 || vehicle.steering_ != 0) body->body->activate(true);
  }
}

}  // namespace engine
