#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/NetValue.h"
#include "service/Value.h"

namespace service {

// The game's typed values (core::NetValue) as the protocol carries them (Value), and back.
Value ToWire(const core::NetValue& value);
ValueList ToWire(const std::vector<core::NetValue>& values);
// None when a value has no game form (a table), with the reason in `error`.
std::optional<std::vector<core::NetValue>> FromWire(const ValueList& values, std::string& error);

// One state stream sample: the values the owner wrote, in order.
Bytes EncodeSample(const std::vector<core::NetValue>& values);
std::optional<std::vector<core::NetValue>> DecodeSample(std::span<const uint8_t> bytes, std::string& error);

}  // namespace service
