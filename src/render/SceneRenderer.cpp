#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/World.h"
#include "render/Frustum.h"
#include "render/OpenGl.h"

namespace render {

using engine::Bounds;
using engine::Mat4;
using engine::ShapeRenderer;
using engine::Vec3;

namespace {

// Lighting is worked out per vertex: flat faces and small round shapes look the same as per pixel,
// and the software rasteriser spends its time on pixels.
constexpr const char* VERTEX_SHADER = R"(#version 330 core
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
out vec4 shade;
void main() {
  vec3 local = position + vec3(0.0, capSide * stretch, 0.0);
  mat3 linear = mat3(model);
  // The inverse transpose of rotation times scale, from the columns' lengths.
  vec3 squaredScale = max(vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]),
                               dot(linear[2], linear[2])), vec3(1e-12));
  vec3 worldNormal = normalize(linear * (normal / squaredScale));
  float diffuse = max(dot(worldNormal, toLight), 0.0);
  shade = vec4(color.rgb * (ambientColor + lightColor * diffuse), color.a);
  gl_Position = viewProjection * model * vec4(local, 1.0);
}
)";

constexpr const char* FRAGMENT_SHADER = R"(#version 330 core
in vec4 shade;
out vec4 fragColor;
void main() {
  fragColor = shade;
}
)";

GLuint CompileShader(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
  error = std::string("scene shader: ") + log;
  glDeleteShader(shader);
  return 0;
}

GLuint LinkProgram(std::string& error) {
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, VERTEX_SHADER, error);
  if (!vertex) return 0;
  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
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

// The world-space box around a unit-space box moved by an affine matrix.
Bounds Transformed(const Mat4& m, const Bounds& local) {
  Bounds world;
  world.center = m.MultiplyPoint3x4(local.center);
  const Vec3& e = local.extents;
  world.extents = Vec3(std::abs(m(0, 0)) * e.x + std::abs(m(0, 1)) * e.y + std::abs(m(0, 2)) * e.z,
                       std::abs(m(1, 0)) * e.x + std::abs(m(1, 1)) * e.y + std::abs(m(1, 2)) * e.z,
                       std::abs(m(2, 0)) * e.x + std::abs(m(2, 1)) * e.y + std::abs(m(2, 2)) * e.z);
  return world;
}

const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
  std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
  renderer->program_ = LinkProgram(error);
  if (!renderer->program_) return nullptr;
  const GLuint program = renderer->program_;
  renderer->viewProjectionLocation_ = glGetUniformLocation(program, "viewProjection");
  renderer->toLightLocation_ = glGetUniformLocation(program, "toLight");
  renderer->lightColorLocation_ = glGetUniformLocation(program, "lightColor");
  renderer->ambientColorLocation_ = glGetUniformLocation(program, "ambientColor");

  for (int shape = 0; shape < ShapeGeometry::SHAPE_COUNT; ++shape) {
    const MeshData mesh = ShapeGeometry::Build(static_cast<ShapeRenderer::Shape>(shape));
    Batch& batch = renderer->batches_[shape];
    batch.indexCount = static_cast<int>(mesh.indices.size());
    glGenVertexArrays(1, &batch.vertexArray);
    glBindVertexArray(batch.vertexArray);

    glGenBuffers(1, &batch.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    const GLsizei vertexSize = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vertexSize, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vertexSize, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, vertexSize, Offset(offsetof(MeshVertex, capSide)));

    glGenBuffers(1, &batch.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);

    glGenBuffers(1, &batch.instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    const GLsizei instanceSize = sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
      glEnableVertexAttribArray(3 + column);
      glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, instanceSize,
                            Offset(offsetof(Instance, model) + column * 4 * sizeof(float)));
      glVertexAttribDivisor(3 + column, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, instanceSize, Offset(offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, instanceSize, Offset(offsetof(Instance, stretch)));
    glVertexAttribDivisor(8, 1);
  }
  glBindVertexArray(0);
  return renderer;
}

SceneRenderer::~SceneRenderer() {
  for (Batch& batch : batches_) {
    glDeleteBuffers(1, &batch.instanceBuffer);
    glDeleteBuffers(1, &batch.indexBuffer);
    glDeleteBuffers(1, &batch.vertexBuffer);
    glDeleteVertexArrays(1, &batch.vertexArray);
  }
  glDeleteProgram(program_);
}

void SceneRenderer::Gather(const engine::World& world, const Mat4& viewProjection) {
  const Frustum frustum(viewProjection);
  for (Batch& batch : batches_) {
    batch.opaque.clear();
    batch.blended.clear();
  }
  for (const ShapeRenderer* shape : world.FindObjectsOfType<ShapeRenderer>()) {
    if (!shape->enabled() || shape->color.a <= 0) continue;
    const ShapeFit fit = ShapeGeometry::Fit(shape->shape, shape->size);
    const Mat4 model =
        shape->transform().localToWorldMatrix() * Mat4::Translate(shape->center) * Mat4::Scale(fit.scale);
    if (!frustum.Intersects(Transformed(model, ShapeGeometry::UnitBounds(shape->shape, fit.stretch)))) {
      ++stats_.culled;
      continue;
    }
    ++stats_.drawn;
    Instance instance;
    std::copy(model.data(), model.data() + 16, instance.model);
    const engine::Color& c = shape->color;
    instance.color[0] = c.r;
    instance.color[1] = c.g;
    instance.color[2] = c.b;
    instance.color[3] = c.a;
    instance.stretch = fit.stretch;
    Batch& batch = batches_[static_cast<size_t>(shape->shape)];
    (c.a < 1 ? batch.blended : batch.opaque).push_back(instance);
  }
}

void SceneRenderer::Draw(Batch& batch, std::vector<Instance>& instances) {
  if (instances.empty()) return;
  glBindVertexArray(batch.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
               instances.data(), GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  ++stats_.drawCalls;
}

void SceneRenderer::Render(const engine::World& world, int width, int height) {
  stats_ = {};
  const engine::Camera* main = engine::Camera::Main(world);
  const engine::Color sky = main ? main->backgroundColor : engine::Color::Black();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!main || width <= 0 || height <= 0) return;
  DrawView(world, *main, static_cast<float>(width) / static_cast<float>(height));

  // Cameras that draw into a part of the screen, over the main picture.
  for (const engine::Camera* camera : world.FindObjectsOfType<engine::Camera>()) {
    if (camera == main || !camera->enabled() || camera->FillsScreen()) continue;
    const int x = static_cast<int>(std::lround(camera->viewportPosition.x * static_cast<float>(width)));
    const int y = static_cast<int>(std::lround(camera->viewportPosition.y * static_cast<float>(height)));
    const int w = static_cast<int>(std::lround(camera->viewportSize.x * static_cast<float>(width)));
    const int h = static_cast<int>(std::lround(camera->viewportSize.y * static_cast<float>(height)));
    if (w <= 0 || h <= 0) continue;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const engine::Color& background = camera->backgroundColor;
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawView(world, *camera, static_cast<float>(w) / static_cast<float>(h));
    glDisable(GL_SCISSOR_TEST);
  }
  glViewport(0, 0, width, height);
}

void SceneRenderer::DrawView(const engine::World& world, const engine::Camera& camera, float aspect) {
  const Mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  Gather(world, viewProjection);

  glUseProgram(program_);
  glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, viewProjection.data());
  const Vec3 toLight = (-lightDirection).Normalized();
  glUniform3f(toLightLocation_, toLight.x, toLight.y, toLight.z);
  glUniform3f(lightColorLocation_, lightColor.r, lightColor.g, lightColor.b);
  glUniform3f(ambientColorLocation_, ambientColor.r, ambientColor.g, ambientColor.b);

  // World space is left-handed while clip space keeps its axes, so outward faces appear clockwise.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  const auto setCulling = [](size_t shape) {
    if (shape == static_cast<size_t>(ShapeRenderer::Shape::Quad)) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
  };
  for (size_t shape = 0; shape < batches_.size(); ++shape) {
    setCulling(shape);
    Draw(batches_[shape], batches_[shape].opaque);
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  for (size_t shape = 0; shape < batches_.size(); ++shape) {
    setCulling(shape);
    Draw(batches_[shape], batches_[shape].blended);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace render
