#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace data {
class ShopItem;
}

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace character {

// The look of a rooster: the hat, eyes, beak ("smile") and shoes it wears. Every character template
// carries all the items, hidden, one container per kind, built from the shared templates Looks/Hats,
// Looks/Eyes, Looks/Beaks and Looks/Shoes; so every character lists them in the same order, and an
// item travels between clients as its index in its kind's list (the spawn data's bytes 1 to 4, read
// by CharacterMotor::ApplySkinClothing). The list of a kind is every data::ShopItem under its
// container, hidden ones included, in hierarchy order. Wearing an item hides the one worn before of
// its kind and shows the new one; an id or index the list does not have changes nothing.
//
// Shoes come in pairs: the listed items are under the left foot's container, each a
// data::BootsShopItem whose right shoe is the object of the same name under the right foot's
// container (paired when the manager wakes).
//
// Menus and the shop dress their preview rooster with Wear.
class PlayerClothingManager : public engine::Component {
 public:
  // Hat, eyes, beak and shoes, as indices in their kinds' lists: the order of the spawn data.
  using LookIndices = std::array<uint8_t, 4>;

  engine::Transform* hatsContainer = nullptr;
  engine::Transform* eyesContainer = nullptr;
  engine::Transform* beaksContainer = nullptr;
  engine::Transform* shoesContainer = nullptr;       // left foot
  engine::Transform* rightShoesContainer = nullptr;  // right foot
  // The item worn of each kind, or null.
  engine::Ref<data::ShopItem> lastHat;
  engine::Ref<data::ShopItem> lastEyes;
  engine::Ref<data::ShopItem> lastBeak;
  engine::Ref<data::ShopItem> lastShoes;

  void Awake() override;

  // Wear by catalogue id.
  void WearHat(std::string_view hatId);
  void WearEyes(std::string_view id);
  void WearSmile(std::string_view id);
  void WearShoes(std::string_view shoesId);
  // Wear by index in the kind's list.
  void WearHat(uint8_t index);
  void WearEyes(uint8_t index);
  void WearSmile(uint8_t index);
  void WearShoes(uint8_t index);
  // The four at once, by catalogue id (an empty id leaves its kind as it is).
  void Wear(std::string_view hatId, std::string_view eyesId, std::string_view smileId,
            std::string_view shoesId);
  // The four at once, by index.
  void Wear(const LookIndices& indices);

  // Position of the first item with that id in the kind's list; 0 when there is none.
  uint8_t HatIndex(std::string_view id) const;
  uint8_t EyeIndex(std::string_view id) const;
  uint8_t BeakIndex(std::string_view id) const;
  uint8_t ShoesIndex(std::string_view id) const;

  // Fresh lists of the items of each kind.
  std::vector<data::ShopItem*> AllHats() const;
  std::vector<data::ShopItem*> AllEyes() const;
  std::vector<data::ShopItem*> AllBeaks() const;
  std::vector<data::ShopItem*> AllShoes() const;

  // Calls read with the clothing manager of the catalogue's first character, built hidden (none of
  // its components wakes, so nothing of it joins the match or the network) and removed right after.
  // Nothing is called when there is no catalogue or the character has no clothing manager.
  static void ReadFirstCharacter(engine::World& world,
                                 const std::function<void(const PlayerClothingManager&)>& read);
  // The profile's selected hat, eyes, smile and shoes as indices in the lists of the catalogue's
  // first character, for our player's spawn data. All 0 without a profile or that character.
  static LookIndices SelectedLookIndices(engine::World& world);

 private:
  void Wear(engine::Transform* container, engine::Ref<data::ShopItem>& worn, std::string_view id);
  void Wear(engine::Transform* container, engine::Ref<data::ShopItem>& worn, uint8_t index);
  static std::vector<data::ShopItem*> List(const engine::Transform* container);
  static uint8_t IndexOf(const engine::Transform* container, std::string_view id);
  void PairShoes();
};

}  // namespace character
