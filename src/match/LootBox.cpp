/*
 * Breaks a crate once, through damage or a direct Break call; only the damage path reports to the
 * generator.
 */
#include "match/LootBox.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/templates/ObjectPool.h"
#include "match/AmmoGenerator.h"

namespace match {

void LootBox::ApplyDamage(float, int) {
  // Break zeroes hp, so later damage, even after a direct Break, reports no second loot.
  if (hp <= 0) return;
  Break();
  if (AmmoGenerator* generator = AmmoGenerator::instance(world()))
    generator->OnBoomLootBox(transform().position());
}

void LootBox::Break() {
  if (broken_) return;
  broken_ = true;
  hp = 0;
  if (crate) crate->SetActive(false);
  if (!explodeFX.empty()) {
    world().Get<engine::ObjectPool>().Spawn(explodeFX, transform().position(), transform().rotation());
  }
  world().Destroy(gameObject(), REMOVE_DELAY);
}

}  // namespace match
