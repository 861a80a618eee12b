#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace service {

// Plain wire forms of the engine's vector and rotation; the service layer does no math on them.
struct Vector3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

using Bytes = std::vector<uint8_t>;
using IntList = std::vector<int32_t>;
using StringList = std::vector<std::string>;

struct Property;
struct Value;

// String-keyed values, kept sorted by key so that equal tables encode to equal bytes.
class PropertyTable {
 public:
  PropertyTable() = default;
  PropertyTable(std::initializer_list<Property> properties);

  const Value* Find(std::string_view key) const;
  void Set(std::string key, Value value);
  size_t Size() const;
  bool Empty() const { return Size() == 0; }
  std::vector<Property>::const_iterator begin() const;
  std::vector<Property>::const_iterator end() const;

  friend bool operator==(const PropertyTable& a, const PropertyTable& b);

 private:
  std::vector<Property> entries_;
};

// The order of the alternatives is the type tag on the wire.
enum class ValueType : uint8_t {
  Byte,
  Bool,
  Short,
  Int,
  Float,
  Double,
  String,
  Vector3,
  Quaternion,
  ByteArray,
  IntArray,
  Table,
};

using ValueVariant = std::variant<uint8_t, bool, int16_t, int32_t, float, double, std::string, Vector3,
                                  Quaternion, Bytes, IntList, PropertyTable>;

// One typed value of a remote call argument or a room property.
struct Value : ValueVariant {
  using ValueVariant::ValueVariant;
  using ValueVariant::operator=;

  ValueType Type() const { return static_cast<ValueType>(index()); }
  template <class T>
  const T* As() const {
    return std::get_if<T>(this);
  }
  friend bool operator==(const Value& a, const Value& b) {
    return static_cast<const ValueVariant&>(a) == static_cast<const ValueVariant&>(b);
  }
};

struct Property {
  std::string key;
  Value value;
  friend bool operator==(const Property&, const Property&) = default;
};

using ValueList = std::vector<Value>;

const char* ValueTypeName(ValueType type);

}  // namespace service
