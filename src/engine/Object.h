#pragma once

#include <memory>

namespace engine {

// Base of everything that lives in a world and can be destroyed while others still point at it.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<char> LifeToken() const { return life_; }

 protected:
  // Ends every Ref to this object; called when it is destroyed.
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

// A pointer that turns null once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : object_(object), life_(object ? object->LifeToken() : std::weak_ptr<char>()) {}  // NOLINT

  T* Get() const { return life_.expired() ? nullptr : object_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* object_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
