/*
 * Converts the game's values to the protocol's values and back, and packs a list of them into the
 * bytes of one stream sample. EncodeSample goes through ToWire and then the writer; DecodeSample
 * reads the list, checks that the bytes end with it and hands it to FromWire. Only vectors and
 * quaternions change type on the way, and a property table has no way back. The functions keep no
 * state between calls and give a failure as an empty optional plus a text in `error`.
 */
#include "service/client/NetValueCodec.h"

#include <type_traits>

#include "service/FieldCodec.h"

namespace service {

// Values one stream sample may carry.
static constexpr size_t MAX_SAMPLE_VALUES = 64;

Value ToWire(const core::NetValue& value) {
  return std::visit(
      [](const auto& v) -> Value {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, engine::Vec3>) {
          return Vector3{v.x, v.y, v.z};
        } else if constexpr (std::is_same_v<T, engine::Quat>) {
          return Quaternion{v.x, v.y, v.z, v.w};
        } else {
          return v;
        }
      },
      value);
}

ValueList ToWire(const std::vector<core::NetValue>& values) {
  ValueList out;
  out.reserve(values.size());
  for (const core::NetValue& v : values) out.push_back(ToWire(v));
  return out;
}

std::optional<std::vector<core::NetValue>> FromWire(const ValueList& values, std::string& error) {
  std::vector<core::NetValue> out;
  out.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    std::optional<core::NetValue> converted = std::visit(
        [](const auto& v) -> std::optional<core::NetValue> {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, Vector3>) {
            return engine::Vec3{v.x, v.y, v.z};
          } else if constexpr (std::is_same_v<T, Quaternion>) {
            return engine::Quat{v.x, v.y, v.z, v.w};
          } else if constexpr (std::is_same_v<T, PropertyTable>) {
            return std::nullopt;
          } else {
            return core::NetValue(v);
          }
        },
        static_cast<const ValueVariant&>(values[i]));
    // One value without a game form refuses the whole list, so the caller gets no partial list.
    if (!converted) {
      // Positions count from 1: a table at index 2 is reported as "value 3".
      error = "value " + std::to_string(i + 1) + " is a " + ValueTypeName(values[i].Type());
      return std::nullopt;
    }
    out.push_back(std::move(*converted));
  }
  return out;
}

Bytes EncodeSample(const std::vector<core::NetValue>& values) {
  Bytes out;
  WireWriter w(out);
  Write(w, ToWire(values));
  return out;
}

std::optional<std::vector<core::NetValue>> DecodeSample(std::span<const uint8_t> bytes, std::string& error) {
  WireReader r(bytes);
  ValueList values;
  if (!Read(r, values, MAX_SAMPLE_VALUES)) {
    error = r.Error();
    return std::nullopt;
  }
  // The list must fill the sample exactly; with bytes left over, even the values already read are
  // discarded.
  if (r.Remaining() != 0) {
    error = std::to_string(r.Remaining()) + " bytes after the last value";
    return std::nullopt;
  }
  return FromWire(values, error);
}

}  // namespace service
