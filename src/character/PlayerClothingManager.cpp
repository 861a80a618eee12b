/*
 * Dresses a character by showing one shop item in each of four containers: hats, eyes, beaks and
 * shoes. Items are chosen by id or by a one-byte position, and both routes end in the same
 * id-based Wear, which hides the item worn before. Positions come from the container's child
 * order, so an index means the same item only where the containers hold the same items in the same
 * order. The static functions at the end turn the stored profile's choices into such indices by
 * reading a temporary character.
 */
#include "character/PlayerClothingManager.h"

#include <algorithm>

#include "data/BootsShopItem.h"
#include "data/DataModel.h"
#include "data/ShopItem.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/templates/Templates.h"

namespace character {

void PlayerClothingManager::Awake() {
  PairShoes();
}

// Matches each pair of boots to the right shoe whose object has the same name. Boots that already
// have one, or find no match, are left as they are.
void PlayerClothingManager::PairShoes() {
  if (!rightShoesContainer) return;
  for (data::ShopItem* item : List(shoesContainer)) {
    auto* boots = dynamic_cast<data::BootsShopItem*>(item);
    if (!boots || boots->rightShoe) continue;
    if (engine::Transform* right = rightShoesContainer->Find(boots->gameObject().name()))
      boots->rightShoe = &right->gameObject();
  }
}

// ---- Wearing ----

void PlayerClothingManager::WearHat(std::string_view hatId) {
  Wear(hatsContainer, lastHat, hatId);
}

void PlayerClothingManager::WearEyes(std::string_view id) {
  Wear(eyesContainer, lastEyes, id);
}

void PlayerClothingManager::WearSmile(std::string_view id) {
  Wear(beaksContainer, lastBeak, id);
}

void PlayerClothingManager::WearShoes(std::string_view shoesId) {
  Wear(shoesContainer, lastShoes, shoesId);
}

void PlayerClothingManager::WearHat(uint8_t index) {
  Wear(hatsContainer, lastHat, index);
}

void PlayerClothingManager::WearEyes(uint8_t index) {
  Wear(eyesContainer, lastEyes, index);
}

void PlayerClothingManager::WearSmile(uint8_t index) {
  Wear(beaksContainer, lastBeak, index);
}

void PlayerClothingManager::WearShoes(uint8_t index) {
  Wear(shoesContainer, lastShoes, index);
}

void PlayerClothingManager::Wear(std::string_view hatId, std::string_view eyesId, std::string_view smileId,
                                 std::string_view shoesId) {
  WearHat(hatId);
  WearEyes(eyesId);
  WearSmile(smileId);
  WearShoes(shoesId);
}

// The slots are hat, eyes, beak, shoes; SelectedLookIndices fills them in the same order, so the
// two must change together.
void PlayerClothingManager::Wear(const LookIndices& indices) {
  WearHat(indices[0]);
  WearEyes(indices[1]);
  WearSmile(indices[2]);
  WearShoes(indices[3]);
}

void PlayerClothingManager::Wear(engine::Transform* container, engine::Ref<data::ShopItem>& worn,
                                 std::string_view id) {
  if (!container) return;
  const std::vector<data::ShopItem*> items = List(container);
  auto found =
      std::find_if(items.begin(), items.end(), [id](const data::ShopItem* item) { return item->id == id; });
  // An unknown id keeps the current item on.
  if (found == items.end()) return;
  // Hiding comes before showing so that putting on the item already worn leaves it visible; the
  // other way round it would end hidden.
  if (data::ShopItem* previous = worn.Get()) previous->Show(false);
  worn = *found;
  (*found)->Show(true);
}

void PlayerClothingManager::Wear(engine::Transform* container, engine::Ref<data::ShopItem>& worn,
                                 uint8_t index) {
  const std::vector<data::ShopItem*> items = List(container);
  // Positions past the end are ignored, as is a null container, whose list is empty. The lookup
  // goes through the id, so if two items share one, the first is worn.
  if (index < items.size()) Wear(container, worn, items[index]->id);
}

// ---- Lists ----

uint8_t PlayerClothingManager::HatIndex(std::string_view id) const {
  return IndexOf(hatsContainer, id);
}

uint8_t PlayerClothingManager::EyeIndex(std::string_view id) const {
  return IndexOf(eyesContainer, id);
}

uint8_t PlayerClothingManager::BeakIndex(std::string_view id) const {
  return IndexOf(beaksContainer, id);
}

uint8_t PlayerClothingManager::ShoesIndex(std::string_view id) const {
  return IndexOf(shoesContainer, id);
}

std::vector<data::ShopItem*> PlayerClothingManager::AllHats() const {
  return List(hatsContainer);
}

std::vector<data::ShopItem*> PlayerClothingManager::AllEyes() const {
  return List(eyesContainer);
}

std::vector<data::ShopItem*> PlayerClothingManager::AllBeaks() const {
  return List(beaksContainer);
}

std::vector<data::ShopItem*> PlayerClothingManager::AllShoes() const {
  return List(shoesContainer);
}

// Builds the list anew on each call, so items added to or removed from the container shift the
// positions that follow.
std::vector<data::ShopItem*> PlayerClothingManager::List(const engine::Transform* container) {
  if (!container) return {};
  return container->gameObject().GetComponentsInChildren<data::ShopItem>(true);
}

uint8_t PlayerClothingManager::IndexOf(const engine::Transform* container, std::string_view id) {
  const std::vector<data::ShopItem*> items = List(container);
  auto found =
      std::find_if(items.begin(), items.end(), [id](const data::ShopItem* item) { return item->id == id; });
  // An id that is not found gives 0, the same value as the first item.
  if (found == items.end()) return 0;
  // Caps rather than wraps: position 300 gives 255, where a plain cast would give 44.
  return static_cast<uint8_t>(std::min<std::ptrdiff_t>(found - items.begin(), UINT8_MAX));
}

// ---- Our player's look ----

void PlayerClothingManager::ReadFirstCharacter(
    engine::World& world, const std::function<void(const PlayerClothingManager&)>& read) {
  const data::DataModel* catalog = data::DataModel::instance(world);
  const engine::GameObject* first = catalog ? catalog->GetPlayerId("") : nullptr;
  // If the catalog, its entry or the new instance is lacking, `read` is never called and the
  // caller keeps its defaults.
  if (!first) return;
  engine::GameObject* character =
      world.Get<engine::Templates>().Instantiate(first->name(), nullptr, {}, false);
  if (!character) return;
  if (const auto* clothing = character->GetComponent<PlayerClothingManager>()) read(*clothing);
  // The instance exists only for this call, so `read` must copy what it needs and keep no
  // reference to the clothing or its items.
  world.Destroy(*character);
}

PlayerClothingManager::LookIndices PlayerClothingManager::SelectedLookIndices(engine::World& world) {
  // Starts as all zeros, which is also the result without a profile or a readable character.
  LookIndices indices{};
  const data::StorageController* profile = data::StorageController::instance(world);
  if (!profile) return indices;
  // The callback runs before ReadFirstCharacter returns, so capturing the locals by reference
  // works and `indices` is filled by the time it is returned.
  ReadFirstCharacter(world, [&](const PlayerClothingManager& clothing) {
    indices = {clothing.HatIndex(profile->SelectedHat()), clothing.EyeIndex(profile->SelectedEyes()),
               clothing.BeakIndex(profile->SelectedSmile()), clothing.ShoesIndex(profile->SelectedShoes())};
  });
  return indices;
}

}  // namespace character
