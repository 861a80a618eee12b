#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "render/ScreenTiles.h"
#include "render/ShadowReach.h"
#include "render/ShapeGeometry.h"

namespace engine {
class Camera;
class ShapeRenderer;
class World;
}  // namespace engine

namespace render {

class Frustum;

// Draws the world's shapes (every enabled ShapeRenderer on an active object) from its main camera,
// lit by one directional light and an ambient term, over the camera's background colour; then, over
// that picture, the view of every other enabled camera that draws into a part of the screen only (a
// minimap), each into its part, cleared to its own background.
//
// With shadows on, the light casts them: first the opaque shapes that cast shadows are drawn from the light
// into a depth map covering the first SHADOW_DISTANCE units of the main camera's view (a sphere
// around that slice, its centre kept on whole texels so that the edges do not crawl as the camera
// moves), and every shape that receives shadows compares itself with that map, the four texels around
// it blended by where it falls between them (percentage-closer filtering), to darken the light's share
// of its colour. What lies outside the map is lit. Only the shapes that some caster other than
// themselves can shadow (its box moved along the light passes through theirs: ShadowReach) look the
// map up; the others, and every shape without the map, are drawn by a program that does no shadow
// work at all. A big shape on which shadows can fall in at most three quarters of its picture (the
// ground) is drawn by the shadowed program inside the screen rectangles where they may fall
// (ScreenTiles), then by the lit one, which fails the depth test there.
//
// Each shape has one unit mesh on the GPU, and a coarser one for the shadow map and for opaque shapes
// that look small (under COARSE_PIXELS across); every frame the shapes inside the camera's view are
// gathered per shape and mesh and drawn with one instanced call each (model matrix and colour per
// instance). Opaque shapes go first, nearest first within each call, those that cast no shadow (the
// ground and what lies flat on it) after the others, so that the rasteriser skips their pixels hidden
// by what stands in front of them before shading them; shapes whose colour has alpha below 1 (smoke,
// effects) follow, blended, without writing depth and pulled slightly towards the camera so that a
// quad lying on a floor shows on it. Quads show from both sides. Every shape is
// centred on its center, a ramp too (its box from the bottom of the low end to the top of the high end); a
// capsule is size.x across on both horizontal axes.
class SceneRenderer {
 public:
  struct Stats {
    int drawn = 0;   // shapes inside the view
    int culled = 0;  // shapes outside it
    int drawCalls = 0;
    int shadowed = 0;       // shapes drawn by the shadowed program
    int split = 0;          // big shapes drawn lit, then by the shadowed program where shadows may fall
    int shadowCasters = 0;  // shapes drawn into the shadow map
    int shadowDrawCalls = 0;
  };

  // Texels on a side of the shadow map.
  static constexpr int SHADOW_MAP_SIZE = 1024;
  // Units of the main camera's view, from its near plane, that shadows cover.
  static constexpr float SHADOW_DISTANCE = 40;
  // Units beyond that slice, towards the light, where shapes still cast into it.
  static constexpr float SHADOW_CASTER_REACH = 60;
  // Opaque shapes under this many pixels across are drawn from the coarse meshes, whose faces fall
  // inside the fine ones by under a pixel there.
  static constexpr float COARSE_PIXELS = 24;
  // An opaque shape whose box covers at least this many pixels on screen, while the shadows that may
  // fall on it cover at most three quarters of that, is drawn by the shadowed program only in the
  // rectangles where they may fall, and lit elsewhere.
  static constexpr int SPLIT_PIXELS = 128 * 128;

  // Needs the window's OpenGL context current, here and when destroyed; null with the reason in
  // error.
  static std::unique_ptr<SceneRenderer> Create(std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // The way the light travels, in world space.
  engine::Vec3 lightDirection{0.35f, -1.0f, 0.5f};
  engine::Color lightColor{0.7f, 0.7f, 0.66f};
  engine::Color ambientColor{0.4f, 0.42f, 0.48f};
  // Whether the light casts shadows; off on a weak device.
  bool shadows = true;

  // Clears a screen of this size to the camera's background and draws; without a camera the screen
  // is only cleared, to black.
  void Render(const engine::World& world, int width, int height);
  const Stats& stats() const { return stats_; }

 private:
  struct Instance {
    float model[16];
    float color[4];
    float stretch;
  };
  // A unit mesh on the GPU, read with the instances of its batch.
  struct Mesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
  };
  // The shapes of a view in the order they are drawn.
  enum Group {
    OPAQUE,
    DISTANT,     // opaque, under COARSE_PIXELS across
    UNDERNEATH,  // opaque, casting no shadow: the ground, what lies flat on it
    BLENDED,
    GROUP_COUNT
  };
  struct Batch {
    Mesh scene;
    Mesh coarse;  // for the shadow map and for what looks small
    unsigned instanceBuffer = 0;
    std::array<std::vector<Instance>, GROUP_COUNT> lit;
    std::array<std::vector<Instance>, GROUP_COUNT> shadowed;
    std::vector<Instance> casters;
  };
  // A big shape drawn lit with the others, and by the shadowed program before them inside these
  // rectangles of the view.
  struct SplitShape {
    size_t shape;
    Group group;
    Instance instance;
    std::vector<PixelRect> rects;
  };

  SceneRenderer() = default;
  // The shapes seen by one camera into the current viewport, this rectangle of the screen.
  void DrawView(const engine::Camera& camera, const PixelRect& viewport);
  // The shape's instance when its box meets the frustum and is at least smallest across on its
  // longest side.
  struct Placed {
    Instance instance;
    engine::Bounds box;  // in world space
    bool filled;         // the shape fills its box
  };
  static std::optional<Placed> Place(const engine::ShapeRenderer& shape, const Frustum& frustum,
                                     float smallest = 0);
  // pixelsPerUnit: the screen pixels a unit spans at one unit along the view; width and height: the
  // view's.
  void Gather(const engine::Mat4& viewProjection, float pixelsPerUnit, int width, int height);
  // Whether the shape, which shadows may reach, is big on screen and they fall on a small part of it:
  // then its pieces are kept in splits_.
  bool Split(const engine::ShapeRenderer& shape, const Placed& placed, Group group,
             const engine::Mat4& viewProjection, int width, int height);
  // The light's view and projection covering the shadowed slice of this camera's view.
  engine::Mat4 LightViewProjection(const engine::Camera& camera, float aspect) const;
  // The casters seen from the light into the shadow map.
  void DrawShadowMap(const engine::Mat4& lightViewProjection);
  static void Upload(Mesh& mesh, const MeshData& data, unsigned instanceBuffer);
  void Draw(const Mesh& mesh, unsigned instanceBuffer, const std::vector<Instance>& instances,
            int& drawCalls);
  // The shadowed pieces of the split shapes of the group, offset by the viewport's corner; the
  // shadowed program in use.
  void DrawPieces(Group group, const PixelRect& viewport);
  // The group's shapes, those that shadows may reach first.
  void DrawGroup(Group group, const PixelRect& viewport);

  // A program drawing the shapes and where its uniforms are.
  struct ShapeProgram {
    unsigned id = 0;
    int viewProjection = -1;
    int toLight = -1;
    int lightColor = -1;
    int ambientColor = -1;
    int lightViewProjection = -1;  // the shadowed program's only, from here on
    int normalOffset = -1;
    int shadowMap = -1;
  };
  // False with the reason in error.
  static bool Link(ShapeProgram& program, const char* prelude, std::string& error);
  void SetCulling(size_t shape) const;

  ShapeProgram lit_;
  ShapeProgram shadowed_;
  unsigned depthProgram_ = 0;
  unsigned shadowMap_ = 0;
  unsigned shadowFramebuffer_ = 0;
  int depthViewProjectionLocation_ = -1;
  bool shadowMapDrawn_ = false;
  engine::Mat4 lightViewProjection_ = engine::Mat4::Identity();
  std::array<Batch, ShapeGeometry::SHAPE_COUNT> batches_;
  ShadowReach reach_;
  std::vector<SplitShape> splits_;
  ScreenTiles tiles_;
  std::vector<engine::Bounds> spans_;
  Stats stats_;
  // The world's shapes, gathered once a frame.
  std::vector<engine::ShapeRenderer*> shapes_;
};

}  // namespace render
