/*
 * Turns match events into badges with sounds. A death reported through PlayerKilled decides
 * whether the kill is a revenge and leaves the answer in revengeDue_. The PlayerMakeKill handler
 * then reads it to choose the badge, so for one kill PlayerKilled has to come first; otherwise a
 * revenge would show as a plain kill.
 */
#include "hud/KillEventsWidget.h"

#include "character/CharacterMotor.h"
#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "match/GameController.h"

namespace hud {

namespace {

// 0 stands for a character without a view.
int ViewIdOf(const character::CharacterMotor& character) {
  const core::NetView* view = character.netView();
  return view ? view->ViewId() : 0;
}

}  // namespace

void KillEventsWidget::Start() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  for (engine::GameObject* badge : Badges()) {
    if (badge) badge->SetActive(false);
  }
  engine::World& w = world();
  killed_ = match::GameController::PlayerKilled(w).Subscribe(
      [this](character::CharacterMotor& victim) { OnPlayerKilled(victim); });
  madeKill_ = match::GameController::PlayerMakeKill(w).Subscribe([this] {
    if (revengeDue_) {
      OnPlayerMakeRevenge();
    } else {
      OnPlayerMakeKill();
    }
  });
  madeAssist_ =
      match::GameController::PlayerMakeKillAssist(w).Subscribe([this] { OnPlayerMakeKillAssist(); });
}

void KillEventsWidget::OnPlayerMakeKill() {
  Flash(KILL, killSoundFX);
}

void KillEventsWidget::OnPlayerMakeKillAssist() {
  Flash(ASSIST, killAssistSoundFX);
}

void KillEventsWidget::OnPlayerMakeRevenge() {
  revengeDue_ = false;
  Flash(REVENGE, revengeSoundFX);
}

void KillEventsWidget::Flash(Badge badge, const std::shared_ptr<const engine::AudioClip>& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
  // Badges() lists the objects in the order of the Badge enum, which makes the enum value a valid
  // index.
  engine::GameObject* shown = Badges()[badge];
  if (!shown) return;
  // Drops the earlier hide, so a second kill restarts the time: with kills at 0 s and 1 s the
  // badge stays until 2.3 s instead of vanishing at 1.3 s.
  if (hiding_[badge]) StopRoutine(hiding_[badge]);
  shown->SetActive(true);
  hiding_[badge] = StartRoutine(HideLater(*shown));
}

engine::Routine KillEventsWidget::HideLater(engine::GameObject& shown) {
  co_await engine::Seconds(BADGE_SECONDS);
  shown.SetActive(false);
}

void KillEventsWidget::OnPlayerKilled(character::CharacterMotor& victim) {
  const match::GameController* controller = match::GameController::instance(world());
  const character::CharacterMotor* our = controller ? controller->OurPlayer.Get() : nullptr;
  if (!our) return;
  if (&victim == our) {
    lastKillerOfOurs_ = victim.lastKillerId;
    return;
  }
  const int ourId = ViewIdOf(*our);
  // Say view 7 killed us and we are view 3: when 7 dies with lastKillerId 3, the revenge is due.
  // The checks against 0 keep characters without a view from matching.
  revengeDue_ = ourId != 0 && victim.lastKillerId == ourId && lastKillerOfOurs_ != 0 &&
                ViewIdOf(victim) == lastKillerOfOurs_;
  // One death earns one revenge; killing the same player again is a plain kill.
  if (revengeDue_) lastKillerOfOurs_ = 0;
}

}  // namespace hud
