#include "hud/HudComponents.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "hud/ChatController.h"
#include "hud/ChatKeyboard.h"
#include "hud/ChatLog.h"
#include "hud/FPSLogger.h"
#include "hud/GameWindow.h"
#include "hud/KillEventsWidget.h"
#include "hud/LogListener.h"
#include "hud/TeamJoiningPlayerRow.h"
#include "hud/TeamSelectionPanel.h"

namespace hud {

namespace {

// A clip field written as the clip's name.
auto ClipSetter(std::shared_ptr<const engine::AudioClip> KillEventsWidget::*member) {
  return [member](KillEventsWidget& widget, const std::string& name) {
    widget.*member = widget.world().Get<engine::AudioClips>().Find(name);
  };
}

}  // namespace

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
      .Field("ChatWidget", &GameWindow::ChatWidget)
      .Field("chatLines", &GameWindow::chatLines);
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
  registry.Register<ChatController>("ChatController");
  registry.Register<ChatLog>("ChatLog");
  registry.Register<ChatKeyboard>("ChatKeyboard").Field("messageField", &ChatKeyboard::messageField);
  registry.Register<KillEventsWidget>("KillEventsWidget")
      .Field("kill", &KillEventsWidget::kill)
      .Field("killAssist", &KillEventsWidget::killAssist)
      .Field("revenge", &KillEventsWidget::revenge)
      .Property<std::string>("killSoundFX", ClipSetter(&KillEventsWidget::killSoundFX))
      .Property<std::string>("killAssistSoundFX", ClipSetter(&KillEventsWidget::killAssistSoundFX))
      .Property<std::string>("revengeSoundFX", ClipSetter(&KillEventsWidget::revengeSoundFX))
      .Field("audioSource", &KillEventsWidget::audioSource);
  registry.Register<FPSLogger>("FPSLogger")
      .Field("FpsUpdateInterval", &FPSLogger::FpsUpdateInterval)
      .Field("fpsLabel", &FPSLogger::fpsLabel)
      .Field("pingLabel", &FPSLogger::pingLabel);
  registry.Register<LogListener>("LogListener").Field("log", &LogListener::log);
  registry.Register<TeamJoiningPlayerRow>("TeamJoiningPlayerRow")
      .Field("nameText", &TeamJoiningPlayerRow::nameText)
      .Field("fragsText", &TeamJoiningPlayerRow::fragsText);
}

}  // namespace hud
