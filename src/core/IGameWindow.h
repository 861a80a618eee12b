#pragma once

#include <string>
#include <vector>

#include "core/VehicleType.h"

namespace core {

// The operations of the match scene's game window that the folders below the window ask for. The
// window registers itself as the world's IGameWindow; without one (a test, the menu) nothing is shown.
class IGameWindow {
 public:
  virtual ~IGameWindow() = default;
  virtual void ShowTeamJoiningPanel() = 0;
  // After the local character is created.
  virtual void HideConnectionPanel() = 0;
  // Each character's start-up; the number is not used.
  virtual void HideWaitingOtherPlayersPanel(int) = 0;
  // A period ended: the mode's final table.
  virtual void OnMatchFinished() = 0;
  // Play again: back from the final table.
  virtual void OnContinurGame() = 0;
  // The team scores or a character's counters changed.
  virtual void UpdateFragsCount() = 0;
  // Capture the flag: the flags captured by team A and by team B in this period.
  virtual void UpdateCaptuedFlagsCount(int score1, int score2) = 0;
  // The local player's weapon: the rounds left in it.
  virtual void SetAmmo(int value) = 0;
  // The local player's hand, smoke and molotov grenades.
  virtual void SetGrenades(int val, int smokes, int molotov) = 0;
  // The local player's weapon or vehicle wants the crosshair.
  virtual void ShowCrosshair(bool show) = 0;
  // The chat panel's lines, oldest first; an empty line leaves its slot hidden.
  virtual void SetChatText(const std::vector<std::string>& lines) = 0;
  // An enemy is under the crosshair, or no longer.
  virtual void HighlightAim() = 0;
  virtual void DeHighlightAim() = 0;
  // The sniper zoom began or ended: its aim panel instead of the crosshair.
  virtual void OnEnterSniperMode(bool enter) = 0;
  // Our player stands at a free vehicle's boarding sensor, or walked away from it.
  virtual void ShowGetInCarBtn(bool show) = 0;
  // Our player sat down in a vehicle of that kind: its controls instead of the on-foot ones.
  virtual void OnEnterVehicleMode(VehicleType type) = 0;
  // Our player is back on foot.
  virtual void OnEnterPlayerMode() = 0;
  // Zombie survival: the wave under way (0 before the first wave of a period).
  virtual void ShowSurvivalWave(int wave) = 0;
  // Zombie survival: a period ended at `wave` with `zombiesKilled` zombies killed; `bestWave` is the
  // profile's best, this period's included.
  virtual void ShowSurvivalEnd(int wave, int zombiesKilled, int bestWave) = 0;
};

}  // namespace core
