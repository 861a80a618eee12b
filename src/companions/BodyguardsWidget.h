#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace character {
class CharacterMotor;
}

namespace companions {

// The in-match bodyguard button. Pressed, it opens the list of the bought bodyguards (one button each,
// with its shop icon, built on the first frame); a list button calls that bodyguard to the local
// player, and the icon of the called one replaces the button until it is pressed to dismiss it. While
// the player has a bodyguard the list does not open.
class BodyguardsWidget : public engine::Component {
 public:
  static constexpr float BUTTON_SPACING = 8;

  engine::Button* callButton = nullptr;
  engine::Transform* scrollContent = nullptr;
  std::string bodyguardButtonPrefab;
  // The list panel.
  engine::GameObject* scroll = nullptr;
  // Shows the called bodyguard; its first child holds the icon image; pressing it dismisses.
  engine::GameObject* currentBodyguardIcon = nullptr;

  void Awake() override;
  void Start() override;

  void OnClickMe();
  void CallBodyguard(const std::string& guardId);
  void DestroyCurrentBodyguard();
  void CloseWidget();

 private:
  character::CharacterMotor* OurPlayer() const;
  void ShowCallButton(bool show);
};

}  // namespace companions
