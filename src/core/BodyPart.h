/*
 * Tells two areas of a body apart, stored in one byte.
 */
#pragma once

#include <cstdint>

namespace core {

enum class BodyPart : uint8_t { Body = 0, Head = 1 };

}  // namespace core
