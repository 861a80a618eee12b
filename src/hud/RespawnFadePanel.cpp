/*
 * Plays a dark fade when the local player's character respawns. Each late update compares the
 * controller's player with the one followed so far and, when it changed, moves the respawn
 * subscription to the new one.
 */
#include "hud/RespawnFadePanel.h"

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/templates/Tweens.h"
#include "engine/ui/Image.h"
#include "match/GameController.h"

namespace hud {

using character::CharacterMotor;

void RespawnFadePanel::LateUpdate() {
  const match::GameController* controller = match::GameController::instance(world());
  CharacterMotor* current = controller ? controller->OurPlayer.Get() : nullptr;
  if (current == ourPlayer_.Get()) return;
  ourPlayer_ = current;
  respawned_ = current ? current->PlayerRespawned.Subscribe([this](CharacterMotor&) { Show(); })
                       : core::Subscription();
}

void RespawnFadePanel::Show() {
  if (!fadeImg) return;
  engine::Image& image = *fadeImg;
  auto& tweens = world().Get<engine::Tweens>();
  tweens.Cancel(image);
  image.gameObject().SetActive(true);
  auto get = [&image] { return image.color.a; };
  auto set = [&image](float alpha) { image.color.a = alpha; };
  tweens.Fade(image, get, set, FADE_ALPHA, FADE_IN);
  // Both fades are queued at once. The clearing starts at 0.9 s, after the darkening ended at 0.6
  // s, so the veil stays at full strength for 0.3 s and is gone at 1.2 s.
  tweens.Fade(image, get, set, 0, FADE_OUT,
              {.delay = HOLD, .onComplete = [&image] { image.gameObject().SetActive(false); }});
}

}  // namespace hud
