/*
 * Binds the classes of the controls to the names that scene and template files use for them. Each
 * chain registers one class and ties field names to member pointers, so a value in a file lands in
 * the public member of the new component.
 */
#include "controls/ControlsComponents.h"

#include "controls/BotPlayer.h"
#include "controls/BotTeamChooser.h"
#include "controls/GameInputController.h"
#include "controls/JoystickController.h"
#include "controls/LongTapBtnUISlider.h"
#include "controls/LongTapButton.h"
#include "controls/MiniMapCamera.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"

namespace controls {

void RegisterControlsComponents(engine::ComponentRegistry& registry) {
  // The name in quotes and the member pointer are independent: renaming a member compiles with the
  // old string, while changing the string breaks the files that use it. Only the fields listed
  // here can be set by name; others, such as fireDistance or carReach, keep the defaults of the
  // class.
  registry.Register<BotPlayer>("BotPlayer")
      .Field("sightDistance", &BotPlayer::sightDistance)
      .Field("closeDistance", &BotPlayer::closeDistance)
      .Field("zigZagDistance", &BotPlayer::zigZagDistance)
      .Field("probeDistance", &BotPlayer::probeDistance)
      .Field("stepUpHeight", &BotPlayer::stepUpHeight)
      .Field("waypointReach", &BotPlayer::waypointReach)
      .Field("waypointPatience", &BotPlayer::waypointPatience)
      .Field("stuckSeconds", &BotPlayer::stuckSeconds)
      .Field("jetpackChance", &BotPlayer::jetpackChance)
      .Field("minFlight", &BotPlayer::minFlight)
      .Field("maxFlight", &BotPlayer::maxFlight)
      .Field("minPlayAgainDelay", &BotPlayer::minPlayAgainDelay)
      .Field("maxPlayAgainDelay", &BotPlayer::maxPlayAgainDelay);
  // Both ends go into one random range, so a file that sets one must mind the other: a
  // minThinkTime of 3 alone would exceed the default maxThinkTime of 2.5.
  registry.Register<BotTeamChooser>("BotTeamChooser")
      .Field("minThinkTime", &BotTeamChooser::minThinkTime)
      .Field("maxThinkTime", &BotTeamChooser::maxThinkTime);
  registry.Register<GameInputController>("GameInputController")
      .Field("myJoystick", &GameInputController::myJoystick)
      .Field("touchControls", &GameInputController::touchControls)
      .Field("lookArea", &GameInputController::lookArea)
      .Field("shootNormalBtn", &GameInputController::shootNormalBtn)
      .Field("jumpBtn", &GameInputController::jumpBtn)
      .Field("reloadBtn", &GameInputController::reloadBtn)
      .Field("grenadeBtn", &GameInputController::grenadeBtn)
      .Field("smokeGrenadeBtn", &GameInputController::smokeGrenadeBtn)
      .Field("molotovGrenadeBtn", &GameInputController::molotovGrenadeBtn)
      .Field("sniperModeBtn", &GameInputController::sniperModeBtn)
      .Field("cameraDistanceBtn", &GameInputController::cameraDistanceBtn)
      .Field("cameraTypeBtn", &GameInputController::cameraTypeBtn)
      .Field("enterCarBtn", &GameInputController::enterCarBtn)
      .Field("leaveCarBtn", &GameInputController::leaveCarBtn)
      .Field("autoshootToggle", &GameInputController::autoshootToggle);
  registry.Register<JoystickController>("JoystickController")
      .Field("joystickPoint", &JoystickController::joystickPoint)
      .Field("joystickRect", &JoystickController::joystickRect);
  registry.Register<MiniMapCamera>("MiniMapCamera").Field("height", &MiniMapCamera::height);
  // Field names are spelt exactly as the members are, here with a capital, unlike height above.
  registry.Register<LongTapButton>("LongTapButton").Field("PeriodTime", &LongTapButton::PeriodTime);
  registry.Register<LongTapBtnUISlider>("LongTapBtnUISlider");
}

}  // namespace controls
