#pragma once

namespace core {
class NetView;
}

namespace engine {
class Animator;
}

namespace weapons {

// Whoever holds a weapon (a character; later also a vehicle with a mounted gun), as its weapons see
// it: the holder sits on an ancestor of the weapon's object, beside its weapon manager.
class IWeaponHolder {
 public:
  virtual ~IWeaponHolder() = default;
  // The holder's network identity; its shots and reloads go over it.
  virtual core::NetView* netView() const = 0;
  // This client owns the holder.
  virtual bool IsMine() const = 0;
  // The holder's animator, whose attack and reload states the weapons follow; null when it has none.
  virtual engine::Animator* HolderAnimator() const = 0;
};

}  // namespace weapons
