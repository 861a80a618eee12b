/*
 * Finds the wire name of whichever type a NetValue currently holds.
 */
#include "core/NetValue.h"

namespace core {

const char* NetValueTypeName(const NetValue& value) {
  return std::visit([](const auto& v) { return NetTypeName<std::decay_t<decltype(v)>>(); }, value);
}

}  // namespace core
