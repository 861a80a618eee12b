#pragma once

#include "core/Event.h"
#include "core/TeamID.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/math/Vec3.h"

namespace character {
class CharacterMotor;
}

namespace engine {
class Collider;
class Rigidbody;
class ShapeRenderer;
}  // namespace engine

namespace service {
class NetViewComponent;
}

namespace match {

class CaptureFlagModeManager;

// A team's flag in capture the flag, a scene object with a placed NetView whose owner (the master
// client) alone decides what a touch does; everybody else only follows its calls.
//
// A living character touching the free flag takes it, except a character of the flag's team while the
// flag stands at home. A carried flag that enters a base point (FlagPoint) of the other team is a
// capture for the team opposite the flag's; one carried into its own team's base point by a carrier
// of its team is returned. Either way it goes home, and the carrier's own client shows "Flag captured!
// +1 score" for a capture. Every client keeps a carried flag above its
// carrier at half size and drops it where the carrier dies or goes; a dropped flag waits there, in
// the air where it was carried (its body has no gravity once taken).
// Because the owner sets the carrier at once and sends it to everybody in the room's order, two
// characters touching the free flag together leave it with the first one on every client.
//
// Remote calls on its view:
//   "SetFlagBusy"(int ownerId)   owner -> All: the carrier's view id, or -1 to put the flag home
//   "OnDropR"()                  any client that sees the carrier dead or gone -> All; the
//                                receiving client drops only a flag it sees carried by a carrier
//                                dead or gone
// State stream (owner): the flag's position, read by the others while nobody carries it, so that a
// dropped flag lies where its owner saw it fall, for players who join later too.
class Flag : public engine::Component {
 public:
  static constexpr const char* PLAYER_TAG = "Player";
  // Height of a carried flag above its carrier's feet.
  static constexpr float CARRY_HEIGHT = 1.8f;
  static constexpr float CARRIED_SCALE = 0.5f;
  static constexpr int NO_OWNER = -1;
  // Streamed positions are kept within the maps' reach.
  static constexpr float MAP_LIMIT = 327;

  core::TeamID myTeam = core::TeamID::None;
  engine::Ref<character::CharacterMotor> myOwner;
  engine::Vec3 initPos;
  bool isOnBase = true;
  engine::Rigidbody* rb = nullptr;
  engine::Collider* hardCollider = nullptr;
  engine::ShapeRenderer* meshRenderer = nullptr;

  void Awake() override;
  void Start() override;
  // Tints the cloth by team once the local player is known (as a base point does).
  engine::Routine TintWhenReady();
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

  // The flag has a carrier (who may have just died or gone).
  bool IsCarried() const { return carried_; }

 private:
  // The carrier is dead or gone: the flag falls here and everybody is told.
  void Drop();
  bool IsOwnedLocally() const;
  void Touch(engine::Collider& other);
  void TouchFlagPoint(core::TeamID pointTeam);
  void TouchCharacter(character::CharacterMotor& character);
  void GoHome();
  void OnSetFlagBusyR(int ownerId);
  void SetFlagBusy(int ownerId);
  void OnDropR();
  void PutHome();
  void SetScale(float scale);
  CaptureFlagModeManager* Manager();

  service::NetViewComponent* view_ = nullptr;
  engine::Ref<CaptureFlagModeManager> manager_;
  engine::Vec3 baseScale_ = engine::Vec3::One();
  bool carried_ = false;
  bool sentHome_ = false;
  core::Subscription playerJoined_, matchFinished_;
};

}  // namespace match
