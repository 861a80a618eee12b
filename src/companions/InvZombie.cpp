/*
 * Gives the base bot two ways of walking and settles on one at creation: path-finding with the
 * agent, or a straight walk of the capsule. Awake removes the components of the other way around
 * the base class's own set-up, and Update then moves the capsule only where the bot is owned.
 */
#include "companions/InvZombie.h"

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "match/ArenaScript.h"
#include "service/client/NetViewComponent.h"

namespace companions {

bool InvZombie::CanPlaceInSandbox(engine::World& world) {
  int placed = 0;
  for (const InvZombie* zombie : world.FindObjectsOfType<InvZombie>()) {
    const service::NetViewComponent* view = zombie->netView();
    // A zombie without a view counts as placed by a player; a dead one still lying there does not
    // take up a place.
    if (zombie->IsAlive() && !(view && view->IsSceneObject())) ++placed;
  }
  return placed < MAX_IN_SANDBOX;
}

void InvZombie::Awake() {
  if (const match::ArenaScript* arena = match::ArenaScript::instance(world()))
    useNavMesh = arena->isNavMeshArena;
  if (useNavMesh) {
    if (auto* capsule = GetComponent<engine::CharacterController>()) world().Destroy(*capsule);
    if (auto* body = GetComponent<engine::Rigidbody>()) world().Destroy(*body);
    characterController = nullptr;
  } else {
    if (auto* walker = agent ? agent : GetComponent<engine::NavMeshAgent>()) world().Destroy(*walker);
    agent = nullptr;
    if (!characterController) characterController = GetComponent<engine::CharacterController>();
    if (characterController) characterController->SetEnabled(true);
  }
  BotController::Awake();
  // Destroyed components stay until the frame's end: the agent found again must not be used.
  if (!useNavMesh) agent = nullptr;
}

void InvZombie::Start() {
  BotController::Start();
  if (useNavMesh) return;
  // Here the capsule's Move sets the position, so the body must not fall or be pushed by the
  // physics step as well.
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
  }
}

void InvZombie::Update() {
  BotController::Update();
  const character::CharacterMotor* target = targetPlayer.Get();
  if (useNavMesh || !IsMine() || !target || !IsAlive()) return;
  const engine::Vec3 targetPosition = target->transform().position();
  if (!isAttacking && characterController) {
    // Height is dropped before normalizing, so a target above or below does not slow the walk. For
    // a target 3 along x and 4 along z the direction is (0.6, 0, 0.8) and moveDelta is (2.4, -1,
    // 3.2) units a second, scaled to the frame only in the Move call.
    engine::Vec3 flat = targetPosition - transform().position();
    flat.y = 0;
    moveDelta = flat.Normalized() * STRAIGHT_SPEED + engine::Vec3(0, -STRAIGHT_FALL, 0);
    characterController->Move(moveDelta * world().time().deltaTime);
  }
  // Turning goes on during an attack, while the walk stands still.
  Face(targetPosition);
}

}  // namespace companions
