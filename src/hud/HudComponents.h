#pragma once

namespace engine {
class ComponentRegistry;
}

namespace hud {

// Makes the in-match interface available to scene and template files: "GameWindow" (its panels,
// tables, counters, crosshair, fragsLabel and timelLabel), "TeamSelectionPanel" (lists, markers,
// buttons, timerText, battleRoyaleWaitingPanel), "TeamJoiningPlayerRow" (nameText, fragsText), the
// final tables "FinalTable", "TeamFightFinalTable" and "CaptureFlagFinalTable", the battle royale's
// "BattleRoyaleLobbyWaitingPanel" (its texts, sound and GO) and "BattleRoyalePvPFinalTable"
// (winnerNameText), "PauseWindow",
// "PlayersListWidget", the master client's "KickOutWindow", the live score list "DeathMatchPanel", the
// message line "GameMessageLogger" (logTest) and the HUD: "HUDManager" (hudPrefab, textDmgPrefab,
// dmgTextColor), "PlayerUIHUD" (playerName, hpLine), "HipPointsWidget" (line), "JetPackWidget" (bar,
// progressLine), "DamageFXWidget" (fxPrefab, rangeDmgFXImg, markerDistance) and "RespawnFadePanel"
// (fadeImg).
void RegisterHudComponents(engine::ComponentRegistry& registry);

}  // namespace hud
