/*
 * Shows hits on our player as ring markers or a screen flash. LateUpdate keeps the damage
 * subscription on the current OurPlayer and repositions the markers each frame; PlayerDamaged
 * looks up the attacker's view and picks AddMarker or Flash. FXList is shared by the placing code,
 * the size cap and the fade's completion, which removes its own marker.
 */
#include "hud/DamageFXWidget.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/templates/Templates.h"
#include "engine/templates/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "match/GameController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace hud {

using character::CharacterMotor;
using engine::Vec2;
using engine::Vec3;

void DamageFXWidget::LateUpdate() {
  const match::GameController* controller = match::GameController::instance(world());
  CharacterMotor* current = controller ? controller->OurPlayer.Get() : nullptr;
  // Resubscribes only when the player changes; with no player, an empty subscription replaces the
  // one to the previous character.
  if (current != ourPlayer.Get()) {
    ourPlayer = current;
    damaged_ = current ? current->DamagedBySomeone.Subscribe([this](CharacterMotor& sender, int fromWhom) {
      PlayerDamaged(sender, fromWhom);
    })
                       : core::Subscription();
  }
  PlaceMarkers();
}

void DamageFXWidget::PlayerDamaged(CharacterMotor& /*sender*/, int fromWhom) {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  const service::NetViewComponent* attacker = client ? client->FindView(fromWhom) : nullptr;
  if (attacker) {
    AddMarker(attacker->transform().position());
  } else {
    Flash();
  }
}

void DamageFXWidget::Flash() {
  if (!rangeDmgFXImg) return;
  engine::Image& image = *rangeDmgFXImg;
  auto& tweens = world().Get<engine::Tweens>();
  // A new hit restarts the flash: the running fade is dropped before alpha goes back to 0, so two
  // fades do not drive the same image.
  tweens.Cancel(image);
  image.gameObject().SetActive(true);
  image.color.a = 0;
  auto get = [&image] { return image.color.a; };
  auto set = [&image](float alpha) { image.color.a = alpha; };
  tweens.Fade(image, get, set, 1, FLASH_IN, {.onComplete = [&tweens, &image, get, set] {
                tweens.Fade(image, get, set, 0, FLASH_OUT,
                            {.onComplete = [&image] { image.gameObject().SetActive(false); }});
              }});
}

void DamageFXWidget::AddMarker(const Vec3& from) {
  engine::GameObject* object = engine::Templates::Spawn(world(), fxPrefab, &transform());
  if (!object) return;
  FXList.push_back({object, from});
  // The sixth marker pushes out the first, which is at the front because new ones are appended.
  if (FXList.size() > MAX_MARKERS) {
    if (engine::GameObject* oldest = FXList.front().object.Get()) world().Destroy(*oldest);
    FXList.erase(FXList.begin());
  }
  // Placed at once, without waiting for the next LateUpdate.
  PlaceMarkers();
  auto* image = object->GetComponent<engine::Image>();
  if (!image) return;
  world().Get<engine::Tweens>().Fade(
      *object, [image] { return image->color.a; }, [image](float alpha) { image->color.a = alpha; }, 0,
      MARKER_FADE, {.onComplete = [this, object] {
        std::erase_if(FXList, [object](const Marker& marker) { return marker.object == object; });
        world().Destroy(*object);
      }});
}

void DamageFXWidget::PlaceMarkers() const {
  const CharacterMotor* our = ourPlayer.Get();
  if (!our) return;
  for (const Marker& marker : FXList) {
    auto* widget = marker.object ? marker.object->GetComponent<engine::Widget>() : nullptr;
    if (!widget) continue;
    // Turns the offset into our player's own axes, after which the height is dropped. A local
    // offset of (3, 0, 4) gives the direction (0.6, 0.8), and at distance 150 the marker sits at
    // (90, 120).
    const Vec3 local = our->transform().InverseTransformDirection(marker.from - our->transform().position());
    const Vec2 flat(local.x, local.z);
    // Straight up for a hit from where we stand.
    const Vec2 direction = flat.SqrMagnitude() > 0 ? flat.Normalized() : Vec2(0, 1);
    widget->anchoredPosition = direction * markerDistance;
  }
}

}  // namespace hud
