#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/Camera.h"
#include "engine/ShapeRenderer.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::Quat;
using engine::ShapeRenderer;
using engine::Vec2;
using engine::Vec3;
using Shape = ShapeRenderer::Shape;

const Color SKY(0.2f, 0.5f, 0.8f);

void ExpectColor(const Color& seen, const Color& wanted, const char* where) {
  const float tolerance = 2.0f / 255;
  EXPECT_NEAR(seen.r, wanted.r, tolerance) << where;
  EXPECT_NEAR(seen.g, wanted.g, tolerance) << where;
  EXPECT_NEAR(seen.b, wanted.b, tolerance) << where;
}

class SceneTest : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    camera = &world.CreateObject("Camera").AddComponent<Camera>();
    camera->backgroundColor = SKY;
    // The light comes from behind the camera: faces turned to it are lit, faces turned away are not.
    driver->scene().lightDirection = Vec3::Forward();
    driver->scene().lightColor = Color(0.7f, 0.7f, 0.7f);
    driver->scene().ambientColor = Color(0.3f, 0.3f, 0.3f);
  }

  ShapeRenderer& AddShape(Shape shape, const Vec3& position, const Vec3& size, const Color& color) {
    ShapeRenderer& renderer = world.CreateObject("Shape").AddComponent<ShapeRenderer>();
    renderer.shape = shape;
    renderer.size = size;
    renderer.color = color;
    renderer.transform().SetPosition(position);
    return renderer;
  }

  Color PixelAt(const render::Screenshot& shot, const Vec3& point) const {
    const auto pixel = camera->WorldToScreenPoint(point, Vec2(WIDTH, HEIGHT));
    if (!pixel) return Color::Clear();
    return shot.PixelAt(static_cast<int>(pixel->x), static_cast<int>(pixel->y));
  }

  Camera* camera = nullptr;
};

TEST_F(SceneTest, SkyBoxAndPanelShowWhereTheyAre) {
  camera->transform().SetPosition(Vec3(0, 1, -5));
  ShapeRenderer& box = AddShape(Shape::Box, Vec3(0.8f, 1.2f, 0), Vec3(1, 1, 1), Color::Red());
  box.transform().SetRotation(Quat::Euler(0, 30, 0));
  engine::Widget& corner = world.CreateObject("Corner").AddComponent<engine::Widget>();
  corner.Place({1, 1}, {1, 1}, {-40, -40}, {400, 200});
  corner.gameObject().AddComponent<engine::Panel>().color = Color::Green();

  const render::Screenshot shot = Frame();
  ASSERT_EQ(shot.width(), WIDTH);

  ExpectColor(shot.PixelAt(5, 5), SKY, "bottom-left corner");
  // The face turned towards the camera and the light.
  const Color boxColor = PixelAt(shot, Vec3(0.8f, 1.2f, 0));
  EXPECT_GT(boxColor.r, 0.8f);
  EXPECT_LT(boxColor.g, 0.05f);
  EXPECT_LT(boxColor.b, 0.05f);
  const engine::Rect rect = world.Get<engine::Ui>().ScreenRect(corner, Vec2(WIDTH, HEIGHT));
  ASSERT_GT(rect.width(), 10);
  const Vec2 middle = rect.center();
  ExpectColor(shot.PixelAt(static_cast<int>(middle.x), static_cast<int>(middle.y)), Color::Green(), "panel");
  ExpectColor(shot.PixelAt(static_cast<int>(rect.min.x) - 3, static_cast<int>(middle.y)), SKY,
              "left of panel");
  EXPECT_EQ(driver->scene().stats().drawn, 1);
}

struct ShapeCase {
  Shape shape;
  Vec3 size;
  Vec3 covered;    // relative to the shape's centre
  Vec3 uncovered;  // the sky shows here
};

TEST_F(SceneTest, EveryShapeCoversItsSizeAndNoMore) {
  const Vec3 centre(0, 0, 4);
  const std::vector<ShapeCase> cases = {
      {Shape::Box, {1, 1, 1}, {0.45f, 0.45f, -0.5f}, {0.6f, 0, -0.5f}},
      {Shape::Sphere, {1, 1, 1}, {0, 0.45f, 0}, {0.4f, 0.4f, 0}},
      // Round ends half a unit across, two units tall overall.
      {Shape::Capsule, {0.5f, 2, 0.5f}, {0, 0.9f, 0}, {0.35f, 0, 0}},
      {Shape::Cylinder, {1, 1, 1}, {0.45f, 0.45f, -0.1f}, {0, 0.7f, 0}},
      // Seen from the low end, the slope hides the inside of the wedge.
      {Shape::Ramp, {1, 1, 1}, {0, 0, 0.3f}, {0.6f, 0, 0}},
      {Shape::Quad, {2, 1, 2}, {0.9f, 0, 0.9f}, {1.2f, 0, 0}},
  };
  camera->transform().SetPosition(Vec3(0, 0, 0));
  ShapeRenderer& shape = AddShape(Shape::Box, centre, Vec3::One(), Color::Blue());
  for (const ShapeCase& c : cases) {
    shape.shape = c.shape;
    shape.size = c.size;
    // The quad faces +y: tip it up towards the camera.
    shape.transform().SetRotation(c.shape == Shape::Quad ? Quat::Euler(-90, 0, 0) : Quat::Identity());
    const Vec3 covered = shape.transform().TransformPoint(c.covered);
    const render::Screenshot shot = Frame();
    const Color inside = PixelAt(shot, covered);
    EXPECT_GT(inside.b, 0.5f) << static_cast<int>(c.shape);
    EXPECT_LT(inside.r, 0.05f) << static_cast<int>(c.shape);
    ExpectColor(PixelAt(shot, centre + c.uncovered), SKY, "beside the shape");
  }
}

// At 320x180 a unit sphere 4 units away is about 40 pixels across, 12 units away about 13: the far one
// is drawn from the coarse mesh, in a call of its own, and still covers its middle and no more.
TEST_F(SceneTest, AFarSphereIsDrawnCoarselyWhereItIs) {
  camera->transform().SetPosition(Vec3(0, 0, 0));
  AddShape(Shape::Sphere, Vec3(-1.5f, 0, 4), Vec3::One(), Color::Blue());
  const Vec3 far(3, 0, 12);
  AddShape(Shape::Sphere, far, Vec3::One(), Color::Blue());
  const render::Screenshot shot = Frame();
  EXPECT_EQ(driver->scene().stats().drawCalls, 2);
  for (const Vec3& inside : {far, far + Vec3(0.4f, 0, -0.3f), far + Vec3(0, -0.4f, -0.3f)}) {
    EXPECT_GT(PixelAt(shot, inside).b, 0.5f);
  }
  ExpectColor(PixelAt(shot, far + Vec3(0.6f, 0, 0)), SKY, "beside the far sphere");
}

TEST_F(SceneTest, ShapesOutsideTheViewAreCulled) {
  AddShape(Shape::Box, Vec3(0, 0, 5), Vec3::One(), Color::White());
  AddShape(Shape::Box, Vec3(0, 0, -5), Vec3::One(), Color::White());     // behind
  AddShape(Shape::Sphere, Vec3(50, 0, 5), Vec3::One(), Color::White());  // far to the right
  AddShape(Shape::Box, Vec3(0, 0, 2000), Vec3::One(), Color::White());   // past the far plane
  ShapeRenderer& hidden = AddShape(Shape::Box, Vec3(0, 0, 6), Vec3::One(), Color::White());
  hidden.SetEnabled(false);
  Frame();
  EXPECT_EQ(driver->scene().stats().drawn, 1);
  EXPECT_EQ(driver->scene().stats().culled, 3);
  EXPECT_EQ(driver->scene().stats().drawCalls, 1);
}

TEST_F(SceneTest, BlobShadowDarkensTheFloorItLiesOn) {
  camera->transform().SetPosition(Vec3(0, 3, -3));
  camera->transform().LookAt(Vec3::Zero());
  driver->scene().lightDirection = Vec3::Down();
  AddShape(Shape::Box, Vec3(0, -0.5f, 0), Vec3(10, 1, 10), Color::White());
  AddShape(Shape::Quad, Vec3::Zero(), Vec3(1, 1, 1), Color(0, 0, 0, 0.5f));
  const render::Screenshot shot = Frame();
  const Color floor = PixelAt(shot, Vec3(2, 0, 0));
  EXPECT_GT(floor.r, 0.95f);
  const Color shadow = PixelAt(shot, Vec3::Zero());
  EXPECT_NEAR(shadow.r, floor.r * 0.5f, 0.02f);
}

// A box above a floor, the light straight down: the floor under the box keeps only the ambient
// share, unless shadows are off, the box casts none or the floor receives none.
TEST_F(SceneTest, TheLightCastsAShadowOfTheBoxOntoTheFloorBelowIt) {
  struct Case {
    bool shadows;
    bool boxCasts;
    bool floorReceives;
    bool shadowed;
  };
  for (const Case& c : {Case{true, true, true, true}, Case{false, true, true, false},
                        Case{true, false, true, false}, Case{true, true, false, false}}) {
    for (engine::ShapeRenderer* shape : world.FindObjectsOfType<ShapeRenderer>())
      world.Destroy(shape->gameObject());
    world.Step(0);
    camera->transform().SetPosition(Vec3(0, 6, -6));
    camera->transform().LookAt(Vec3::Zero());
    driver->scene().lightDirection = Vec3::Down();
    driver->scene().shadows = c.shadows;
    ShapeRenderer& floor = AddShape(Shape::Box, Vec3(0, -0.5f, 0), Vec3(20, 1, 20), Color::White());
    floor.receiveShadow = c.floorReceives;
    ShapeRenderer& box = AddShape(Shape::Box, Vec3(0, 2, 0), Vec3(1, 1, 1), Color::Red());
    box.castShadow = c.boxCasts;
    const render::Screenshot shot = Frame();
    const std::string where = "shadows " + std::to_string(c.shadows) + ", box casts " +
                              std::to_string(c.boxCasts) + ", floor receives " +
                              std::to_string(c.floorReceives);
    // Beside the box and its shadow the floor is fully lit; right under it, in the shadow or not.
    EXPECT_GT(PixelAt(shot, Vec3(2.5f, 0, 0)).r, 0.95f) << where;
    const Color under = PixelAt(shot, Vec3(0, 0, -0.25f));
    if (c.shadowed) {
      EXPECT_NEAR(under.r, 0.3f, 0.03f) << where;
    } else {
      EXPECT_GT(under.r, 0.95f) << where;
    }
    EXPECT_EQ(driver->scene().stats().shadowCasters, c.shadows ? (c.boxCasts ? 2 : 1) : 0) << where;
  }
}

// The same box over the ground (casting nothing, as the ground does not) and a ball on it in the open:
// neither has a caster between it and the light, so both are drawn lit; the floor, big on screen with a small
// shadow, looks the map up only around that shadow, and the picture is the same as drawn wholly by the
// shadowed program.
TEST_F(SceneTest, OnlyWhatACasterCanReachLooksTheShadowMapUp) {
  camera->transform().SetPosition(Vec3(0, 6, -6));
  camera->transform().LookAt(Vec3::Zero());
  driver->scene().lightDirection = Vec3::Down();
  AddShape(Shape::Box, Vec3(0, -0.5f, 0), Vec3(20, 1, 20), Color::White()).castShadow = false;
  AddShape(Shape::Box, Vec3(0, 2, 0), Vec3(1, 1, 1), Color::Red());
  AddShape(Shape::Sphere, Vec3(-3, 0.5f, 0), Vec3(1, 1, 1), Color::Green());
  const render::Screenshot shot = Frame();
  const render::SceneRenderer::Stats& stats = driver->scene().stats();
  EXPECT_EQ(stats.shadowed, 0);
  EXPECT_EQ(stats.split, 1);
  EXPECT_NEAR(PixelAt(shot, Vec3(0, 0, -0.25f)).r, 0.3f, 0.03f);
  for (const Vec3& lit : {Vec3(2.5f, 0, 0), Vec3(0.7f, 0, 0), Vec3(-2, 0, 2), Vec3(4, 0, -3)})
    EXPECT_GT(PixelAt(shot, lit).r, 0.95f) << lit.x << " " << lit.z;
  // The ball's top is wholly lit.
  EXPECT_NEAR(PixelAt(shot, Vec3(-3, 1, 0)).g, 1.0f, 0.03f);
}

// A second camera drawing into the bottom-left quarter (a minimap) shows its own view there, over its own
// background, and leaves the rest of the main picture alone; it is never the main camera.
TEST_F(SceneTest, ACornerCameraDrawsItsViewIntoItsCorner) {
  camera->transform().SetPosition(Vec3(0, 1, -5));
  const Color ground(0.6f, 0.6f, 0.3f);
  Camera& corner = world.CreateObject("MiniMap").AddComponent<Camera>();
  corner.viewportSize = Vec2(0.5f, 0.5f);
  corner.backgroundColor = ground;
  corner.transform().SetPosition(Vec3(0, 50, -3));
  // Out of the main camera's sight, straight ahead of the corner one.
  AddShape(Shape::Box, Vec3(0, 50, 0), Vec3(0.5f, 0.5f, 0.5f), Color::Red());
  EXPECT_EQ(Camera::Main(world), camera);

  const render::Screenshot shot = Frame();
  ExpectColor(shot.PixelAt(5, 5), ground, "the corner's background");
  const Color box = shot.PixelAt(WIDTH / 4, HEIGHT / 4);
  EXPECT_GT(box.r, 0.8f);
  EXPECT_LT(box.g, 0.05f);
  ExpectColor(shot.PixelAt(WIDTH * 3 / 4, HEIGHT / 4), SKY, "right of the corner");
  ExpectColor(shot.PixelAt(WIDTH / 4, HEIGHT * 3 / 4), SKY, "above the corner");
}

TEST_F(SceneTest, WithoutACameraTheScreenIsBlack) {
  world.Destroy(camera->gameObject());
  world.Step(0);
  AddShape(Shape::Box, Vec3(0, 0, 5), Vec3::One(), Color::White());
  const render::Screenshot shot = Frame();
  ExpectColor(shot.PixelAt(WIDTH / 2, HEIGHT / 2), Color::Black(), "middle");
}

TEST_F(SceneTest, ScreenshotWritesTheFrameAsPng) {
  // The bottom-left quarter green, to tell the rows apart.
  engine::Widget& quarter = world.CreateObject("Quarter").AddComponent<engine::Widget>();
  quarter.anchorMax = {0.5f, 0.5f};
  quarter.gameObject().AddComponent<engine::Panel>().color = Color::Green();
  const render::Screenshot shot = Frame();
  const std::string path = testing::TempDir() + "render_shot.png";
  std::string error;
  ASSERT_TRUE(shot.WritePng(path, error)) << error;

  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, WIDTH);
  EXPECT_EQ(height, HEIGHT);
  const auto at = [&](int x, int row) { return pixels + (row * width + x) * 3; };
  EXPECT_EQ(at(5, HEIGHT - 5)[1], 255);  // bottom rows come last in a PNG
  EXPECT_EQ(at(5, 5)[2], static_cast<unsigned char>(SKY.b * 255 + 0.5f));
  stbi_image_free(pixels);
  std::filesystem::remove(path);

  EXPECT_FALSE(shot.WritePng(testing::TempDir() + "no/such/folder/shot.png", error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos);
}

}  // namespace

// Russian texts are drawn letter by letter, in the built-in face and in the Russian one, rather than as
// the marks of missing letters.
TEST_F(SceneTest, CyrillicLettersAreDrawnNotReplaced) {
  // The ink of a label of that text and face, in the left half of the screen.
  auto ink = [&](const std::string& text, const std::string& font) {
    engine::Widget& widget = world.CreateObject("Label").AddComponent<engine::Widget>();
    widget.anchorMax = {0.5f, 1.0f};
    auto& label = widget.gameObject().AddComponent<engine::Text>();
    label.text = text;
    label.font = font;
    label.fontSize = 40;
    label.alignment = engine::TextAlignment::Center;
    const render::Screenshot shot = Frame();
    world.Destroy(widget.gameObject());
    world.Step(0);
    std::vector<bool> inked;
    for (int y = 0; y < HEIGHT; ++y) {
      for (int x = 0; x < WIDTH / 2; ++x) inked.push_back(shot.PixelAt(x, y).r > 0.6f);
    }
    return inked;
  };
  for (const std::string font : {"", "DejaVuSans"}) {
    const std::vector<bool> russian = ink("ЖЖЖ", font);
    const std::vector<bool> missing = ink("???", font);
    EXPECT_NE(russian, missing) << "face \"" << font << "\"";
    EXPECT_GT(std::count(russian.begin(), russian.end(), true), 20) << "face \"" << font << "\"";
  }
}
