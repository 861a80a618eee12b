#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace character {
class CharacterMotor;
}

namespace hud {

// Where our player's hurt came from: a marker on a ring round the screen's centre, towards the
// spot the attacker hit us from as our player turns, fading out over MARKER_FADE seconds; or, when
// the attacker is no object of the room (a damage zone, a player who left), a flash of the whole
// screen.
class DamageFXWidget : public engine::Component {
 public:
  static constexpr size_t MAX_MARKERS = 5;
  static constexpr float MARKER_FADE = 2;
  static constexpr float FLASH_IN = 0.3f;
  static constexpr float FLASH_OUT = 0.3f;

  struct Marker {
    engine::Ref<engine::GameObject> object;
    // Where the attacker was at the hit.
    engine::Vec3 from;
  };

  // Template of a marker: a widget with an Image, placed from the screen's centre.
  std::string fxPrefab = "UI/DamageMarker";
  // The live markers, oldest first.
  std::vector<Marker> FXList;
  engine::Ref<character::CharacterMotor> ourPlayer;
  // The full-screen flash.
  engine::Image* rangeDmgFXImg = nullptr;
  // Distance of the markers from the screen's centre, in reference pixels.
  float markerDistance = 150;

  void LateUpdate() override;

  // Our player was hurt by the object of that view id.
  void PlayerDamaged(character::CharacterMotor& sender, int fromWhom);

 private:
  void Flash();
  void AddMarker(const engine::Vec3& from);
  void PlaceMarkers() const;

  core::Subscription damaged_;
};

}  // namespace hud
