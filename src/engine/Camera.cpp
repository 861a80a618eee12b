/*
 * Chooses the main camera and converts between world positions and screen pixels. Both conversions
 * combine the same view and projection matrices, so they agree only when given the same screen
 * size.
 */
#include "engine/Camera.h"

#include "engine/World.h"

namespace engine {

Camera* Camera::Main(const World& world) {
  Camera* first = nullptr;
  for (Camera* camera : world.FindObjectsOfType<Camera>()) {
    if (!camera->enabled()) continue;
    // A tagged camera wins at once, whatever its viewport; a full-screen one is only remembered,
    // as a tagged one may still follow.
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
    if (!first && camera->FillsScreen()) first = camera;
  }
  return first;
}

bool Camera::FillsScreen() const {
  return viewportPosition.x <= 0 && viewportPosition.y <= 0 && viewportPosition.x + viewportSize.x >= 1 &&
         viewportPosition.y + viewportSize.y >= 1;
}

Mat4 Camera::ViewMatrix() const {
  // Unit scale keeps the object's own scale from distorting the view.
  return Mat4::TRS(transform().position(), transform().rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    const float halfWidth = orthographicSize * aspect;
    return Mat4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                       farClipPlane);
  }
  return Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

std::optional<Vec3> Camera::WorldToScreenPoint(const Vec3& point, const Vec2& screenSize) const {
  const Vec3 view = ViewMatrix().MultiplyPoint3x4(point);
  // Rejected before projecting, since the perspective divide is meaningless at zero depth and
  // mirrors points behind the camera.
  if (view.z <= 0) return std::nullopt;
  const Vec3 ndc = ProjectionMatrix(screenSize.x / screenSize.y).MultiplyPoint(view);
  // Maps -1..1 to pixels: x = 0 on a 1920-pixel-wide screen gives 960.
  return Vec3((ndc.x + 1) * 0.5f * screenSize.x, (ndc.y + 1) * 0.5f * screenSize.y, view.z);
}

Ray Camera::ScreenPointToRay(const Vec2& pixel, const Vec2& screenSize) const {
  const Vec2 ndc(pixel.x / screenSize.x * 2 - 1, pixel.y / screenSize.y * 2 - 1);
  const Mat4 inverse = (ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix()).Inverse();
  const Vec3 nearPoint = inverse.MultiplyPoint(Vec3(ndc.x, ndc.y, -1));
  const Vec3 farPoint = inverse.MultiplyPoint(Vec3(ndc.x, ndc.y, 1));
  return Ray(nearPoint, farPoint - nearPoint);
}

}  // namespace engine
