#include "weapons/WeaponModelComponents.h"

#include <memory>
#include <string>

#include "core/ShootBtnMode.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"
#include "weapons/ShootType.h"
#include "weapons/WeaponClass.h"
#include "weapons/WeaponMenuCategory.h"
#include "weapons/WeaponSelectionWidget.h"

namespace weapons {

namespace {

// A clip field written as the clip's name.
auto ClipSetter(std::shared_ptr<const engine::AudioClip> BaseWeaponScript::*member) {
  return [member](BaseWeaponScript& weapon, const std::string& name) {
    weapon.*member = weapon.world().Get<engine::AudioClips>().Find(name);
  };
}

}  // namespace

void RegisterWeaponModelComponents(engine::ComponentRegistry& registry) {
  registry.RegisterEnum<ShootType>("ShootType", {{"SingleOne", ShootType::SingleOne},
                                                 {"AllAtOne", ShootType::AllAtOne},
                                                 {"ByQueue", ShootType::ByQueue}});
  registry.RegisterEnum<WeaponClass>("WeaponClass",
                                     {{"Gun", WeaponClass::Gun}, {"Melee", WeaponClass::Melee}});
  registry.RegisterEnum<WeaponMenuCategory>(
      "WeaponMenuCategory", {{"Cat1", WeaponMenuCategory::Cat1}, {"Cat2", WeaponMenuCategory::Cat2}});
  registry.RegisterEnum<core::ShootBtnMode>("ShootBtnMode", {{"ShootOnDown", core::ShootBtnMode::ShootOnDown},
                                                             {"ShootOnUp", core::ShootBtnMode::ShootOnUp}});

  registry.Register<BaseWeaponScript>("BaseWeaponScript")
      .Field("weaponClass", &BaseWeaponScript::weaponClass)
      .Field("weaponMenuCategory", &BaseWeaponScript::weaponMenuCategory)
      .Field("bulletType", &BaseWeaponScript::bulletType)
      .Field("shootBtnMode", &BaseWeaponScript::shootBtnMode)
      .Field("bulletPivots", &BaseWeaponScript::bulletPivots)
      .Field("shootType", &BaseWeaponScript::shootType)
      .Field("showCrosshair", &BaseWeaponScript::showCrosshair)
      .Field("hasSniperMode", &BaseWeaponScript::hasSniperMode)
      .Field("animIndex", &BaseWeaponScript::animIndex)
      .Field("isActiveBattleRoyale", &BaseWeaponScript::isActiveBattleRoyale)
      .Field("shootDuration", &BaseWeaponScript::shootDuration)
      .Field("autoshootAimDelay", &BaseWeaponScript::autoshootAimDelay)
      .Field("pivotShoulderLengthFPS", &BaseWeaponScript::pivotShoulderLengthFPS)
      .Field("pivotHeight", &BaseWeaponScript::pivotHeight)
      .Field("spineRotationOffset", &BaseWeaponScript::spineRotationOffset)
      .Property<int>("MAX_AMMO", [](BaseWeaponScript& weapon, const int& ammo) { weapon.SetMaxAmmo(ammo); })
      .Field("_findedAmmoBonusCount", &BaseWeaponScript::_findedAmmoBonusCount)
      .Field("shootSound", &BaseWeaponScript::shootSound)
      .Property<std::string>("dryFireClip", ClipSetter(&BaseWeaponScript::dryFireClip))
      .Property<std::string>("reloadSound", ClipSetter(&BaseWeaponScript::reloadSound))
      .Field("isLoopSound", &BaseWeaponScript::isLoopSound)
      .Field("isLoopShooting", &BaseWeaponScript::isLoopShooting)
      .Field("hasShootCycle", &BaseWeaponScript::hasShootCycle)
      .Field("animator", &BaseWeaponScript::animator)
      .Field("muzzleFlashes", &BaseWeaponScript::muzzleFlashes)
      .Field("shellFX", &BaseWeaponScript::shellFX)
      .Field("doNotOvveridePivotDir", &BaseWeaponScript::doNotOvveridePivotDir)
      .Field("fpsCameraPivot", &BaseWeaponScript::fpsCameraPivot)
      .Field("continueSootAfterReload", &BaseWeaponScript::continueSootAfterReload);

  registry.Register<PlayerWeaponManager>("PlayerWeaponManager")
      .Field("gunsContainer", &PlayerWeaponManager::gunsContainer)
      .Field("MAX_GRENADES", &PlayerWeaponManager::MAX_GRENADES)
      .Field("MAX_SMOKE_GRENADES", &PlayerWeaponManager::MAX_SMOKE_GRENADES)
      .Field("MAX_MOLOTOV_GRENADES", &PlayerWeaponManager::MAX_MOLOTOV_GRENADES)
      .Field("defaultBattleRoyaleGunId", &PlayerWeaponManager::defaultBattleRoyaleGunId);

  registry.Register<WeaponSelectionWidget>("WeaponSelectionWidget")
      .Field("ammoCountLabel", &WeaponSelectionWidget::ammoCountLabel)
      .Field("weaponIcon", &WeaponSelectionWidget::weaponIcon)
      .Field("myButton", &WeaponSelectionWidget::myButton)
      .Field("scroll", &WeaponSelectionWidget::scroll)
      .Field("scollContent", &WeaponSelectionWidget::scollContent)
      .TemplateField("weaponSelectionButtonPrefab", &WeaponSelectionWidget::weaponSelectionButtonPrefab);
}

}  // namespace weapons
