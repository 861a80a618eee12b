#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ImGuiContext;
struct ImFont;

namespace engine {
class World;
}

namespace render {

// Draws the world's widget tree over the scene with Dear ImGui's draw lists, in the tree's order
// (Ui::Layout), each widget cut to its clip area. Only drawing happens here: clicks and typing reach
// the widgets through Input and the Ui service.
//
// Per widget: its Panel fill; its Image tinted by colour and cut to the fill amount (from the left,
// or clockwise from the top); the look of its control (a plain back for a Button with neither panel
// nor image, a check box for a Toggle, track, fill and handle for a Slider, a text box with a caret
// while focused for an InputField, dimmed while not interactable); then its Text, split into the
// colour runs of its tags, by lines, placed by its alignment, in the face it names (ImGui's built-in one,
// with the Cyrillic letters of the machine's DejaVu Sans, by default), scaled with the widgets.
class WidgetRenderer {
 public:
  // Needs the window's OpenGL context current, here and when destroyed; null with the reason in
  // error.
  static std::unique_ptr<WidgetRenderer> Create(std::string& error);
  ~WidgetRenderer();
  WidgetRenderer(const WidgetRenderer&) = delete;
  WidgetRenderer& operator=(const WidgetRenderer&) = delete;

  void Render(engine::World& world, int width, int height);

 private:
  WidgetRenderer() = default;

  ImGuiContext* context_ = nullptr;
  ImFont* font_ = nullptr;
  // The named faces that could be loaded.
  std::vector<std::pair<std::string, ImFont*>> faces_;
  bool backendReady_ = false;
};

}  // namespace render
