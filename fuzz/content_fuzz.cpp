// Feeds arbitrary bytes to the content parser as a template and as a scene. The registry holds one
// component with a field of every kind; the only other template is "Cell".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ContentParser.h"

namespace {

using namespace engine;

// Checks the content parser's contract on hostile text: every parse ends in either a file or a
// message that names the file. One Harness, built on the first input, holds the registry and a
// parsed "Cell" template. Each input is then parsed twice against them, as a template and as a
// scene, and a broken contract traps so that the fuzzer records the input.
enum class Kind { Small, Big };

// A new field needs a matching line in Harness's registration, or the parser is never asked to
// fill it. The string cell differs from label in being registered with TemplateField.
struct Everything : Component {
  bool flag = false;
  int count = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Vec2 offset;
  Vec3 target;
  Quat facing;
  Color tint;
  Kind kind = Kind::Small;
  std::vector<Vec3> points;
  std::vector<Kind> kinds;
  GameObject* object = nullptr;
  Transform* transform = nullptr;
  Everything* other = nullptr;
  std::vector<Transform*> transforms;
  std::string cell;
};

struct Harness {
  Harness() {
    ComponentRegistry& registry = world.Get<ComponentRegistry>();
    registry.RegisterEnum<Kind>("Kind", {{"Small", Kind::Small}, {"Big", Kind::Big}});
    registry.Register<Everything>("Everything")
        .Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("speed", &Everything::speed)
        .Field("precise", &Everything::precise)
        .Field("label", &Everything::label)
        .Field("offset", &Everything::offset)
        .Field("target", &Everything::target)
        .Field("facing", &Everything::facing)
        .Field("tint", &Everything::tint)
        .Field("kind", &Everything::kind)
        .Field("points", &Everything::points)
        .Field("kinds", &Everything::kinds)
        .Field("object", &Everything::object)
        .Field("transform", &Everything::transform)
        .Field("other", &Everything::other)
        .Field("transforms", &Everything::transforms)
        .TemplateField("cell", &Everything::cell);
    // Cell is parsed with a lookup that refuses every name, because no other template exists yet
    // at this point.
    TemplateLookup none{[](std::string_view, std::string& error) {
                          error = "no templates";
                          return std::shared_ptr<const ContentFile>();
                        },
                        [](std::string_view) { return false; }};
    cell = ContentParser(registry, none)
               .Parse(ContentKind::Template, "templates/Cell.json",
                      R"({"children": [{"name": "Wall", "components": [{"type": "Everything"}]}]})")
               .file;
  }

  ContentResult Parse(ContentKind kind, std::string_view bytes) {
    // Both callbacks must agree on which names exist, so a change to one needs the same change in
    // the other.
    TemplateLookup lookup{[this](std::string_view name, std::string& error) {
                            if (name == "Cell") return cell;
                            error = "unknown template";
                            // The null is written as the full pointer type because both returns of
                            // the lambda must deduce the same type.
                            return std::shared_ptr<const ContentFile>();
                          },
                          [](std::string_view name) { return name == "Cell"; }};
    return ContentParser(world.Get<ComponentRegistry>(), lookup).Parse(kind, "fuzz.json", bytes);
  }

  World world;
  std::shared_ptr<const ContentFile> cell;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the registration and the parsing of Cell happen once per process and not for each
  // input.
  static Harness harness;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (ContentKind kind : {ContentKind::Template, ContentKind::Scene}) {
    const ContentResult result = harness.Parse(kind, bytes);
    // Exactly one of a file or a message, and a message always names the file.
    if ((result.file != nullptr) == !result.error.empty()) __builtin_trap();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (!result.file && result.error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
  }
  return 0;
}
