#include "hud/HudComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "hud/GameWindow.h"
#include "hud/MyKillerWindow.h"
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
      .Field("timelLabel", &GameWindow::timelLabel)
      .Field("AimSprite", &GameWindow::AimSprite)
      .Field("sniperAimPanel", &GameWindow::sniperAimPanel);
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
  registry.Register<MyKillerWindow>("MyKillerWindow")
      .Field("myWindow", &MyKillerWindow::myWindow)
      .Field("killerName", &MyKillerWindow::killerName)
      .Field("continueBtn", &MyKillerWindow::continueBtn)
      .Field("counterText", &MyKillerWindow::counterText);
  registry.Register<TeamJoiningPlayerRow>("TeamJoiningPlayerRow")
      .Field("nameText", &TeamJoiningPlayerRow::nameText)
      .Field("fragsText", &TeamJoiningPlayerRow::fragsText);
}

}  // namespace hud
