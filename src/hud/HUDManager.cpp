/*
 * Keeps plates over the other characters and a fixed pool of floating damage numbers, both placed
 * on the canvas from world points. HUDLatePass calls PlaceAfterFrame, which drops stale plates,
 * adds missing ones and then places them. Numbers run apart from that: a body-part hit by our
 * player takes a pool slot, and a tween raises the number from the canvas point fixed at that
 * moment. Both paths share MainCamera and CanvasPoint.
 */
#include "hud/HUDManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "character/CharacterMotor.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/templates/Templates.h"
#include "engine/templates/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "hud/HUDLatePass.h"
#include "hud/PlayerUIHUD.h"
#include "match/GameController.h"

namespace hud {

using character::CharacterMotor;
using engine::Vec2;
using engine::Vec3;

namespace {

// The number as short as it reads back: 10, 12.5.
std::string DamageNumber(float dmg) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, dmg);
  // to_chars writes no terminating zero, so the string's end must come from result.ptr.
  return std::string(buffer, result.ptr);
}

}  // namespace

HUDManager* HUDManager::instance(engine::World& world) {
  return world.Singleton<HUDManager>();
}

void HUDManager::Awake() {
  if (!world().RegisterSingleton<HUDManager>(*this)) {
    world().logger().Write(engine::LogLevel::Warning, "HUDManager on \"" + gameObject().name() +
                                                          "\": another HUD is live in this world");
  }
  // Running tweens hold pointers to these slots, so the vector must not grow or shrink after
  // Awake.
  damageTexts_.reserve(DAMAGE_TEXTS);
  for (size_t i = 0; i < DAMAGE_TEXTS; ++i) {
    engine::GameObject* object = engine::Templates::Spawn(world(), textDmgPrefab, &transform());
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    // A missing template, or one without a Text, ends the loop; with an empty pool ShowTextDamage
    // does nothing.
    if (!text) break;
    object->SetActive(false);
    damageTextFontSize_ = text->fontSize;
    damageTexts_.push_back({object, text, object->GetComponent<engine::Widget>(), Vec2(), 0});
  }
  world().Get<HUDLatePass>();
  bodyPartHit_ = CharacterMotor::BodyPartHit(world()).Subscribe(
      [this](CharacterMotor& victim, float damage, int attacker) {
        OnBodyPartHit(victim, damage, attacker);
      });
}

void HUDManager::PlaceAfterFrame() {
  const match::GameController* controller = match::GameController::instance(world());
  const CharacterMotor* ourPlayer = controller ? controller->OurPlayer.Get() : nullptr;
  // Dropping comes first because the later steps dereference each plate and its target without a
  // check.
  DropPlates(controller);
  if (ourPlayer) AddPlates(controller->Players, *ourPlayer);
  PlacePlates(MainCamera());
}

const engine::Camera* HUDManager::MainCamera() {
  if (!cam || !cam->enabled()) cam = engine::Camera::Main(world());
  return cam.Get();
}

void HUDManager::DropPlates(const match::GameController* controller) {
  std::erase_if(huds, [&](const engine::Ref<PlayerUIHUD>& plate) {
    if (!plate) return true;
    const CharacterMotor* player = plate->player.Get();
    // Without a controller every plate that still has its character counts as left. A plate whose
    // character is already gone is judged by its target alone.
    const bool left =
        player && (!controller || std::find(controller->Players.begin(), controller->Players.end(), player) ==
                                      controller->Players.end());
    if (plate->target && !left) return false;
    world().Destroy(plate->gameObject());
    return true;
  });
}

void HUDManager::AddPlates(const std::vector<engine::Ref<CharacterMotor>>& players,
                           const CharacterMotor& ourPlayer) {
  for (const engine::Ref<CharacterMotor>& player : players) {
    // Our own character never shows a plate.
    if (!player || player.Get() == &ourPlayer) continue;
    const bool hasPlate = std::any_of(huds.begin(), huds.end(), [&](const engine::Ref<PlayerUIHUD>& plate) {
      return plate->player == player;
    });
    // The new plate is in huds at once, so a character listed twice still gets one plate.
    if (!hasPlate) CreatePlate(*player);
  }
}

void HUDManager::CreatePlate(CharacterMotor& player) {
  engine::GameObject* object = engine::Templates::Spawn(world(), hudPrefab, &transform());
  auto* plate = object ? object->GetComponent<PlayerUIHUD>() : nullptr;
  if (!plate) {
    // AddPlates tries again on the next frame, so an unusable object left alive here would pile up
    // once per frame.
    if (object) world().Destroy(*object);
    return;
  }
  plate->player = &player;
  plate->target = &player.hudPivot->gameObject();
  plate->id = player.ViewId();
  plate->SetPlayerName(player.playerInfo.name);
  plate->SetTeam(player.myTeam);
  huds.emplace_back(plate);
}

void HUDManager::PlacePlates(const engine::Camera* camera) {
  const float now = static_cast<float>(world().time().time);
  for (const engine::Ref<PlayerUIHUD>& ref : huds) {
    PlayerUIHUD& plate = *ref;
    if (const CharacterMotor* player = plate.player.Get()) {
      // A sighting at 10.00 s keeps the plate up until 10.13 s, which bridges the frames between
      // sightings instead of flickering.
      const bool show = player->IsAlive() && now - player->lastAtGunPointTime < SEEN_FOR;
      plate.gameObject().SetActive(show);
      if (!show) continue;
      plate.UpdateHP_K(player->HP() / static_cast<float>(player->playerInfo.max_hp));
    }
    Vec2 point;
    if (plate.plateRect)
      plate.plateRect->anchoredPosition =
          CanvasPoint(camera, plate.target->transform().position(), point) ? point : OFF_SCREEN;
  }
}

bool HUDManager::CanvasPoint(const engine::Camera* camera, const Vec3& point, Vec2& canvasPoint) const {
  if (!camera) return false;
  const engine::Ui& ui = world().Get<engine::Ui>();
  const std::optional<Vec3> screen = camera->WorldToScreenPoint(point, ui.screenSize());
  if (!screen) return false;
  // Screen pixels become canvas units: at a scale factor of 2, pixel (800, 600) is canvas point
  // (400, 300). canvasPoint is written only on success.
  canvasPoint = Vec2(screen->x, screen->y) / ui.ScaleFactor(ui.screenSize());
  return true;
}

void HUDManager::OnBodyPartHit(CharacterMotor& victim, float damage, int attackerViewId) {
  const match::GameController* controller = match::GameController::instance(world());
  const CharacterMotor* ourPlayer = controller ? controller->OurPlayer.Get() : nullptr;
  if (ourPlayer && ourPlayer->ViewId() == attackerViewId && &victim != ourPlayer)
    ShowTextDamage(damage, victim.hudPivot->position());
}

void HUDManager::ShowTextDamage(float dmg, const Vec3& point) {
  Vec2 start;
  // The point is converted before a slot is taken, so a hit that cannot be placed does not use up
  // a running number.
  if (damageTexts_.empty() || !CanvasPoint(MainCamera(), point, start)) return;
  // The oldest number gives way when all of them are showing.
  DamageText& slot = damageTexts_[nextDamageText_];
  nextDamageText_ = (nextDamageText_ + 1) % damageTexts_.size();
  auto& tweens = world().Get<engine::Tweens>();
  // The slot's earlier tween may still be running; left alone it would go on moving the reused
  // number and hide it early.
  tweens.Cancel(*slot.object);
  slot.text->text = DamageNumber(dmg);
  slot.text->color = dmgTextColor;
  slot.start = start;
  slot.object->SetActive(true);
  // Sets progress back to 0, where the tween's getter reads its starting value.
  AnimateDamageText(slot, 0);
  DamageText* shown = &slot;
  tweens.Fade(
      *slot.object, [shown] { return shown->progress; },
      [this, shown](float progress) { AnimateDamageText(*shown, progress); }, 1, DAMAGE_TEXT_SECONDS,
      {.onComplete = [shown] { shown->object->SetActive(false); }});
}

// Each value is computed from the untouched base size, colour and start, so reuse does not
// compound the growth. At progress 0.5 the scale is 1.2, so size 20 becomes 24, and an alpha of 1
// becomes 0.55.
void HUDManager::AnimateDamageText(DamageText& slot, float progress) const {
  slot.progress = progress;
  const float scale = 1 + (DAMAGE_TEXT_GROWTH - 1) * progress;
  slot.text->fontSize = static_cast<int>(std::lround(static_cast<float>(damageTextFontSize_) * scale));
  slot.text->color.a = dmgTextColor.a + (DAMAGE_TEXT_END_ALPHA - dmgTextColor.a) * progress;
  if (!slot.widget) return;
  const engine::Ui& ui = world().Get<engine::Ui>();
  const float rise = DAMAGE_TEXT_RISE * ui.CanvasSize(ui.screenSize()).y * progress;
  slot.widget->anchoredPosition = slot.start + Vec2(0, rise);
}

}  // namespace hud
