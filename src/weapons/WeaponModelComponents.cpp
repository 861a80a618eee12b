/*
 * Binds the weapons, the melee helpers, the player's weapon set and the picker widget to the names
 * that template files use. WeaponFields supplies the fields common to the weapon kinds;
 * MeleeFields builds on it with hit damage and layers, and RegisterTurret with the mounted gun's
 * own record. Values that need a conversion or a side effect go through Property setters, the
 * others through plain field bindings. RegisterWeaponModelComponents registers the enum names
 * first and then one type after another, passing each weapon's builder through the helper that
 * fits it.
 */
#include "weapons/WeaponModelComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "core/BulletType.h"
#include "core/ShootBtnMode.h"
#include "data/GunInfo.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/LayerMask.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "weapons/ArmGrenadeLauncher.h"
#include "weapons/BaseMeleeWeapon.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/Bow.h"
#include "weapons/BowLine.h"
#include "weapons/BoxingGloves.h"
#include "weapons/Chainsaw.h"
#include "weapons/FlameThrowerGun.h"
#include "weapons/GrenadeGun.h"
#include "weapons/MeleeAttackCollider.h"
#include "weapons/MeleeSword.h"
#include "weapons/MiniRPG.h"
#include "weapons/MissileTurretGun.h"
#include "weapons/PlayerWeaponManager.h"
#include "weapons/ShootType.h"
#include "weapons/SniperRifle.h"
#include "weapons/SyncShootGun.h"
#include "weapons/TankGun.h"
#include "weapons/WeaponClass.h"
#include "weapons/WeaponMenuCategory.h"
#include "weapons/WeaponSelectionWidget.h"

namespace weapons {

namespace {

// A clip field written as the clip's name.
auto ClipSetter(std::shared_ptr<const engine::AudioClip> BaseWeaponScript::*member) {
  // The setter keeps the member pointer by value, so one function serves both dryFireClip and
  // reloadSound. The name is looked up in AudioClips when the property is applied, so the weapon
  // must already belong to a world by then.
  return [member](BaseWeaponScript& weapon, const std::string& name) {
    weapon.*member = weapon.world().Get<engine::AudioClips>().Find(name);
  };
}

// The fields of every weapon kind.
template <class T>
engine::ComponentTypeBuilder<T>& WeaponFields(engine::ComponentTypeBuilder<T>& builder) {
  // Takes and returns the builder by reference so that a kind can chain its own fields after
  // these. `&T::dryFireClip` fits ClipSetter's BaseWeaponScript parameter even for a derived T,
  // because the field is inherited. MAX_AMMO goes through SetMaxAmmo and not a plain Field, so the
  // weapon's own handling of a new maximum runs.
  return builder.Field("weaponClass", &T::weaponClass)
      .Field("weaponMenuCategory", &T::weaponMenuCategory)
      .Field("bulletType", &T::bulletType)
      .Field("shootBtnMode", &T::shootBtnMode)
      .Field("bulletPivots", &T::bulletPivots)
      .Field("shootType", &T::shootType)
      .Field("showCrosshair", &T::showCrosshair)
      .Field("hasSniperMode", &T::hasSniperMode)
      .Field("animIndex", &T::animIndex)
      .Field("isActiveBattleRoyale", &T::isActiveBattleRoyale)
      .Field("shootDuration", &T::shootDuration)
      .Field("autoshootAimDelay", &T::autoshootAimDelay)
      .Field("pivotShoulderLengthFPS", &T::pivotShoulderLengthFPS)
      .Field("pivotHeight", &T::pivotHeight)
      .Field("spineRotationOffset", &T::spineRotationOffset)
      .template Property<int>("MAX_AMMO", [](T& weapon, const int& ammo) { weapon.SetMaxAmmo(ammo); })
      .Field("_findedAmmoBonusCount", &T::_findedAmmoBonusCount)
      .Field("shootSound", &T::shootSound)
      .template Property<std::string>("dryFireClip", ClipSetter(&T::dryFireClip))
      .template Property<std::string>("reloadSound", ClipSetter(&T::reloadSound))
      .Field("isLoopSound", &T::isLoopSound)
      .Field("isLoopShooting", &T::isLoopShooting)
      .Field("hasShootCycle", &T::hasShootCycle)
      .Field("animator", &T::animator)
      .Field("muzzleFlashes", &T::muzzleFlashes)
      .Field("shellFX", &T::shellFX)
      .Field("doNotOvveridePivotDir", &T::doNotOvveridePivotDir)
      .Field("fpsCameraPivot", &T::fpsCameraPivot)
      .Field("continueSootAfterReload", &T::continueSootAfterReload);
}

// T needs damagePerHit and hitLayers besides the weapon fields. The result is the same builder, so
// Bow can add its arrow fields to it.
template <class T>
engine::ComponentTypeBuilder<T>& MeleeFields(engine::ComponentTypeBuilder<T>& builder) {
  return WeaponFields(builder)
      .Field("damagePerHit", &T::damagePerHit)
      .template Property<std::vector<int>>("hitLayers", [](T& weapon, const std::vector<int>& layers) {
        // Cleared first so that the listed layers replace the earlier ones. For 8 and 9 the mask
        // goes from none to layer 8 and then to both; an empty list leaves it at none.
        weapon.hitLayers = engine::LayerMask::None();
        for (int layer : layers) weapon.hitLayers = weapon.hitLayers.With(layer);
      });
}

// A mounted launcher: its own record's bullet type and damage stand in for the catalogue's.
template <class T>
void RegisterTurret(engine::ComponentTypeBuilder<T> builder) {
  // The builder comes in by value, so the call sites can pass Register's result directly;
  // WeaponFields needs an lvalue and gets this parameter.
  WeaponFields(builder)
      .Field("useCamRaycastedBulletPoint", &T::useCamRaycastedBulletPoint)
      .template Property<core::BulletType>("gunInfoOverridedBulletType",
                                           [](T& gun, const core::BulletType& type) {
                                             // Written to both places so that the record and the
                                             // gun's own bulletType agree after this property is
                                             // applied.
                                             gun.gunInfoOverrided.bulletType = type;
                                             gun.bulletType = type;
                                           })
      .template Property<float>("gunInfoOverridedDamage", [](T& gun, const float& damage) {
        // Replaces the whole gunParams list with a single entry. A damage of 300 gives one
        // GunParams whose damage is 300 and whose other members keep their defaults.
        gun.gunInfoOverrided.gunParams = {data::GunParams{.damage = damage}};
      });
}

}  // namespace

void RegisterWeaponModelComponents(engine::ComponentRegistry& registry) {
  // These strings are the values templates may write for the enum fields bound in WeaponFields; a
  // new enumerator needs its own entry.
  registry.RegisterEnum<ShootType>("ShootType", {{"SingleOne", ShootType::SingleOne},
                                                 {"AllAtOne", ShootType::AllAtOne},
                                                 {"ByQueue", ShootType::ByQueue}});
  registry.RegisterEnum<WeaponClass>("WeaponClass",
                                     {{"Gun", WeaponClass::Gun}, {"Melee", WeaponClass::Melee}});
  registry.RegisterEnum<WeaponMenuCategory>(
      "WeaponMenuCategory", {{"Cat1", WeaponMenuCategory::Cat1}, {"Cat2", WeaponMenuCategory::Cat2}});
  registry.RegisterEnum<core::ShootBtnMode>("ShootBtnMode", {{"ShootOnDown", core::ShootBtnMode::ShootOnDown},
                                                             {"ShootOnUp", core::ShootBtnMode::ShootOnUp}});

  // The builders are kept in named variables because WeaponFields takes a non-const reference,
  // which cannot bind to a temporary.
  auto base = registry.Register<BaseWeaponScript>("BaseWeaponScript");
  WeaponFields(base);
  auto sniper = registry.Register<SniperRifle>("SniperRifle");
  WeaponFields(sniper);
  auto grenadeGun = registry.Register<GrenadeGun>("GrenadeGun");
  WeaponFields(grenadeGun);
  auto syncGun = registry.Register<SyncShootGun>("SyncShootGun");
  WeaponFields(syncGun);
  auto rpg = registry.Register<MiniRPG>("MiniRPG");
  // The builder returned here is still typed for MiniRPG, so it accepts a member that the base
  // weapon lacks.
  WeaponFields(rpg).Field("missileInBarrel", &MiniRPG::missileInBarrel);
  auto launcher = registry.Register<ArmGrenadeLauncher>("ArmGrenadeLauncher");
  WeaponFields(launcher).Field("grenadeBulletPlaceholder", &ArmGrenadeLauncher::grenadeBulletPlaceholder);
  RegisterTurret(registry.Register<MissileTurretGun>("MissileTurretGun"));
  // TankGun adds no members, yet it needs its own registration before a template can name it.
  RegisterTurret(registry.Register<TankGun>("TankGun"));
  auto melee = registry.Register<BaseMeleeWeapon>("BaseMeleeWeapon");
  MeleeFields(melee);
  auto chainsaw = registry.Register<Chainsaw>("Chainsaw");
  MeleeFields(chainsaw);
  auto gloves = registry.Register<BoxingGloves>("BoxingGloves");
  MeleeFields(gloves);
  auto bow = registry.Register<Bow>("Bow");
  MeleeFields(bow).Field("arrow", &Bow::arrow).Field("arrowLines", &Bow::arrowLines);
  registry.Register<BowLine>("BowLine").Field("lookPoint", &BowLine::lookPoint);
  // MeleeSword and MeleeAttackCollider are registered by name alone, so templates can attach them
  // but set no field on them.
  registry.Register<MeleeSword>("MeleeSword");
  registry.Register<MeleeAttackCollider>("MeleeAttackCollider");
  auto flame = registry.Register<FlameThrowerGun>("FlameThrowerGun");
  // Goes through WeaponFields and not MeleeFields, so templates cannot set damagePerHit or
  // hitLayers on this weapon.
  WeaponFields(flame)
      .Field("fireFlameAttack", &FlameThrowerGun::fireFlameAttack)
      .Field("fireFlameIdle", &FlameThrowerGun::fireFlameIdle)
      .Field("attackDist", &FlameThrowerGun::attackDist);

  // The grenade caps are bound as ordinary fields despite their constant-like names, so templates
  // can change them.
  registry.Register<PlayerWeaponManager>("PlayerWeaponManager")
      .Field("gunsContainer", &PlayerWeaponManager::gunsContainer)
      .Field("MAX_GRENADES", &PlayerWeaponManager::MAX_GRENADES)
      .Field("MAX_SMOKE_GRENADES", &PlayerWeaponManager::MAX_SMOKE_GRENADES)
      .Field("MAX_MOLOTOV_GRENADES", &PlayerWeaponManager::MAX_MOLOTOV_GRENADES)
      .Field("defaultBattleRoyaleGunId", &PlayerWeaponManager::defaultBattleRoyaleGunId);

  // The label, icon, button and panel may be left unset, since the widget tests each for null
  // before use. The button prefab is a TemplateField because it names a template to spawn and is
  // no reference to an object.
  registry.Register<WeaponSelectionWidget>("WeaponSelectionWidget")
      .Field("ammoCountLabel", &WeaponSelectionWidget::ammoCountLabel)
      .Field("weaponIcon", &WeaponSelectionWidget::weaponIcon)
      .Field("myButton", &WeaponSelectionWidget::myButton)
      .Field("scroll", &WeaponSelectionWidget::scroll)
      .Field("scollContent", &WeaponSelectionWidget::scollContent)
      .TemplateField("weaponSelectionButtonPrefab", &WeaponSelectionWidget::weaponSelectionButtonPrefab);
}

}  // namespace weapons
