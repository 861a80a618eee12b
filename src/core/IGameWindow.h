#pragma once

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
  // An enemy is under the crosshair, or no longer.
  virtual void HighlightAim() = 0;
  virtual void DeHighlightAim() = 0;
  // The sniper zoom began or ended: its aim panel instead of the crosshair.
  virtual void OnEnterSniperMode(bool enter) = 0;
};

}  // namespace core
