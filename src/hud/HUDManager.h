#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {
class Camera;
class GameObject;
class Text;
class Widget;
}  // namespace engine

namespace character {
class CharacterMotor;
}

namespace match {
class GameController;
}

namespace hud {

class PlayerUIHUD;

// The floating part of the in-match HUD, one per match scene: a plate (name and health line in the
// team colour) over every other character while our player can see it, and the numbers of the
// damage our bullets deal where they hit. Its object is a full-screen widget; plates and numbers are
// placed in it at their screen points after all frame updates (HUDLatePass).
//
// A character gets its plate once our player exists; the plate goes with the character or when it
// leaves the match. A plate shows while its character lives and our player had it in sight within
// SEEN_FOR seconds (in team fight our player's team mates always are).
class HUDManager : public engine::Component {
 public:
  static constexpr float SEEN_FOR = 0.13f;
  static constexpr size_t DAMAGE_TEXTS = 5;
  static constexpr float DAMAGE_TEXT_SECONDS = 0.35f;
  static constexpr float DAMAGE_TEXT_GROWTH = 1.4f;
  // How far a number rises, as a share of the screen height.
  static constexpr float DAMAGE_TEXT_RISE = 0.065f;
  static constexpr float DAMAGE_TEXT_END_ALPHA = 0.1f;
  // Where a plate waits while its target is behind the camera.
  static constexpr engine::Vec2 OFF_SCREEN{-9900, -9900};

  static HUDManager* instance(engine::World& world = engine::World::Current());

  // The plates, in creation order.
  std::vector<engine::Ref<PlayerUIHUD>> huds;
  // Template of a plate.
  std::string hudPrefab = "UI/PlayerPlate";
  // Template of a damage number: a Text.
  std::string textDmgPrefab = "UI/DamageText";
  engine::Color dmgTextColor = engine::Color(1, 0.85f, 0.2f, 1);
  // The main camera, taken again when it goes or is switched off.
  engine::Ref<engine::Camera> cam;

  void Awake() override;
  // After every LateUpdate of the frame: plates made, dropped, shown or hidden, and placed.
  void PlaceAfterFrame();

  // A floating damage number at a world point.
  void ShowTextDamage(float dmg, const engine::Vec3& point);

 private:
  struct DamageText {
    engine::GameObject* object = nullptr;
    engine::Text* text = nullptr;
    engine::Widget* widget = nullptr;
    engine::Vec2 start;
    float progress = 0;
  };

  // Destroys the plates whose target went or whose character left the match.
  void DropPlates(const match::GameController* controller);
  // A plate for every character of the match but ours that has none.
  void AddPlates(const std::vector<engine::Ref<character::CharacterMotor>>& players,
                 const character::CharacterMotor& ourPlayer);
  void CreatePlate(character::CharacterMotor& player);
  // Shows, hides and places the plates.
  void PlacePlates(const engine::Camera* camera);
  const engine::Camera* MainCamera();
  // The canvas point over a world point; none behind the camera or without one.
  bool CanvasPoint(const engine::Camera* camera, const engine::Vec3& point, engine::Vec2& canvasPoint) const;
  void AnimateDamageText(DamageText& slot, float progress) const;
  void OnBodyPartHit(character::CharacterMotor& victim, float damage, int attackerViewId);

  std::vector<DamageText> damageTexts_;
  size_t nextDamageText_ = 0;
  int damageTextFontSize_ = 0;
  core::Subscription bodyPartHit_;
};

}  // namespace hud
