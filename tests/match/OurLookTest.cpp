/*
 * Plays a quick match between two simulated clients and checks that the clothing ids stored in
 * client 0's profile are what its character shows, both at home and as a copy on client 1. The ids
 * are taken from a character and stored before either client enters the match. Client 1 stores
 * nothing, so its copy on client 0 shows the default look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "character/PlayerClothingManager.h"
#include "core/GameMode.h"
#include "data/ShopItem.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "match/GameController.h"
#include "net/GameSim.h"
#include "service/client/NetViewComponent.h"

namespace matchtest {
namespace {

using character::CharacterMotor;
using character::PlayerClothingManager;
using match::GameController;

// Null while the world has no controller or no character of its own yet, which lets RunUntil
// conditions poll it.
CharacterMotor* Our(nettest::GameSim& game, size_t i) {
  GameController* controller = GameController::instance(game.World(i));
  return controller ? controller->OurPlayer.Get() : nullptr;
}

// Client i's copy of client j's character, once it has announced itself there.
CharacterMotor* CopyOf(nettest::GameSim& game, size_t i, size_t j) {
  GameController* controller = GameController::instance(game.World(i));
  CharacterMotor* their = Our(game, j);
  if (!controller || !their) return nullptr;
  // Each world has its own objects, so the view id, not the pointer, tells which copy belongs to
  // client j.
  for (const auto& player : controller->Players) {
    if (player && player->ViewId() == their->ViewId()) return player.Get();
  }
  return nullptr;
}

std::vector<std::string> Shown(const CharacterMotor& character) {
  const auto& clothing = *character.GetComponent<PlayerClothingManager>();
  std::vector<std::string> shown;
  // The order is hats, eyes, beaks, shoes, and expected lists must follow it. Two active items of
  // one kind would both be listed and fail the comparison.
  for (const auto& items :
       {clothing.AllHats(), clothing.AllEyes(), clothing.AllBeaks(), clothing.AllShoes()}) {
    for (const data::ShopItem* item : items) {
      if (item->gameObject().activeSelf()) shown.push_back(item->id);
    }
  }
  return shown;
}

TEST(OurLook, TheLookStoredInTheProfileIsWhatOurRoosterWearsOnEveryClient) {
  nettest::GameSim game(2);
  engine::World& world = game.World(0);
  game.sim.RunFor(0.2);
  // The profile holds the last hat, the second eyes, a beak no character has and the third shoes.
  data::StorageController& profile = *data::StorageController::instance(world);
  std::string hat, eyes, shoes, bareBeak;
  PlayerClothingManager::ReadFirstCharacter(world, [&](const PlayerClothingManager& clothing) {
    hat = clothing.AllHats().back()->id;
    eyes = clothing.AllEyes()[1]->id;
    bareBeak = clothing.AllBeaks()[0]->id;
    shoes = clothing.AllShoes()[2]->id;
  });
  // The ids are filled in by the callback, so an empty hat means it never ran.
  ASSERT_FALSE(hat.empty());
  profile.SetSelectedHat(hat);
  profile.SetSelectedEyes(eyes);
  profile.SetSelectedSmile("Sombrero");
  profile.SetSelectedShoes(shoes);

  for (size_t i : {0, 1}) ASSERT_TRUE(game.QuickPlay(i, core::GameMode::PvP));
  // Waits for the copies in both directions; the checks below dereference them without testing for
  // null.
  ASSERT_TRUE(
      game.sim.RunUntil([&] { return CopyOf(game, 0, 0) && CopyOf(game, 1, 0) && CopyOf(game, 0, 1); }, 20));

  const auto& clothing = *Our(game, 0)->GetComponent<PlayerClothingManager>();
  const std::vector<uint8_t> spawnData = Our(game, 0)->netView()->SpawnData();
  // Stops the test on a wrong size before bytes 1 and 3 are read.
  ASSERT_EQ(spawnData.size(), 5u);
  EXPECT_EQ(spawnData[1], clothing.HatIndex(hat));
  EXPECT_EQ(spawnData[3], 0) << "a beak no character has goes as the first one";
  const std::vector<std::string> look = {hat, eyes, bareBeak, shoes};
  EXPECT_EQ(Shown(*Our(game, 0)), look) << "our own rooster";
  EXPECT_EQ(Shown(*CopyOf(game, 1, 0)), look) << "its copy on the other client";
  EXPECT_EQ(Shown(*CopyOf(game, 0, 1)),
            (std::vector<std::string>{clothing.AllHats()[0]->id, clothing.AllEyes()[0]->id, bareBeak,
                                      clothing.AllShoes()[0]->id}))
      << "a player who chose nothing wears the bare look";
}

}  // namespace
}  // namespace matchtest
