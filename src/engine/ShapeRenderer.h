#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

// What an object looks like: one simple lit shape in one colour, in the object's local space. Objects
// made of several shapes have a child per shape. The renderer draws these; nothing else reads them.
class ShapeRenderer : public Component {
 public:
  enum class Shape : uint8_t {
    Box,       // size is the full extent
    Sphere,    // size is the diameter on each axis
    Capsule,   // size.x diameter, size.y total height, along y
    Cylinder,  // size.x diameter, size.y height, along y
    Ramp,      // a wedge: size.x wide, rising from 0 at -z to size.y at +z over size.z
    Quad,      // size.x by size.z, facing +y
  };

  Shape shape = Shape::Box;
  Vec3 size = Vec3::One();
  Vec3 center = Vec3::Zero();
  Color color = Color::White();
  // Whether the shape darkens what lies behind it from the light, and whether other shapes darken it.
  bool castShadow = true;
  bool receiveShadow = true;
};

}  // namespace engine
