#pragma once

#include <cstdint>

namespace engine {

// A set of layers (0..31), one bit per layer. Queries take one to choose what they may hit.
struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

  static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask None() { return LayerMask(0u); }
  // Just this layer; none for a layer outside 0..31.
  static constexpr LayerMask Of(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask();
  }

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0; }
  constexpr LayerMask With(int layer) const { return *this | Of(layer); }
  constexpr LayerMask Without(int layer) const { return *this & ~Of(layer); }

  friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask(a.value | b.value); }
  friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return LayerMask(a.value & b.value); }
  friend constexpr LayerMask operator~(LayerMask a) { return LayerMask(~a.value); }
  friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

}  // namespace engine
