#pragma once

#include "core/TeamID.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/math/Color.h"

namespace engine {
class ShapeRenderer;
}

namespace match {

// A team's base point in capture the flag: a trigger volume tagged "FlagPoint" into which a carrier
// brings a flag (see Flag). Outside CaptureFlag it hides itself. Once the local character exists it
// tints its renderer (on its own object or its first child that has one) by team as the local player
// sees it: the own-team colour for its own team, the other-team colour otherwise, black while the
// local player has no team. It sends nothing over the network.
class FlagPoint : public engine::Component {
 public:
  static constexpr const char* FLAG_POINT_TAG = "FlagPoint";

  core::TeamID team = core::TeamID::None;

  // The colour of `team` as the local player sees it (see above).
  static engine::Color TeamTint(engine::World& world, core::TeamID team);
  // Whether the match controller and the local character exist, so that TeamTint can tell the teams.
  static bool LocalPlayerKnown(engine::World& world);
  // Waits until the local player is known, then one more frame, and tints.
  engine::Routine TintWhenReady();

  void Start() override;
};

// Only the team tint of a FlagPoint, for scene objects that are no base point.
class TeamColorSetter : public FlagPoint {};

}  // namespace match
