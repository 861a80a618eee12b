#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace hud {

// The health strip of the vehicle our player rides, shown only while our player rides one: the
// vehicle's name and a line filled by the share of its hit points as this client last heard them
// (the rider's client counts them and tells the room), red below a quarter, orange below a half,
// green above.
class HUDInfo : public engine::Component {
 public:
  static constexpr float LOW_SHARE = 0.25f;
  static constexpr float HALF_SHARE = 0.5f;

  // The strip, shown and hidden as a whole.
  engine::GameObject* strip = nullptr;
  engine::Text* item_name = nullptr;
  engine::Image* armorCountImage = nullptr;

  void LateUpdate() override;

  void UpdateView(float curHP, float maxHP);
  void SetName(const std::string& name);
  void Show(bool show);
};

}  // namespace hud
