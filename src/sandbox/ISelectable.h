#pragma once

namespace sandbox {

// Something a player can pick up and put down in the sandbox. The sender is the NetView id of the
// selecting player's placement manager (its character's view).
class ISelectable {
 public:
  virtual ~ISelectable() = default;

  virtual void Select(int senderViewId) = 0;
  virtual void Deselect(int senderViewId) = 0;
};

}  // namespace sandbox
