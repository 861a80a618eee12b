#include "controls/ControlsComponents.h"

#include "controls/BotPlayer.h"
#include "controls/BotTeamChooser.h"
#include "engine/templates/ComponentRegistry.h"

namespace controls {

void RegisterControlsComponents(engine::ComponentRegistry& registry) {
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
  registry.Register<BotTeamChooser>("BotTeamChooser")
      .Field("minThinkTime", &BotTeamChooser::minThinkTime)
      .Field("maxThinkTime", &BotTeamChooser::maxThinkTime);
}

}  // namespace controls
