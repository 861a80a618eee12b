/*
 * Draws the world's shapes with OpenGL, sorted anew each frame. Render collects the shapes once,
 * draws the casters into a depth map seen from the light, then draws the main camera's view and
 * those of cameras that cover a part of the screen. For each view, Gather culls the shapes, puts
 * them into groups and chooses the lit or the shadowed program, and DrawGroup issues the draws.
 * The shadow map and reach_ have to be filled before Gather, which asks them what can be shadowed.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/World.h"
#include "engine/math/Mathf.h"
#include "render/Frustum.h"
#include "render/OpenGl.h"

namespace render {

using engine::Bounds;
using engine::Mat4;
using engine::ShapeRenderer;
using engine::Vec3;

namespace {

// Lighting is worked out per vertex: flat faces and small round shapes look the same as per pixel,
// and the software rasteriser spends its time on pixels. The same source makes two programs: the lit
// one hands each pixel its finished colour; the shadowed one (SHADOWED defined) hands it the ambient
// and the light's shares apart and where it lies in the shadow map, and looks the map up per pixel.
// The software rasteriser runs both sides of every branch, so each pixel does only what its program
// needs and no more: what cannot be shadowed is drawn by the lit program.
constexpr const char* VERTEX_SHADER = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in float capSide;
layout(location = 3) in mat4 model;
layout(location = 7) in vec4 color;
layout(location = 8) in float stretch;
uniform mat4 viewProjection;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform vec3 ambientColor;
#ifdef SHADOWED
uniform mat4 lightViewProjection;
uniform float normalOffset;
out vec4 ambientShade;  // and the alpha
out vec3 lightShade;
out vec3 lightSpace;
#else
out vec4 shade;
#endif
// Both programs put a shape on the same pixels at the same depths: a big shape drawn by both, in
// parts of the screen, meets itself without a seam.
invariant gl_Position;
void main() {
  vec3 local = position + vec3(0.0, capSide * stretch, 0.0);
  mat3 linear = mat3(model);
  // The inverse transpose of rotation times scale, from the columns' lengths.
  vec3 squaredScale = max(vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]),
                               dot(linear[2], linear[2])), vec3(1e-12));
  vec3 worldNormal = normalize(linear * (normal / squaredScale));
  float diffuse = max(dot(worldNormal, toLight), 0.0);
  vec4 world = model * vec4(local, 1.0);
#ifdef SHADOWED
  ambientShade = vec4(color.rgb * ambientColor, color.a);
  lightShade = color.rgb * lightColor * diffuse;
  // Looked up a little off the surface, so that a face does not shadow itself.
  vec4 fromLight = lightViewProjection * vec4(world.xyz + worldNormal * normalOffset, 1.0);
  lightSpace = fromLight.xyz * 0.5 + 0.5;
#else
  shade = vec4(color.rgb * (ambientColor + lightColor * diffuse), color.a);
#endif
  gl_Position = viewProjection * world;
}
)";

// Only the light's share is scaled by the lookup, so a fully shadowed pixel keeps its ambient
// colour.
constexpr const char* FRAGMENT_SHADER = R"(
#ifdef SHADOWED
in vec4 ambientShade;
in vec3 lightShade;
in vec3 lightSpace;
uniform sampler2DShadow shadowMap;
#else
in vec4 shade;
#endif
out vec4 fragColor;
void main() {
#ifdef SHADOWED
  // One filtered lookup compares the 2x2 texels around the point and blends the four answers;
  // beyond the map's far side everything is lit.
  float lit = lightSpace.z < 1.0 ? texture(shadowMap, lightSpace) : 1.0;
  fragColor = vec4(ambientShade.rgb + lightShade * lit, ambientShade.a);
#else
  fragColor = shade;
#endif
}
)";

// The casters from the light: depth only.
constexpr const char* DEPTH_VERTEX_SHADER = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in float capSide;
layout(location = 3) in mat4 model;
layout(location = 8) in float stretch;
uniform mat4 viewProjection;
void main() {
  gl_Position = viewProjection * model * vec4(position + vec3(0.0, capSide * stretch, 0.0), 1.0);
}
)";

// Empty, because the frame buffer it draws to has no colour; the depth is written without the
// shader's help.
constexpr const char* DEPTH_FRAGMENT_SHADER = R"(
void main() {}
)";

// The source after the version line and the prelude (defines).
GLuint CompileShader(GLenum kind, const char* prelude, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  // GLSL wants the version line before anything else, so the prelude can only come second.
  const char* parts[] = {"#version 330 core\n", prelude, source};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  // Zeroed, so that it reads as an empty string if the driver writes no log. Logs longer than the
  // buffer are cut.
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
  error = std::string("scene shader: ") + log;
  glDeleteShader(shader);
  return 0;
}

// Returns 0 with the reason in error when either shader fails to compile or the two do not link;
// whatever was made until then is deleted.
GLuint LinkProgram(const char* prelude, const char* vertexSource, const char* fragmentSource,
                   std::string& error) {
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, prelude, vertexSource, error);
  if (!vertex) return 0;
  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, prelude, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // A shader attached to a program is only marked here and goes away with the program, so both can
  // be deleted whether or not the link succeeded.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) return program;
  char log[1024] = {};
  glGetProgramInfoLog(program, sizeof(log), nullptr, log);
  error = std::string("scene shader: ") + log;
  glDeleteProgram(program);
  return 0;
}

const void* Offset(size_t bytes) {
  // While a buffer is bound, GL reads the pointer argument of these calls as a byte offset into
  // that buffer.
  return reinterpret_cast<const void*>(bytes);
}

// A depth texture compared with a reference on lookup, filtered; outside it everything is lit.
GLuint CreateShadowMap(int size) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  // A lookup beside the map compares with depth 1, the farthest, which GL_LEQUAL passes for any
  // reference up to 1: such points come out lit.
  const float farthest[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace

bool SceneRenderer::Link(ShapeProgram& program, const char* prelude, std::string& error) {
  program.id = LinkProgram(prelude, VERTEX_SHADER, FRAGMENT_SHADER, error);
  if (!program.id) return false;
  // A uniform that the program does not have gets location -1. That is the case for the last three
  // in the lit program, and DrawView sets those for the shadowed one only.
  program.viewProjection = glGetUniformLocation(program.id, "viewProjection");
  program.toLight = glGetUniformLocation(program.id, "toLight");
  program.lightColor = glGetUniformLocation(program.id, "lightColor");
  program.ambientColor = glGetUniformLocation(program.id, "ambientColor");
  program.lightViewProjection = glGetUniformLocation(program.id, "lightViewProjection");
  program.normalOffset = glGetUniformLocation(program.id, "normalOffset");
  program.shadowMap = glGetUniformLocation(program.id, "shadowMap");
  return true;
}

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
  std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
  if (!Link(renderer->lit_, "", error) || !Link(renderer->shadowed_, "#define SHADOWED\n", error))
    return nullptr;
  renderer->depthProgram_ = LinkProgram("", DEPTH_VERTEX_SHADER, DEPTH_FRAGMENT_SHADER, error);
  if (!renderer->depthProgram_) return nullptr;
  renderer->depthViewProjectionLocation_ = glGetUniformLocation(renderer->depthProgram_, "viewProjection");

  renderer->shadowMap_ = CreateShadowMap(SHADOW_MAP_SIZE);
  glGenFramebuffers(1, &renderer->shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, renderer->shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, renderer->shadowMap_, 0);
  // In OpenGL 3.3 a frame buffer with only a depth texture is incomplete while its draw or read
  // buffer names a missing colour attachment.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // The window's frame buffer is bound again before the status is judged, so a failure does not
  // leave the shadow one bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "scene shadow map: the frame buffer is incomplete (" + std::to_string(status) + ")";
    return nullptr;
  }

  for (int shape = 0; shape < ShapeGeometry::SHAPE_COUNT; ++shape) {
    const auto kind = static_cast<ShapeRenderer::Shape>(shape);
    Batch& batch = renderer->batches_[shape];
    // Both meshes of a shape read their instances from this one buffer. It must exist before
    // Upload, which ties it into their vertex arrays.
    glGenBuffers(1, &batch.instanceBuffer);
    Upload(batch.scene, ShapeGeometry::Build(kind), batch.instanceBuffer);
    Upload(batch.coarse, ShapeGeometry::Build(kind, ShapeGeometry::COARSE_DETAIL), batch.instanceBuffer);
  }
  glBindVertexArray(0);
  return renderer;
}

// Builds a vertex array that holds everything a draw of this mesh needs: it remembers the index
// buffer and, for each attribute, the buffer bound when its pointer was set. Draw and DrawPieces
// can therefore just bind the vertex array.
void SceneRenderer::Upload(Mesh& mesh, const MeshData& data, unsigned instanceBuffer) {
  mesh.indexCount = static_cast<int>(data.indices.size());
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);

  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  const GLsizei vertexSize = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vertexSize, Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vertexSize, Offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, vertexSize, Offset(offsetof(MeshVertex, capSide)));

  glGenBuffers(1, &mesh.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);

  // The attributes set from here on read the instance buffer, not the vertices. It has no contents
  // yet; they are uploaded right before each draw.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei instanceSize = sizeof(Instance);
  // A mat4 attribute takes four locations, one per column, here 3 to 6. Column 2 is location 5 and
  // starts 32 bytes into the model.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(3 + column);
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, instanceSize,
                          Offset(offsetof(Instance, model) + column * 4 * sizeof(float)));
    // Moves on once per instance instead of once per vertex.
    glVertexAttribDivisor(3 + column, 1);
  }
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, instanceSize, Offset(offsetof(Instance, color)));
  glVertexAttribDivisor(7, 1);
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, instanceSize, Offset(offsetof(Instance, stretch)));
  glVertexAttribDivisor(8, 1);
  // The vertex array is unbound while the index buffer is still bound to it; unbinding the index
  // buffer first would remove it from the array.
  glBindVertexArray(0);
}

// The deletes need the context that holds these objects to be current.
SceneRenderer::~SceneRenderer() {
  for (Batch& batch : batches_) {
    for (const Mesh* mesh : {&batch.scene, &batch.coarse}) {
      glDeleteBuffers(1, &mesh->indexBuffer);
      glDeleteBuffers(1, &mesh->vertexBuffer);
      glDeleteVertexArrays(1, &mesh->vertexArray);
    }
    glDeleteBuffers(1, &batch.instanceBuffer);
  }
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteTextures(1, &shadowMap_);
  glDeleteProgram(depthProgram_);
  glDeleteProgram(shadowed_.id);
  glDeleteProgram(lit_.id);
}

namespace {

bool Visible(const ShapeRenderer& shape) {
  // A disabled or fully transparent shape is left out before the statistics, so it counts neither
  // as drawn nor as culled.
  return shape.enabled() && shape.color.a > 0;
}

// Spans of shadow longer than this many units are marked on the screen in pieces of this length,
// at most MAX_SPAN_PIECES.
constexpr float SPAN_PIECE = 4;
constexpr int MAX_SPAN_PIECES = 32;

// Whether the matrix turns each axis onto a world axis: a box it places fills its world box.
bool AlongAxes(const Mat4& m) {
  // Each column is where one local axis goes. It lies along a world axis when one entry makes up
  // nearly the whole sum: a quarter turn passes, while (0.6, 0, 0.8) leaves 0.6 beside its largest
  // entry and fails. The limit is relative, so scale does not matter.
  for (int column = 0; column < 3; ++column) {
    float sum = 0;
    float largest = 0;
    for (int row = 0; row < 3; ++row) {
      sum += std::abs(m(row, column));
      largest = std::max(largest, std::abs(m(row, column)));
    }
    if (sum - largest > 1e-4f * largest) return false;
  }
  return true;
}

}  // namespace

// Works out where a shape lies and what its instance data is, or gives nullopt when its box is
// outside the frustum or its widest side is under smallest, in world units. Both the views and the
// shadow pass go through here, so a shape has the same matrix and stretch in each.
std::optional<SceneRenderer::Placed> SceneRenderer::Place(const ShapeRenderer& shape, const Frustum& frustum,
                                                          float smallest) {
  const ShapeFit fit = ShapeGeometry::Fit(shape.shape, shape.size);
  // Read from the right: the unit mesh is scaled to the shape's size, moved to the shape's centre
  // in the object's space, then placed by the object.
  const Mat4 model =
      shape.transform().localToWorldMatrix() * Mat4::Translate(shape.center) * Mat4::Scale(fit.scale);
  // The stretch has to be part of the box, since the vertex shader moves the caps by it before the
  // model matrix applies.
  const Bounds box = model.MultiplyBounds3x4(ShapeGeometry::UnitBounds(shape.shape, fit.stretch));
  const Vec3& e = box.extents;
  if (2 * std::max({e.x, e.y, e.z}) < smallest || !frustum.Intersects(box)) return std::nullopt;
  Instance instance;
  std::copy(model.data(), model.data() + 16, instance.model);
  const engine::Color& c = shape.color;
  instance.color[0] = c.r;
  instance.color[1] = c.g;
  instance.color[2] = c.b;
  instance.color[3] = c.a;
  instance.stretch = fit.stretch;
  // filled is true for a box that lies along the world axes, where the world box is the shape
  // itself and not just a cover around it.
  return Placed{instance, box, shape.shape == ShapeRenderer::Shape::Box && AlongAxes(model)};
}

// Sorts the visible shapes of one view into the batches' lists and into splits_, replacing those
// of the view before. Its lists are valid for this view alone, so DrawView calls it before drawing
// anything. pixelsPerUnit is the height in pixels of one unit at distance 1.
void SceneRenderer::Gather(const Mat4& viewProjection, float pixelsPerUnit, int width, int height) {
  const Frustum frustum(viewProjection);
  for (Batch& batch : batches_) {
    // clear() leaves the vectors' memory in place, so later views and frames seldom allocate.
    for (std::vector<Instance>& instances : batch.lit) instances.clear();
    for (std::vector<Instance>& instances : batch.shadowed) instances.clear();
  }
  splits_.clear();
  for (const ShapeRenderer* shape : shapes_) {
    if (!Visible(*shape)) continue;
    const std::optional<Placed> placed = Place(*shape, frustum);
    if (!placed) {
      ++stats_.culled;
      continue;
    }
    ++stats_.drawn;
    Group group = BLENDED;
    if (shape->color.a >= 1) {
      // The distance along the view (1 for an orthographic camera) and the box's widest side.
      const Vec3& c = placed->box.center;
      const float w = viewProjection(3, 0) * c.x + viewProjection(3, 1) * c.y + viewProjection(3, 2) * c.z +
                      viewProjection(3, 3);
      const Vec3& e = placed->box.extents;
      // The size on the screen is across / w, and the test multiplies by w instead of dividing. A
      // shape 2 units wide at 500 pixels per unit gives 1000, which at w = 50 is 20 pixels. A
      // centre at or behind the eye has w <= 0 and never counts as distant.
      const float across = 2 * std::max({e.x, e.y, e.z}) * pixelsPerUnit;
      if (w > 0 && across < COARSE_PIXELS * w) {
        group = DISTANT;
      } else {
        group = shape->castShadow ? OPAQUE : UNDERNEATH;
      }
    }
    bool shadowed =
        shadowMapDrawn_ && shape->receiveShadow && reach_.MayShadow(*shape, placed->box, placed->filled);
    // A split shape goes whole into the lit list, while its pieces in shadow wait in splits_.
    // Blended shapes are kept out of this, because drawing the same pixels twice would blend them
    // twice.
    if (shadowed && group != BLENDED && Split(*shape, *placed, group, viewProjection, width, height)) {
      shadowed = false;
      ++stats_.split;
    }
    if (shadowed) ++stats_.shadowed;
    Batch& batch = batches_[static_cast<size_t>(shape->shape)];
    (shadowed ? batch.shadowed : batch.lit)[group].push_back(placed->instance);
  }
  // Opaque shapes nearest first, so that the rasteriser rejects most hidden pixels before shading
  // them. The distance from the near plane is clip z + w, for either projection.
  float along[4];
  for (int column = 0; column < 4; ++column)
    along[column] = viewProjection(2, column) + viewProjection(3, column);
  // Taken at the instance's translation, elements 12 to 14 of its column-major matrix, which is
  // the shape's centre.
  const auto distance = [&](const Instance& instance) {
    return along[0] * instance.model[12] + along[1] * instance.model[13] + along[2] * instance.model[14] +
           along[3];
  };
  const auto nearer = [&](const Instance& a, const Instance& b) { return distance(a) < distance(b); };
  // The order holds within a list, as each list becomes one instanced draw; it says nothing about
  // shapes of different kinds.
  for (Batch& batch : batches_) {
    for (const Group group : {OPAQUE, DISTANT, UNDERNEATH}) {
      std::sort(batch.lit[group].begin(), batch.lit[group].end(), nearer);
      std::sort(batch.shadowed[group].begin(), batch.shadowed[group].end(), nearer);
    }
  }
}

namespace {

// The pixels of a view of this size that the box may cover, of its part in front of the near plane.
PixelRect OnScreen(const Mat4& viewProjection, const Bounds& box, int width, int height) {
  const Vec3 low = box.Min();
  const Vec3 high = box.Max();
  std::array<engine::Vec4, 8> corners;
  for (size_t corner = 0; corner < corners.size(); ++corner) {
    // Each bit of the index picks the high side of one axis: corner 5 is high x, low y, high z.
    corners[corner] = viewProjection * engine::Vec4(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                                    corner & 4 ? high.z : low.z, 1);
  }
  // The limits start inside out, so that a box with no point in front of the near plane leaves
  // them that way and gives an empty rectangle below.
  float left = 1, right = -1, bottom = 1, top = -1;
  const auto add = [&](const engine::Vec4& clip) {
    left = std::min(left, clip.x / clip.w);
    right = std::max(right, clip.x / clip.w);
    bottom = std::min(bottom, clip.y / clip.w);
    top = std::max(top, clip.y / clip.w);
  };
  // In front of the near plane while z >= -w; an edge through it adds the point where it crosses.
  const auto front = [](const engine::Vec4& clip) { return clip.z + clip.w; };
  for (size_t corner = 0; corner < corners.size(); ++corner) {
    const engine::Vec4& a = corners[corner];
    if (front(a) >= 0) add(a);
    // Corners joined by an edge differ in one bit. Starting only from the corner where that bit is
    // clear visits each of the 12 edges once.
    for (const size_t axis : {1, 2, 4}) {
      if (corner & axis) continue;
      const engine::Vec4& b = corners[corner | axis];
      if ((front(a) >= 0) == (front(b) >= 0)) continue;
      // The share of the way from a to b where z + w is 0: with 3 at a and -1 at b it is 0.75.
      // Corners behind the plane are replaced by such points, since dividing by a w near or below
      // zero would throw them to a wrong place.
      const float t = front(a) / (front(a) - front(b));
      add(engine::Vec4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                       a.w + (b.w - a.w) * t));
    }
  }
  if (left > right || bottom > top) return {};
  const auto pixel = [](float at, int size) {
    // Clip -1 to 1 becomes 0 to size: in a view 800 wide, 0 lands on pixel 400. What lies off the
    // screen is clamped to its edge.
    return std::clamp(static_cast<int>(std::floor((at * 0.5f + 0.5f) * static_cast<float>(size))), 0, size);
  };
  const int x = pixel(left, width);
  const int y = pixel(bottom, height);
  // One pixel more on the high sides for the rounding.
  return {x, y, std::min(pixel(right, width) + 1, width) - x, std::min(pixel(top, height) + 1, height) - y};
}

// The part of a rectangle inside another.
PixelRect Inside(const PixelRect& a, const PixelRect& b) {
  // When the two do not overlap, the width or the height comes out zero or negative.
  const int x = std::max(a.x, b.x);
  const int y = std::max(a.y, b.y);
  return {x, y, std::min(a.x + a.width, b.x + b.width) - x, std::min(a.y + a.height, b.y + b.height) - y};
}

}  // namespace

// Tries to draw a big shape with the costly shadowed program only where shadow may fall. The spans
// of possible shadow on it are projected and marked in screen tiles, and the marked tiles become
// rectangles for DrawPieces. On true the caller draws the whole shape lit as well; on false
// nothing has been added to splits_ and the shape is drawn shadowed in full.
bool SceneRenderer::Split(const ShapeRenderer& shape, const Placed& placed, Group group,
                          const Mat4& viewProjection, int width, int height) {
  const PixelRect whole = OnScreen(viewProjection, placed.box, width, height);
  const int wholePixels = whole.width * whole.height;
  // For a small shape the extra draws would cost more than the cheaper pixels save.
  if (wholePixels < SPLIT_PIXELS) return false;
  spans_.clear();
  reach_.Spans(shape, placed.box, placed.filled, spans_);
  tiles_.Clear(width, height);
  for (const Bounds& span : spans_) {
    // A long span (the shadow of a wall along the view) is marked in pieces, each a thinner strip
    // on the screen.
    const Vec3& e = span.extents;
    // The longest axis of the span; on a tie x goes before y and y before z.
    const Vec3 axis = e.x >= e.y && e.x >= e.z ? Vec3::Right() : e.y >= e.z ? Vec3::Up() : Vec3::Forward();
    const float length = 2 * Vec3::Dot(e, axis);
    // A span of 10 units gives 3 pieces. One of 200 would need 50, so it is cut into 32 longer
    // pieces instead.
    const int pieces = std::clamp(static_cast<int>(std::ceil(length / SPAN_PIECE)), 1, MAX_SPAN_PIECES);
    for (int piece = 0; piece < pieces; ++piece) {
      Bounds part = span;
      // Shrinks the half length to its share and moves the centre along. With length 10 and 3
      // pieces, the half length goes from 5 to 1.67 and the centres lie at -3.33, 0 and 3.33 from
      // the span's.
      part.extents -= axis * (Vec3::Dot(e, axis) * (1 - 1.0f / static_cast<float>(pieces)));
      part.center +=
          axis * (length * ((static_cast<float>(piece) + 0.5f) / static_cast<float>(pieces) - 0.5f));
      tiles_.Mark(Inside(OnScreen(viewProjection, part, width, height), whole));
    }
  }
  // With more than three quarters of the rectangle marked, splitting is given up: of 1000 pixels,
  // 750 marked still split and 751 do not.
  if (4 * tiles_.MarkedPixels() > 3 * wholePixels) return false;
  SplitShape& split = splits_.emplace_back();
  split.shape = static_cast<size_t>(shape.shape);
  split.group = group;
  split.instance = placed.instance;
  tiles_.Rectangles(split.rects);
  return true;
}

// Fits the map around a sphere that encloses the near part of the camera's view. A sphere keeps
// its size when the camera turns, so the texels keep theirs, which a box fitted tightly to the
// view would not allow.
Mat4 SceneRenderer::LightViewProjection(const engine::Camera& camera, float aspect) const {
  // The corners of the shadowed slice of the camera's view.
  const engine::Transform& eye = camera.transform();
  const float nearest = camera.nearClipPlane;
  const float farthest = std::min(camera.farClipPlane, nearest + SHADOW_DISTANCE);
  std::array<Vec3, 8> corners;
  size_t count = 0;
  for (const float distance : {nearest, farthest}) {
    // For a perspective camera the slice widens with distance: a field of view of 60 degrees at
    // distance 10 gives a half height of about 5.77.
    const float halfHeight = camera.orthographic
                                 ? camera.orthographicSize
                                 : distance * std::tan(camera.fieldOfView * engine::Mathf::DEG2RAD * 0.5f);
    const float halfWidth = halfHeight * aspect;
    for (const float x : {-halfWidth, halfWidth}) {
      for (const float y : {-halfHeight, halfHeight}) {
        corners[count++] = eye.position() + eye.forward() * distance + eye.right() * x + eye.up() * y;
      }
    }
  }
  Vec3 center = Vec3::Zero();
  for (const Vec3& corner : corners) center += corner / static_cast<float>(corners.size());
  float radius = 0;
  for (const Vec3& corner : corners) radius = std::max(radius, Vec3::Distance(corner, center));
  // Rounding up to a whole unit absorbs small float differences between frames that would
  // otherwise change the size of a texel.
  radius = std::ceil(radius);

  const Vec3 along = lightDirection.Normalized();
  // The up direction must not run along the light's, so a nearly vertical light uses the forward
  // axis.
  const Vec3 up = std::abs(along.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
  const Mat4 lightView = Mat4::Rotate(engine::Quat::LookRotation(along, up)).Inverse();
  Vec3 middle = lightView.MultiplyPoint3x4(center);
  const float texel = 2 * radius / static_cast<float>(SHADOW_MAP_SIZE);
  // The middle moves in whole texels only, otherwise shadow edges would shimmer as the camera
  // moves. With a texel of 0.05, a middle at 1.23 becomes 1.20.
  middle.x = std::floor(middle.x / texel) * texel;
  middle.y = std::floor(middle.y / texel) * texel;
  // The near side is drawn back toward the light by SHADOW_CASTER_REACH, so that shapes outside
  // the camera's view can still throw their shadow into it.
  return Mat4::Ortho(middle.x - radius, middle.x + radius, middle.y - radius, middle.y + radius,
                     middle.z - radius - SHADOW_CASTER_REACH, middle.z + radius) *
         lightView;
}

// Draws the casters' depths from the light and records the same casters in reach_, which later
// answers which shapes they may shadow. The two must agree: a caster drawn here but missing from
// reach_ would leave its receivers in the lit program, without its shadow.
void SceneRenderer::DrawShadowMap(const Mat4& lightViewProjection) {
  const Frustum frustum(lightViewProjection);
  // A caster under a texel across fills the centre of one texel at most, often none: its shadow is
  // not worth its triangles.
  const float texel = 2.0f / std::max(lightViewProjection(0, 0), 1e-6f) / static_cast<float>(SHADOW_MAP_SIZE);
  for (Batch& batch : batches_) batch.casters.clear();
  // The lookups reach a texel and a half off the surface, and the texels around that.
  reach_.Reset(lightViewProjection, lightDirection, 3 * texel);
  for (const ShapeRenderer* shape : shapes_) {
    // Only fully opaque shapes cast: at an alpha of 0.99 a shape has no shadow.
    if (!shape->castShadow || shape->color.a < 1 || !Visible(*shape)) continue;
    const std::optional<Placed> placed = Place(*shape, frustum, texel);
    if (!placed) continue;
    ++stats_.shadowCasters;
    batches_[static_cast<size_t>(shape->shape)].casters.push_back(placed->instance);
    reach_.AddCaster(*shape, placed->box);
  }
  // Has to follow the last AddCaster and come before Gather's questions to reach_.
  reach_.Index();

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
  // glClear leaves the depth alone while the depth mask is off, so the mask is set first.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(depthViewProjectionLocation_, 1, GL_FALSE, lightViewProjection.data());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light, more on steep faces, so that rounding does not
  // make a surface shadow itself.
  glPolygonOffset(2, 4);
  // Solid shapes leave only their faces turned away from the light in the map: half the pixels,
  // and a lit face never meets its own depth. Quads have one face for both sides.
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  for (size_t shape = 0; shape < batches_.size(); ++shape) {
    SetCulling(shape);
    Batch& batch = batches_[shape];
    Draw(batch.coarse, batch.instanceBuffer, batch.casters, stats_.shadowDrawCalls);
  }
  // The state goes back to what the other passes expect; the front face is not restored, as
  // DrawView sets its own.
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::Draw(const Mesh& mesh, unsigned instanceBuffer, const std::vector<Instance>& instances,
                         int& drawCalls) {
  if (instances.empty()) return;
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Replaces the buffer's whole contents for this one draw. The buffer is shared by the batch's
  // lists, so the upload must come right before its draw; GL runs commands in order, and earlier
  // draws still see their own data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
               instances.data(), GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  ++drawCalls;
}

// Draws a whole frame into the window's back buffer. The shadow map is fitted to the main camera
// and used again by the other cameras, so what they show beyond its sides is simply lit.
void SceneRenderer::Render(const engine::World& world, int width, int height) {
  stats_ = {};
  // One walk over the world a frame for the shapes of every pass and view.
  shapes_ = world.FindObjectsOfType<ShapeRenderer>();
  const engine::Camera* main = engine::Camera::Main(world);
  const engine::Color sky = main ? main->backgroundColor : engine::Color::Black();
  // Settled once for the frame: Gather, DrawGroup and DrawView read it to leave out everything
  // that needs the map. The size test also keeps the division by height below from meeting zero.
  shadowMapDrawn_ = shadows && main && width > 0 && height > 0;
  if (shadowMapDrawn_) {
    lightViewProjection_ = LightViewProjection(*main, static_cast<float>(width) / static_cast<float>(height));
    DrawShadowMap(lightViewProjection_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // The scissor also limits glClear, so one left on would keep part of the old picture.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Checked after the clear, so without a main camera the window turns black instead of keeping an
  // old frame.
  if (!main || width <= 0 || height <= 0) return;
  DrawView(*main, {0, 0, width, height});

  // Cameras that draw into a part of the screen, over the main picture.
  for (const engine::Camera* camera : world.FindObjectsOfType<engine::Camera>()) {
    // The main camera has been drawn already, and another one that fills the screen would cover
    // its picture.
    if (camera == main || !camera->enabled() || camera->FillsScreen()) continue;
    // Viewports are fractions of the screen: 0.75 of a width of 1280 starts at pixel 960.
    const int x = static_cast<int>(std::lround(camera->viewportPosition.x * static_cast<float>(width)));
    const int y = static_cast<int>(std::lround(camera->viewportPosition.y * static_cast<float>(height)));
    const int w = static_cast<int>(std::lround(camera->viewportSize.x * static_cast<float>(width)));
    const int h = static_cast<int>(std::lround(camera->viewportSize.y * static_cast<float>(height)));
    if (w <= 0 || h <= 0) continue;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // glClear does not heed the viewport but does heed the scissor, which keeps the clear inside
    // this camera's part. The depth is cleared with it, or the main picture's depths would hide
    // the new view.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const engine::Color& background = camera->backgroundColor;
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawView(*camera, {x, y, w, h});
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
}

void SceneRenderer::SetCulling(size_t shape) const {
  // A quad is a single face seen from both sides, so culling would make it vanish from one of
  // them.
  if (shape == static_cast<size_t>(ShapeRenderer::Shape::Quad)) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
}

// Draws each split shape of the group once per rectangle, with the whole mesh each time and the
// scissor cutting out the piece. Expects the shadowed program to be in use already.
void SceneRenderer::DrawPieces(Group group, const PixelRect& viewport) {
  for (const SplitShape& split : splits_) {
    if (split.group != group || split.rects.empty()) continue;
    SetCulling(split.shape);
    const Batch& batch = batches_[split.shape];
    glBindVertexArray(batch.scene.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Instance), &split.instance, GL_STREAM_DRAW);
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& rect : split.rects) {
      // The rectangles count from the view's corner while the scissor counts from the window's:
      // with the view at x = 960, a rectangle at 16 is cut at 976.
      glScissor(viewport.x + rect.x, viewport.y + rect.y, rect.width, rect.height);
      glDrawElementsInstanced(GL_TRIANGLES, batch.scene.indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
      ++stats_.drawCalls;
    }
    // The scissor test stays on, so it is set back to the whole view; otherwise the draws that
    // follow would be cropped to the last piece.
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  }
}

void SceneRenderer::DrawGroup(Group group, const PixelRect& viewport) {
  // The shadowed pieces of split shapes first: their lit draw then fails the depth test there.
  for (const bool shadowed : {true, false}) {
    // Without a shadow map no shape is put on the shadowed lists for this view, and DrawView has
    // not set up that program.
    if (shadowed && !shadowMapDrawn_) continue;
    glUseProgram(shadowed ? shadowed_.id : lit_.id);
    if (shadowed) DrawPieces(group, viewport);
    for (size_t shape = 0; shape < batches_.size(); ++shape) {
      SetCulling(shape);
      Batch& batch = batches_[shape];
      const std::vector<Instance>& instances = (shadowed ? batch.shadowed : batch.lit)[group];
      // Distant shapes cover few pixels, so they use the mesh with less detail.
      Draw(group == DISTANT ? batch.coarse : batch.scene, batch.instanceBuffer, instances, stats_.drawCalls);
    }
  }
}

// Draws one camera's picture into its viewport, which Render has set and cleared. Opaque groups go
// first and write depth, then the blended shapes are tested against them; at the end the state is
// put back for the next clear and the widgets.
void SceneRenderer::DrawView(const engine::Camera& camera, const PixelRect& viewport) {
  const Mat4 projection =
      camera.ProjectionMatrix(static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
  const Mat4 viewProjection = projection * camera.ViewMatrix();
  // projection(1, 1) times half the height is the number of pixels a unit covers at distance 1:
  // for 60 degrees and 1000 pixels, 1.732 * 500 = 866.
  Gather(viewProjection, projection(1, 1) * static_cast<float>(viewport.height) / 2, viewport.width,
         viewport.height);

  const Vec3 toLight = (-lightDirection).Normalized();
  // The shadowed program comes last on purpose: glUniform sets values in the program in use, and
  // the shadow uniforms below rely on it still being that one.
  for (const ShapeProgram* program : {&lit_, &shadowed_}) {
    if (program == &shadowed_ && !shadowMapDrawn_) continue;
    glUseProgram(program->id);
    glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, viewProjection.data());
    glUniform3f(program->toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(program->lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(program->ambientColor, ambientColor.r, ambientColor.g, ambientColor.b);
  }
  if (shadowMapDrawn_) {
    glUniformMatrix4fv(shadowed_.lightViewProjection, 1, GL_FALSE, lightViewProjection_.data());
    // A texel and a half of the map, in world units: the map spans 2 / m(0, 0) units.
    const float texel = 1.0f / static_cast<float>(SHADOW_MAP_SIZE);
    // With a map reaching 40 units to each side, m(0, 0) is 1/40 and the map spans 80 units, which
    // are then shared out over its texels. The lower limit keeps the division away from zero.
    glUniform1f(shadowed_.normalOffset, 1.5f * 2.0f / std::max(lightViewProjection_(0, 0), 1e-6f) * texel);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glUniform1i(shadowed_.shadowMap, 0);
  }

  // World space is left-handed while clip space keeps its axes, so outward faces appear clockwise.
  glEnable(GL_DEPTH_TEST);
  // An equal depth fails under GL_LESS, which lets the lit draw of a split shape leave its
  // shadowed pieces standing.
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  DrawGroup(OPAQUE, viewport);
  DrawGroup(DISTANT, viewport);
  // Behind what was drawn, most of their pixels fail the depth test before any shading.
  DrawGroup(UNDERNEATH, viewport);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended shapes are hidden by opaque ones but write no depth, so one of them does not cut out
  // another drawn after it.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls blended shapes slightly toward the eye, so that one lying flat on an opaque face passes
  // the depth test instead of flickering with it.
  glPolygonOffset(-1, -1);
  DrawGroup(BLENDED, viewport);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Must be on again before the next clear of the depth buffer, which it would otherwise block.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace render
