#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class World;

// A view into the world: the renderer draws from the main camera (the enabled camera tagged
// "MainCamera", else the first enabled one that fills the screen). Screen points are in pixels, origin
// bottom-left.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in units
  Color backgroundColor = Color(0.5f, 0.7f, 0.9f, 1);
  // The part of the screen it draws into, in fractions of the screen from its bottom-left corner. A
  // camera other than the main one that does not fill the screen (a minimap) is drawn over the main
  // camera's picture, into its own part; the screen-point conversions below take the whole screen.
  Vec2 viewportPosition{0, 0};
  Vec2 viewportSize{1, 1};

  static Camera* Main(const World& world);

  bool FillsScreen() const;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // Pixel position and depth along the view (z); none behind the camera.
  std::optional<Vec3> WorldToScreenPoint(const Vec3& point, const Vec2& screenSize) const;
  Ray ScreenPointToRay(const Vec2& pixel, const Vec2& screenSize) const;
};

}  // namespace engine
