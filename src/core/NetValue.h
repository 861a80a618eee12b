#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace core {

// One typed value of a remote call or a state stream, as it travels on the wire.
using NetValue = std::variant<uint8_t, bool, int16_t, int32_t, float, double, std::string, engine::Vec3,
                              engine::Quat, std::vector<uint8_t>, std::vector<int32_t>>;

// Name of a wire type, for log lines about mismatched calls.
const char* NetValueTypeName(const NetValue& value);

template <class T>
constexpr const char* NetTypeName() {
  if constexpr (std::is_same_v<T, uint8_t>)
    return "byte";
  else if constexpr (std::is_same_v<T, bool>)
    return "bool";
  else if constexpr (std::is_same_v<T, int16_t>)
    return "short";
  else if constexpr (std::is_same_v<T, int32_t>)
    return "int";
  else if constexpr (std::is_same_v<T, float>)
    return "float";
  else if constexpr (std::is_same_v<T, double>)
    return "double";
  else if constexpr (std::is_same_v<T, std::string>)
    return "string";
  else if constexpr (std::is_same_v<T, engine::Vec3>)
    return "vector3";
  else if constexpr (std::is_same_v<T, engine::Quat>)
    return "quaternion";
  else if constexpr (std::is_same_v<T, std::vector<uint8_t>>)
    return "byte[]";
  else if constexpr (std::is_same_v<T, std::vector<int32_t>>)
    return "int[]";
  else
    static_assert(sizeof(T) == 0, "not a wire type");
}

}  // namespace core
