#pragma once

#include "companions/BotController.h"
#include "engine/math/Vec3.h"

namespace engine {
class CharacterController;
class World;
}  // namespace engine

namespace companions {

// The zombie of the zombie waves and of the sandbox catalogue. On a map whose arena walks zombies by
// path-finding it keeps only its navigation agent; elsewhere it keeps only its character capsule and
// walks straight at its target at STRAIGHT_SPEED, turning to face it, with a constant pull down.
class InvZombie : public BotController {
 public:
  static constexpr float STRAIGHT_SPEED = 4;
  static constexpr float STRAIGHT_FALL = 1;
  // Sandbox zombies in the scene at once.
  static constexpr int MAX_IN_SANDBOX = 5;

  // Whether the sandbox may place one more zombie: fewer than MAX_IN_SANDBOX living ones that
  // players placed (the waves' scene zombies do not count).
  static bool CanPlaceInSandbox(engine::World& world);

  engine::CharacterController* characterController = nullptr;
  // Replaced on creation by the arena's isNavMeshArena when there is an arena.
  bool useNavMesh = true;
  // The last step asked of the capsule.
  engine::Vec3 moveDelta;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace companions
