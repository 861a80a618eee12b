#include "hud/HudComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "hud/DamageFXWidget.h"
#include "hud/GameMessageLogger.h"
#include "hud/GameWindow.h"
#include "hud/HUDManager.h"
#include "hud/HipPointsWidget.h"
#include "hud/JetPackWidget.h"
#include "hud/PlayerUIHUD.h"
#include "hud/RespawnFadePanel.h"
#include "hud/TeamJoiningPlayerRow.h"
#include "hud/TeamSelectionPanel.h"

namespace hud {

void RegisterHudComponents(engine::ComponentRegistry& registry) {
  registry.Register<GameWindow>("GameWindow")
      .Field("MainUI", &GameWindow::MainUI)
      .Field("ConnectionPanel", &GameWindow::ConnectionPanel)
      .Field("WaitingOtherPlayersPanel", &GameWindow::WaitingOtherPlayersPanel)
      .Field("teamSelectionPanel", &GameWindow::teamSelectionPanel)
      .Field("dmFinalTable", &GameWindow::dmFinalTable)
      .Field("teamFightFinalTable", &GameWindow::teamFightFinalTable)
      .Field("captureFlagFinalTable", &GameWindow::captureFlagFinalTable)
      .Field("battleRoyalePvPFinalTable", &GameWindow::battleRoyalePvPFinalTable)
      .Field("fragsLabel", &GameWindow::fragsLabel)
      .Field("timelLabel", &GameWindow::timelLabel);
  registry.Register<TeamSelectionPanel>("TeamSelectionPanel")
      .Field("teamAList", &TeamSelectionPanel::teamAList)
      .Field("teamBList", &TeamSelectionPanel::teamBList)
      .Field("teamAFullMarker", &TeamSelectionPanel::teamAFullMarker)
      .Field("teamBFullMarker", &TeamSelectionPanel::teamBFullMarker)
      .Field("loadingMarker", &TeamSelectionPanel::loadingMarker)
      .Field("teamAButton", &TeamSelectionPanel::teamAButton)
      .Field("teamBButton", &TeamSelectionPanel::teamBButton)
      .Field("timerText", &TeamSelectionPanel::timerText)
      .Field("battleRoyaleWaitingPanel", &TeamSelectionPanel::battleRoyaleWaitingPanel);
  registry.Register<TeamJoiningPlayerRow>("TeamJoiningPlayerRow")
      .Field("nameText", &TeamJoiningPlayerRow::nameText)
      .Field("fragsText", &TeamJoiningPlayerRow::fragsText);
  registry.Register<GameMessageLogger>("GameMessageLogger").Field("logTest", &GameMessageLogger::logTest);
  registry.Register<HUDManager>("HUDManager")
      .Field("hudPrefab", &HUDManager::hudPrefab)
      .Field("textDmgPrefab", &HUDManager::textDmgPrefab)
      .Field("dmgTextColor", &HUDManager::dmgTextColor);
  registry.Register<PlayerUIHUD>("PlayerUIHUD")
      .Field("playerName", &PlayerUIHUD::playerName)
      .Field("hpLine", &PlayerUIHUD::hpLine);
  registry.Register<HipPointsWidget>("HipPointsWidget").Field("line", &HipPointsWidget::line);
  registry.Register<JetPackWidget>("JetPackWidget")
      .Field("bar", &JetPackWidget::bar)
      .Field("progressLine", &JetPackWidget::progressLine);
  registry.Register<DamageFXWidget>("DamageFXWidget")
      .Field("fxPrefab", &DamageFXWidget::fxPrefab)
      .Field("rangeDmgFXImg", &DamageFXWidget::rangeDmgFXImg)
      .Field("markerDistance", &DamageFXWidget::markerDistance);
  registry.Register<RespawnFadePanel>("RespawnFadePanel").Field("fadeImg", &RespawnFadePanel::fadeImg);
}

}  // namespace hud
