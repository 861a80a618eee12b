#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsState.h"

namespace engine {

namespace {

constexpr float BOX_MARGIN = 0.04f;
// Bullet's convex sweeps and contacts go wrong against long boxes (they miss the face of a
// 180-long barrier or tilt its normal), so a box longer than this is built of pieces no longer.
constexpr float PIECE_LENGTH = 16.0f;
// Past this many pieces along one axis the pieces get longer instead.
constexpr int MAX_PIECES_ALONG = 32;

int PiecesAlong(float length) {
  int count = 1;
  while (count < MAX_PIECES_ALONG && length > static_cast<float>(count) * PIECE_LENGTH) ++count;
  return count;
}

}  // namespace

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> BoxCollider::CreateShape(const Vec3& scale) const {
  const Vec3 scaled = Vec3::Scale(size_, scale);
  const btVector3 half(std::fabs(scaled.x) * 0.5f, std::fabs(scaled.y) * 0.5f, std::fabs(scaled.z) * 0.5f);
  int counts[3];
  btVector3 pieceHalf;
  for (int axis = 0; axis < 3; ++axis) {
    counts[axis] = PiecesAlong(2.0f * half[axis]);
    pieceHalf[axis] = half[axis] / static_cast<float>(counts[axis]);
  }
  // The margin lies inside the box; thin boxes get a thinner one.
  const float margin = std::min(BOX_MARGIN, 0.5f * pieceHalf[pieceHalf.minAxis()]);
  auto shape = std::make_unique<ColliderShape>();
  shape->offset = Vec3::Scale(center(), scale);
  if (counts[0] * counts[1] * counts[2] == 1) {
    auto box = std::make_unique<btBoxShape>(half);
    box->setMargin(margin);
    shape->shape = std::move(box);
    return shape;
  }

  // Neighbouring pieces overlap by twice the margin: the margin rounds a piece's edges, and pieces
  // that merely met would leave a groove along each seam that a capsule sliding over it would catch on.
  // Pieces are laid out from the middle of the box, so that a box split into an odd number of pieces
  // has its middle piece exactly where the box is.
  btVector3 step;
  btVector3 first;
  for (int axis = 0; axis < 3; ++axis) {
    const float n = static_cast<float>(counts[axis]);
    pieceHalf[axis] = (half[axis] + margin * (n - 1.0f)) / n;
    step[axis] = 2.0f * (pieceHalf[axis] - margin);
    first[axis] = -0.5f * (n - 1.0f);
  }
  auto compound = std::make_unique<btCompoundShape>(true, counts[0] * counts[1] * counts[2]);
  for (int i = 0; i < counts[0]; ++i) {
    for (int j = 0; j < counts[1]; ++j) {
      for (int k = 0; k < counts[2]; ++k) {
        auto piece = std::make_unique<btBoxShape>(pieceHalf);
        piece->setMargin(margin);
        const btVector3 at = step * (first + btVector3(i, j, k));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), at), piece.get());
        shape->pieces.push_back(std::move(piece));
      }
    }
  }
  shape->shape = std::move(compound);
  return shape;
}

void BoxCollider::AppendGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles) const {
  AppendBox(center(), size_ * 0.5f, vertices, triangles);
}

}  // namespace engine
