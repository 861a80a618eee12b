/*
 * Runs a car's wheel physics on the client with authority and shows the streamed car on the
 * others. Driver inputs sit in public fields that MoveCar hands to the wheels at each physics
 * step; LateUpdate then puts the wheel models where the wheels ended up. EnablePhysics switches
 * between wheel physics and the support box with CarCloneAssist, and the seat handlers go through
 * it. Wheel setup, wheel placement and the support box share pivots_, which Awake fills first.
 * WriteState and ReadState must keep the same field order.
 */
#include "vehicles/CarController.h"

#include <algorithm>
#include <functional>

#include "character/CharacterMotor.h"
#include "character/SmoothMove.h"
#include "core/IDamageReciver.h"
#include "core/NetPacking.h"
#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelVehicle.h"
#include "service/client/NetViewComponent.h"
#include "vehicles/CarCloneAssist.h"

namespace vehicles {

using core::NetPacking;
using engine::Quat;
using engine::Vec3;

namespace {
// Braking at a standstill drives backwards.
constexpr float REVERSE_BELOW_KMH = 1;
constexpr float STEER_SCALE = 100;
}  // namespace

void CarController::Awake() {
  Vehicle::Awake();
  if (!vp) vp = GetComponent<engine::WheelVehicle>();
  if (!carCloneAssist) carCloneAssist = GetComponent<CarCloneAssist>();
  pivots_ = FrontWheelPivots;
  pivots_.insert(pivots_.end(), BackWheelPivots.begin(), BackWheelPivots.end());
  // Wheels are added only when the vehicle came without them. Front pivots come first in pivots_,
  // so the index alone decides that front wheels steer and back wheels drive.
  if (vp && vp->wheelCount() == 0) {
    for (size_t i = 0; i < pivots_.size(); ++i) {
      if (!pivots_[i]) continue;
      engine::WheelSettings wheel;
      wheel.position = transform().InverseTransformPoint(pivots_[i]->position());
      wheel.radius = wheelRadius;
      wheel.steered = i < FrontWheelPivots.size();
      wheel.driven = !wheel.steered;
      vp->AddWheel(wheel);
    }
  }
  if (carCloneAssist) {
    carCloneAssist->car = this;
    // A pivot without a child gives null instead of being dropped, so the indices that decide a
    // model's spin direction stay put; CarCloneAssist passes over the nulls.
    auto models = [](const std::vector<engine::Transform*>& pivots) {
      std::vector<engine::Transform*> out;
      for (engine::Transform* pivot : pivots)
        out.push_back(pivot && pivot->childCount() > 0 ? pivot->GetChild(0) : nullptr);
      return out;
    };
    carCloneAssist->FrontWheelBodyes = models(FrontWheelPivots);
    carCloneAssist->BackWheelBodies = models(BackWheelPivots);
  }
  // Has to follow the wheel setup: the box's height comes from pivots_ and from the rest length of
  // wheel 0.
  CreateUnderCollider();
  if (core::NetView* view = GetComponent<core::NetView>()) {
    view->SetStreamHandlers([this](core::StreamWriter& out) { WriteState(out); },
                            [this](core::StreamReader& in) { ReadState(in); });
  }
}

void CarController::CreateUnderCollider() {
  const auto* box = GetComponent<engine::BoxCollider>();
  const Vec3 size = box ? box->size() : Vec3(2, 1, 4);
  underCollider = &gameObject().AddComponent<engine::BoxCollider>();
  // At the resting wheels' height, reaching down as far as they do.
  const float mountHeight =
      pivots_.empty() || !pivots_[0] ? 0 : transform().InverseTransformPoint(pivots_[0]->position()).y;
  // With the fallback size 2 x 1 x 4 and a wheel radius of 0.4 the box is 0.68 wide, 0.8 high and
  // 2.4 long, centred where the wheel hubs rest.
  underCollider->SetCenter(Vec3(0, mountHeight - SuspensionRest(), 0));
  underCollider->SetSize(Vec3(0.34f * size.x, 2 * wheelRadius, 0.6f * size.z));
  underCollider->SetEnabled(false);
}

// Wheel 0 stands for all wheels; without wheels the rest length counts as 0.
float CarController::SuspensionRest() const {
  return vp && vp->wheelCount() > 0 ? vp->wheel(0).suspensionRestLength : 0;
}

// Reads 0 while the wheel physics is off, even if the body is being pushed; CurrentSpeedSqr asks
// the body itself and still sees that motion.
float CarController::CurrentSpeed() const {
  return vp && vp->enabled() ? vp->speedKmh() : 0;
}

float CarController::CurrentSpeedSqr() const {
  return body_ ? body_->velocity().SqrMagnitude() : 0;
}

void CarController::FixedUpdate() {
  // Saved for OnCollisionEnter, since the impact may already have changed the body's velocity by
  // the time that runs.
  lastSpeedSqr_ = CurrentSpeedSqr();
  if (IsAuthority()) MoveCar();
}

void CarController::MoveCar() {
  if (!vp) return;
  if (Alive() && isBusyByPlayer) {
    // The brake input doubles as reverse. Brake 1 without throttle at 20 km/h brakes; at 0.5 km/h
    // it becomes throttle -1 with the brake released, as a set brake would hold the car against
    // its own drive.
    const bool reverse = brake > 0 && accel == 0 && vp->speedKmh() < REVERSE_BELOW_KMH;
    vp->SetThrottle(reverse ? -brake : accel);
    vp->SetBrake(reverse ? 0 : brake);
    vp->SetSteering(steer);
    vp->SetHandBrake(ebrake > 0.5f);
  } else {
    vp->SetThrottle(0);
    vp->SetBrake(0);
    vp->SetHandBrake(true);
  }
}

void CarController::LateUpdate() {
  // With the wheel physics off the models belong to CarCloneAssist, so they are left alone here.
  if (vp && vp->enabled()) PlaceWheels();
}

void CarController::PlaceWheels() {
  // Stops at the shorter of the pivots and the physics wheels, so GetWheelPose is asked only for
  // wheels that exist. The caller has checked vp.
  for (size_t i = 0; i < pivots_.size() && static_cast<int>(i) < vp->wheelCount(); ++i) {
    engine::Transform* pivot = pivots_[i];
    if (!pivot || pivot->childCount() == 0) continue;
    const engine::WheelPose pose = vp->GetWheelPose(static_cast<int>(i));
    pivot->GetChild(0)->SetPositionAndRotation(pose.position, pose.rotation);
  }
}

void CarController::EnablePhysics(bool enable) {
  if (carCloneAssist) carCloneAssist->OnPhysicsSwitched(enable);
  if (vp) vp->SetEnabled(enable);
  if (underCollider) underCollider->SetEnabled(!enable);
  // Asleep, the simulated car still rests on its support box and can be pushed; a copy that another
  // client simulates follows its stream and nothing else.
  if (body_) body_->SetIsKinematic(!IsAuthority());
  FollowStreamUnlessSimulated();
  if (!enable) {
    for (engine::Transform* pivot : pivots_) {
      // The suspension may have left the models anywhere in its travel, and nothing moves them
      // once it is off, so they go back to the rest height. Only the position is set;
      // CarCloneAssist supplies the rotation.
      if (pivot && pivot->childCount() > 0)
        pivot->GetChild(0)->SetLocalPosition(Vec3(0, -SuspensionRest(), 0));
    }
  }
  if (enable && IsMine()) {
    // Dropping the pending call first makes each wake-up start a full delay; otherwise an earlier
    // timer could put the car to sleep too soon.
    CancelInvoke("DisablePhysics");
    Invoke("DisablePhysics", SleepDelay());
  }
}

void CarController::OnSeatTaken() {
  EnablePhysics(IsAuthority());
}

void CarController::OnSeatFreed() {
  accel = steer = brake = 0;
  ebrake = 1;
  // An owned car that is still awake passes through EnablePhysics again, which restarts its sleep
  // delay. In all other cases the wheel physics goes off.
  EnablePhysics(IsMine() && vp && vp->enabled());
}

void CarController::AddCrashPhysics() {
  // Forces do not move a kinematic body, so a copy that follows its stream gets no push.
  if (!body_ || body_->isKinematic()) return;
  body_->AddForce(Vec3(0, CRASH_IMPULSE, 0), engine::ForceMode::Impulse);
  body_->AddTorque(Vec3(0, CRASH_TORQUE, 0), engine::ForceMode::Impulse);
}

void CarController::OnCollisionEnter(const engine::Collision& collision) {
  // The limit is a squared speed: 4 means 2 units per second, so a car rolling at 1.5 (2.25
  // squared) does no harm.
  if (!IsAuthority() || !collision.collider || lastSpeedSqr_ < RUN_OVER_SPEED_SQR) return;
  engine::GameObject& other = *collision.gameObject;
  if (!other.CompareTag("Player")) return;
  const auto* victim = other.GetComponentInParent<character::CharacterMotor>();
  if (!victim || victim->IsMine()) return;
  if (auto* box = GetComponent<engine::BoxCollider>()) {
    world().Get<engine::Physics>().IgnoreCollision(*box, *collision.collider);
  }
  const character::CharacterMotor* driver = myDriver.Get();
  if (!driver) return;
  if (auto* receiver = other.GetComponent<core::IDamageReciver>())
    receiver->Damage(RUN_OVER_DAMAGE, driver->ViewId());
}

// ---- State stream ----

void CarController::WriteState(core::StreamWriter& out) {
  WritePose(out);
  // Braking sends speed 0, which stops the wheel spin on the copies. Reversing runs on negative
  // throttle, so it does not count as braking and sends its speed.
  const bool braking = vp && vp->throttle() == 0 && vp->brake() > 0;
  out.Write(NetPacking::ToShort(vp ? vp->steering() : 0, STEER_SCALE));
  out.Write(NetPacking::ToByte(braking ? 0 : CurrentSpeedSqr()));
}

void CarController::ReadState(core::StreamReader& in) {
  int16_t steering = 0;
  uint8_t speedSqr = 0;
  // The reads run in the order WriteState wrote them, and StreamCounts is asked last, so a state
  // that does not count is still read to its end. A failed read leaves the shown pose and wheels
  // as they were.
  if (!ReadPose(in, resPos, resRot) || !in.Read(steering) || !in.Read(speedSqr) || !StreamCounts()) return;
  ShowPose(resPos, resRot);
  if (carCloneAssist) {
    // Undoes the scaling of WriteState: a streamed 50 is steering 0.5, which turns the front
    // wheels by 16 degrees.
    carCloneAssist->steer = steering / STEER_SCALE;
    carCloneAssist->speed = speedSqr;
  }
}

}  // namespace vehicles
