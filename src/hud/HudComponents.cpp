/*
 * Tells the component registry the name of each HUD component and of the members that can be set
 * by name. Each Register call starts a chain in which Field ties a key to a member pointer, while
 * Property ties a key to a setter, for a value whose written form differs from the member's type.
 * Keys are plain strings paired with members by hand: the compiler checks the member but not the
 * key, so renaming a member leaves its key, and the data that uses it, as it was.
 */
#include "hud/HudComponents.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "hud/BattleRoyaleLobbyWaitingPanel.h"
#include "hud/BattleRoyalePvPFinalTable.h"
#include "hud/CaptureFlagFinalTable.h"
#include "hud/ChatController.h"
#include "hud/ChatKeyboard.h"
#include "hud/ChatLog.h"
#include "hud/DamageFXWidget.h"
#include "hud/DeathMatchPanel.h"
#include "hud/FPSLogger.h"
#include "hud/FinalTable.h"
#include "hud/GameMessageLogger.h"
#include "hud/GameWindow.h"
#include "hud/HUDInfo.h"
#include "hud/HUDManager.h"
#include "hud/HipPointsWidget.h"
#include "hud/JetPackWidget.h"
#include "hud/KickOutWindow.h"
#include "hud/KillEventsWidget.h"
#include "hud/LogListener.h"
#include "hud/MyKillerWindow.h"
#include "hud/PauseWindow.h"
#include "hud/PlayerUIHUD.h"
#include "hud/PlayersListWidget.h"
#include "hud/RespawnFadePanel.h"
#include "hud/SurvivalEndWindow.h"
#include "hud/TeamFightFinalTable.h"
#include "hud/TeamJoiningPlayerRow.h"
#include "hud/TeamSelectionPanel.h"

namespace hud {

namespace {

// A clip field written as the clip's name.
auto ClipSetter(std::shared_ptr<const engine::AudioClip> KillEventsWidget::*member) {
  // The lambda captures the pointer to member, so one function serves all three clip fields and
  // widget.*member picks the one to write. The clip is looked up when the setter runs, through the
  // widget's world, so the widget must already belong to a world by then.
  return [member](KillEventsWidget& widget, const std::string& name) {
    widget.*member = widget.world().Get<engine::AudioClips>().Find(name);
  };
}

}  // namespace

// Each chain stands alone and shares only the registry with the others. A new HUD component needs
// its header above, for the full type behind the member pointers, and a chain of its own here.
void RegisterHudComponents(engine::ComponentRegistry& registry) {
  // The keys cover the scene objects the window works on; a pointer that is not set stays null and
  // its operations are skipped. Flag counts, getInCarBtnShown and vehicleMode have no key because
  // they are state of the running match. The order of chatLines matters: SetChatText puts the
  // first chat line into the first element.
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
      .Field("waveLabel", &GameWindow::waveLabel)
      .Field("survivalEndPanel", &GameWindow::survivalEndPanel)
      .Field("PausePanel", &GameWindow::PausePanel)
      .Field("ammoCount", &GameWindow::ammoCount)
      .Field("grenadesCount", &GameWindow::grenadesCount)
      .Field("smokeGrenadesCount", &GameWindow::smokeGrenadesCount)
      .Field("molotovGrenadesCount", &GameWindow::molotovGrenadesCount)
      .Field("crosshair", &GameWindow::crosshair)
      .Field("playersListWidget", &GameWindow::playersListWidget)
      .Field("ChatWidget", &GameWindow::ChatWidget)
      .Field("chatLines", &GameWindow::chatLines)
      .Field("AimSprite", &GameWindow::AimSprite)
      .Field("sniperAimPanel", &GameWindow::sniperAimPanel);

  // GameWindow opens and closes this widget through its own playersListWidget field, and takes the
  // active flag of the widget's object as the sign that the list is open.
  registry.Register<PlayersListWidget>("PlayersListWidget")
      .Field("totalListContainer", &PlayersListWidget::totalListContainer)
      .Field("myteamListContainer", &PlayersListWidget::myteamListContainer)
      .Field("enemyListContainer", &PlayersListWidget::enemyListContainer)
      .Field("closeButton", &PlayersListWidget::closeButton);
  registry.Register<KickOutWindow>("KickOutWindow")
      .Field("window", &KickOutWindow::window)
      .Field("rowsContainer", &KickOutWindow::rowsContainer)
      .Field("kickedMeAlert", &KickOutWindow::kickedMeAlert)
      .Field("openButton", &KickOutWindow::openButton)
      .Field("closeButton", &KickOutWindow::closeButton);
  registry.Register<DeathMatchPanel>("DeathMatchPanel")
      .Field("listContainer", &DeathMatchPanel::listContainer);
  registry.Register<BattleRoyaleLobbyWaitingPanel>("BattleRoyaleLobbyWaitingPanel")
      .Field("maxPlayersText", &BattleRoyaleLobbyWaitingPanel::maxPlayersText)
      .Field("currentPlayersText", &BattleRoyaleLobbyWaitingPanel::currentPlayersText)
      .Field("gameStartSoundNope", &BattleRoyaleLobbyWaitingPanel::gameStartSoundNope)
      .Field("GO", &BattleRoyaleLobbyWaitingPanel::GO);
  registry.Register<BattleRoyalePvPFinalTable>("BattleRoyalePvPFinalTable")
      .Field("winnerNameText", &BattleRoyalePvPFinalTable::winnerNameText);
  // The six keys from totalExpLabel to menuButton appear again in the FinalTable and
  // TeamFightFinalTable chains. Each chain lists them for itself, so a key added for all three
  // tables has to be added in three places.
  registry.Register<CaptureFlagFinalTable>("CaptureFlagFinalTable")
      .Field("teamAScoreText", &CaptureFlagFinalTable::teamAScoreText)
      .Field("teamBScoreText", &CaptureFlagFinalTable::teamBScoreText)
      .Field("winLabel", &CaptureFlagFinalTable::winLabel)
      .Field("defeatLabel", &CaptureFlagFinalTable::defeatLabel)
      .Field("totalExpLabel", &CaptureFlagFinalTable::totalExpLabel)
      .Field("totalCoinsLabel", &CaptureFlagFinalTable::totalCoinsLabel)
      .Field("winnerText", &CaptureFlagFinalTable::winnerText)
      .Field("lockPanel", &CaptureFlagFinalTable::lockPanel)
      .Field("playAgainButton", &CaptureFlagFinalTable::playAgainButton)
      .Field("menuButton", &CaptureFlagFinalTable::menuButton);
  // GameWindow reaches this window through survivalEndPanel: ShowSurvivalEnd hands it the wave,
  // the kills and the best wave, and OnContinurGame hides it. It repeats the final tables' reward,
  // lock and button keys but has no winnerText.
  registry.Register<SurvivalEndWindow>("SurvivalEndWindow")
      .Field("currentScoreText", &SurvivalEndWindow::currentScoreText)
      .Field("bestScoreText", &SurvivalEndWindow::bestScoreText)
      .Field("zombiesKilledText", &SurvivalEndWindow::zombiesKilledText)
      .Field("totalExpLabel", &SurvivalEndWindow::totalExpLabel)
      .Field("totalCoinsLabel", &SurvivalEndWindow::totalCoinsLabel)
      .Field("lockPanel", &SurvivalEndWindow::lockPanel)
      .Field("playAgainButton", &SurvivalEndWindow::playAgainButton)
      .Field("menuButton", &SurvivalEndWindow::menuButton);
  // GameWindow does not refer to this component; it switches the object in its PausePanel field,
  // so the two are joined only by how the scene is set up.
  registry.Register<PauseWindow>("PauseWindow")
      .Field("resumeButton", &PauseWindow::resumeButton)
      .Field("menuButton", &PauseWindow::menuButton);
  registry.Register<FinalTable>("FinalTable")
      .Field("scrollContent", &FinalTable::scrollContent)
      .Field("totalExpLabel", &FinalTable::totalExpLabel)
      .Field("totalCoinsLabel", &FinalTable::totalCoinsLabel)
      .Field("winnerText", &FinalTable::winnerText)
      .Field("lockPanel", &FinalTable::lockPanel)
      .Field("playAgainButton", &FinalTable::playAgainButton)
      .Field("menuButton", &FinalTable::menuButton);
  registry.Register<TeamFightFinalTable>("TeamFightFinalTable")
      .Field("teamAPlayersScrollContent", &TeamFightFinalTable::teamAPlayersScrollContent)
      .Field("teamBPlayersScrollContent", &TeamFightFinalTable::teamBPlayersScrollContent)
      .Field("teamAScoreText", &TeamFightFinalTable::teamAScoreText)
      .Field("teamBScoreText", &TeamFightFinalTable::teamBScoreText)
      .Field("winLabel", &TeamFightFinalTable::winLabel)
      .Field("defeatLabel", &TeamFightFinalTable::defeatLabel)
      .Field("totalExpLabel", &TeamFightFinalTable::totalExpLabel)
      .Field("totalCoinsLabel", &TeamFightFinalTable::totalCoinsLabel)
      .Field("winnerText", &TeamFightFinalTable::winnerText)
      .Field("lockPanel", &TeamFightFinalTable::lockPanel)
      .Field("playAgainButton", &TeamFightFinalTable::playAgainButton)
      .Field("menuButton", &TeamFightFinalTable::menuButton);
  // GameWindow opens this panel through its Show method but hides it by switching off its object.
  // The A and B keys come in pairs, and a swapped pair of members of the same type would still
  // compile, so check both halves when editing.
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
  // This component and ChatLog have no keys; registering them still makes the types known to the
  // registry under their names.
  registry.Register<ChatController>("ChatController");
  registry.Register<ChatLog>("ChatLog");
  registry.Register<ChatKeyboard>("ChatKeyboard").Field("messageField", &ChatKeyboard::messageField);
  // The three sounds go through Property because the data holds a clip's name while the member
  // holds a shared pointer to the clip. The remaining members are written directly with Field.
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
  registry.Register<MyKillerWindow>("MyKillerWindow")
      .Field("myWindow", &MyKillerWindow::myWindow)
      .Field("killerName", &MyKillerWindow::killerName)
      .Field("continueBtn", &MyKillerWindow::continueBtn)
      .Field("counterText", &MyKillerWindow::counterText);
  registry.Register<TeamJoiningPlayerRow>("TeamJoiningPlayerRow")
      .Field("nameText", &TeamJoiningPlayerRow::nameText)
      .Field("fragsText", &TeamJoiningPlayerRow::fragsText);
  // logTest may be left out, in which case the Text on the component's own object is used. The
  // time until the notice clears is a compile-time constant and so has no key.
  registry.Register<GameMessageLogger>("GameMessageLogger").Field("logTest", &GameMessageLogger::logTest);
  // All three members have defaults, so a key is needed only to change one. textDmgPrefab has to
  // be set before Awake, which spawns the whole pool of numbers from it once. hudPrefab is read
  // each time a plate is made and dmgTextColor at each hit and animation step, so later changes to
  // those still take effect. The plates and the camera have no key because the manager finds them
  // itself.
  registry.Register<HUDManager>("HUDManager")
      .Field("hudPrefab", &HUDManager::hudPrefab)
      .Field("textDmgPrefab", &HUDManager::textDmgPrefab)
      .Field("dmgTextColor", &HUDManager::dmgTextColor);
  // The plate's player, target and id are not keys: HUDManager::CreatePlate sets them on each
  // plate it spawns, along with the name and the team.
  registry.Register<PlayerUIHUD>("PlayerUIHUD")
      .Field("playerName", &PlayerUIHUD::playerName)
      .Field("hpLine", &PlayerUIHUD::hpLine);
  registry.Register<HipPointsWidget>("HipPointsWidget").Field("line", &HipPointsWidget::line);
  // Each of the three may be left unset, since HUDInfo checks it before use. The shares at which
  // the line changes colour are constants of the class, not keys.
  registry.Register<HUDInfo>("HUDInfo")
      .Field("strip", &HUDInfo::strip)
      .Field("item_name", &HUDInfo::item_name)
      .Field("armorCountImage", &HUDInfo::armorCountImage);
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
