/*
 * Takes our player from death to respawn. Update finds the player's character and subscribes to
 * its PlayerCrashed, which opens the window and, outside the battle royales, starts the countdown
 * that unlocks Continue. The Continue click and the end of the match both leave through Close,
 * which respawns the character held in player_.
 */
#include "hud/MyKillerWindow.h"

#include <cstdio>

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "hud/GameWindow.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"

namespace hud {

MyKillerWindow* MyKillerWindow::instance(engine::World& world) {
  return world.Singleton<MyKillerWindow>();
}

void MyKillerWindow::Awake() {
  if (!world().RegisterSingleton<MyKillerWindow>(*this)) {
    world().logger().Write(engine::LogLevel::Warning, "MyKillerWindow on \"" + gameObject().name() +
                                                          "\": another death window is live in this world");
  }
  matchFinished_ = match::GameController::MatchFinidhed(world()).Subscribe([this] { OnMatchFinished(); });
  if (continueBtn) click_ = continueBtn->onClick.Subscribe([this] { OnContinueClick(); });
  if (myWindow) myWindow->SetActive(false);
}

void MyKillerWindow::Update() {
  const match::GameController* controller = match::GameController::instance(world());
  character::CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
  // Subscribes once per character; when OurPlayer becomes another object, crashed_ is replaced by
  // a subscription to the new one.
  if (!player || player_.Get() == player) return;
  player_ = player;
  crashed_ =
      player->PlayerCrashed.Subscribe([this](character::CharacterMotor& sender) { OnPlayerKilled(sender); });
}

bool MyKillerWindow::showing() const {
  return myWindow && myWindow->activeSelf();
}

void MyKillerWindow::OnPlayerKilled(character::CharacterMotor& sender) {
  // Locked again at each death, since the last countdown left the button available.
  SetContinueAvailable(false);
  if (GameWindow* window = GameWindow::instance(world())) window->ShowMainUI(false);
  if (myWindow) myWindow->SetActive(true);
  if (killerName) {
    const character::CharacterMotor* killer = sender.LastKiller();
    killerName->gameObject().SetActive(killer != nullptr);
    if (killer) killerName->text = killer->playerInfo.name;
  }
  const core::GameMode mode = net::MultiplayerController::gameType(world());
  if (counterText) counterText->gameObject().SetActive(false);
  // Leaving here keeps Continue locked and the counter hidden, so OnMatchFinished is what closes
  // the window in these modes.
  if (mode == core::GameMode::BattleRoyalePvP || mode == core::GameMode::BattleRoyaleTeams) return;
  // A countdown left from an earlier death would unlock Continue too soon.
  StopAllRoutines();
  StartRoutine(Countdown());
}

engine::Routine MyKillerWindow::Countdown() {
  if (counterText) counterText->gameObject().SetActive(true);
  for (float t = COUNTDOWN; t > 0; t -= world().time().deltaTime) {
    if (counterText) {
      char text[16];
      // Only the first pass has t equal to COUNTDOWN, so the text starts as "3" and goes on with
      // one decimal: with frames of 0.1 s, "2.9", then "2.8".
      std::snprintf(text, sizeof text, t == COUNTDOWN ? "%.0f" : "%.1f", static_cast<double>(t));
      counterText->text = text;
    }
    co_await engine::NextFrame();
  }
  SetContinueAvailable(true);
  if (counterText) counterText->gameObject().SetActive(false);
}

void MyKillerWindow::SetContinueAvailable(bool available) {
  if (!continueBtn) return;
  if (auto* widget = continueBtn->gameObject().GetComponent<engine::Widget>())
    widget->interactable = available;
}

void MyKillerWindow::OnContinueClick() {
  if (showing()) Close();
}

void MyKillerWindow::OnMatchFinished() {
  // Without this check the end of a match would also respawn a player who is alive.
  if (showing()) Close();
}

void MyKillerWindow::Close() {
  // Ends a countdown still running when the match finishes, so it can't go on changing the counter
  // and button of a closed window.
  StopAllRoutines();
  if (GameWindow* window = GameWindow::instance(world())) window->ShowMainUI(true);
  if (myWindow) myWindow->SetActive(false);
  // The reference is empty when the character has gone; the window still closes, with no respawn.
  if (character::CharacterMotor* player = player_.Get()) player->Respawn();
}

}  // namespace hud
