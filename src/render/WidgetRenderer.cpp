/*
 * Draws the user interface's laid out widgets with ImGui's draw lists, without ImGui windows or
 * input. Create sets up the context, the fonts and the OpenGL backend once; Render then lays out
 * the widgets for the screen's size each frame and passes them one by one to DrawElement, which
 * draws each part a widget's object has. The helpers share a Canvas, which holds the draw list,
 * fonts and scale for one frame and turns screen rectangles upside down for ImGui. They work in
 * screen points with y up and flip only when handing coordinates to ImGui.
 */
#include "render/WidgetRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"

namespace render {

using engine::Color;
using engine::Rect;

namespace {

// The built-in font is drawn crisp at twice its native 13 pixels and scaled from there.
constexpr float FONT_PIXELS = 26.0f;

// The faces a Text may name, from the machine's fonts: besides being a face of its own, the first lends
// its Cyrillic letters to the built-in face, which has none, so that a Russian nickname or a typed
// text shows in any label. A face whose file is missing is drawn in the built-in one.
struct FaceFile {
  // What a Text's font is compared with in Canvas::Face, letter for letter.
  const char* name;
  const char* path;
};
constexpr FaceFile FACES[] = {{"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}};
// Cyrillic and its supplement.
constexpr ImWchar CYRILLIC_LETTERS[] = {0x0400, 0x052F, 0};

const Color CONTROL_BACK(0.12f, 0.12f, 0.14f, 0.85f);
const Color CONTROL_EDGE(0.88f, 0.88f, 0.92f, 1.0f);
const Color ACCENT(0.98f, 0.7f, 0.15f, 1.0f);
const Color FIELD_BACK(0.96f, 0.96f, 0.96f, 1.0f);
const Color FIELD_TEXT(0.1f, 0.1f, 0.12f, 1.0f);
// Half transparent, so that the control still shows through it.
const Color DISABLED_VEIL(0.25f, 0.25f, 0.25f, 0.5f);

ImU32 ToImColor(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Where the widgets are drawn: screen points have y up from the bottom, ImGui y down from the top.
struct Canvas {
  // The canvas only refers to the list, the font and the faces, so it must not outlive the frame
  // it is made for.
  ImDrawList& list;
  ImFont& font;
  const std::vector<std::pair<std::string, ImFont*>>& faces;
  float scale;  // screen pixels per reference pixel
  // The screen's height in pixels, from which every y is subtracted to flip it.
  float height;

  // The top edge is max.y: on a screen 600 high, a rectangle reaching up to 550 starts 50 below
  // the top in ImGui.
  ImVec2 TopLeft(const Rect& r) const { return ImVec2(r.min.x, height - r.max.y); }
  ImVec2 BottomRight(const Rect& r) const { return ImVec2(r.max.x, height - r.min.y); }
  void Fill(const Rect& r, const Color& color, float rounding = 0) const {
    list.AddRectFilled(TopLeft(r), BottomRight(r), ToImColor(color), rounding);
  }
  void Outline(const Rect& r, const Color& color, float thickness) const {
    list.AddRect(TopLeft(r), BottomRight(r), ToImColor(color), 0, 0, thickness);
  }
  // The face of that name, or the built-in one.
  ImFont& Face(std::string_view name) const {
    for (const auto& [faceName, face] : faces) {
      if (faceName == name) return *face;
    }
    return font;
  }
  // Passing true cuts the new clip to the one already set, so a widget cannot draw outside the
  // clip Render gave it.
  void PushClip(const Rect& r) const { list.PushClipRect(TopLeft(r), BottomRight(r), true); }
  void PopClip() const { list.PopClipRect(); }
};

// Draws the filled share of the image: nothing at 0, the whole rectangle from 1 on, and between
// them either a strip from the left or a pie.
void DrawImage(const Canvas& canvas, const engine::Image& image, const Rect& rect) {
  const float fill = image.fillAmount();
  if (fill <= 0) return;
  if (fill >= 1) {
    canvas.Fill(rect, image.color);
    return;
  }
  if (image.fillMethod == engine::FillMethod::Horizontal) {
    canvas.Fill({rect.min, {rect.min.x + rect.width() * fill, rect.max.y}}, image.color);
    return;
  }
  // Clockwise from the top: pie slices of at most a quarter turn (each convex), reaching the
  // corners, cut to the rectangle. ImGui's angles turn clockwise on screen from the right.
  canvas.PushClip(rect);
  const ImVec2 middle((rect.min.x + rect.max.x) * 0.5f, canvas.height - (rect.min.y + rect.max.y) * 0.5f);
  // Half the diagonal, the distance from the middle to a corner.
  const float radius = rect.size().Magnitude() * 0.5f;
  const float start = -engine::Mathf::PI * 0.5f;
  const float end = start + 2 * engine::Mathf::PI * fill;
  // A fill of 0.6 sweeps 216 degrees, drawn as slices of 90, 90 and 36.
  for (float from = start; from < end; from += engine::Mathf::PI * 0.5f) {
    canvas.list.PathLineTo(middle);
    canvas.list.PathArcTo(middle, radius, from, std::min(from + engine::Mathf::PI * 0.5f, end));
    // Filling also empties the path, so the next slice starts afresh from the middle.
    canvas.list.PathFillConvex(ToImColor(image.color));
  }
  canvas.PopClip();
}

// A stretch of one colour within one line. The text is a view and has to be drawn while what it
// points into is alive.
struct TextPiece {
  std::string_view text;
  ImU32 color;
};
// Its width is the sum of its pieces' widths, known before drawing so that the line can be
// aligned.
struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0;
};

// Lines of coloured pieces placed in the rectangle by the alignment: TopLeft, Top, TopRight, Left,
// Center, Right, BottomLeft, Bottom, BottomRight read as rows from the top and columns from the left.
void DrawText(const Canvas& canvas, ImFont& font, std::string_view text, const Color& color, float size,
              engine::TextAlignment alignment, const Rect& rect) {
  if (text.empty() || size <= 0) return;
  // The pieces below are views taken from these runs, which stay in scope until the last line is
  // drawn.
  const std::vector<engine::TextRun> runs = engine::RichText::Parse(text, color);
  // Starts with one line, so that back() is valid for the first piece. A run without a line break
  // goes on in the line the previous run left.
  std::vector<TextLine> lines(1);
  for (const engine::TextRun& run : runs) {
    std::string_view rest = run.text;
    for (;;) {
      const size_t end = rest.find('\n');
      const std::string_view piece = rest.substr(0, end);
      // An empty piece is not drawn, but its line still counts, so a blank line keeps its height.
      if (!piece.empty()) {
        lines.back().pieces.push_back({piece, ToImColor(run.color)});
        lines.back().width +=
            font.CalcTextSizeA(size, FLT_MAX, 0, piece.data(), piece.data() + piece.size()).x;
      }
      if (end == std::string_view::npos) break;
      lines.emplace_back();
      rest.remove_prefix(end + 1);
    }
  }
  const int index = static_cast<int>(alignment);
  // The alignment's number gives column and row as shares of the free space: 5 (Right) gives
  // column 2 * 0.5 = 1 and row 1 * 0.5 = 0.5, so the text ends at the right edge, halfway down.
  const float column = static_cast<float>(index % 3) * 0.5f;
  const float row = static_cast<float>(index / 3) * 0.5f;
  const float blockHeight = size * static_cast<float>(lines.size());
  // Rounded down to whole pixels, which keeps the glyphs from blurring. A block higher than the
  // rectangle has negative free space and runs over its edges.
  float y = std::floor(canvas.height - rect.max.y + (rect.height() - blockHeight) * row);
  for (const TextLine& line : lines) {
    float x = std::floor(rect.min.x + (rect.width() - line.width) * column);
    for (const TextPiece& piece : line.pieces) {
      const char* begin = piece.text.data();
      const char* end = begin + piece.text.size();
      canvas.list.AddText(&font, size, ImVec2(x, y), piece.color, begin, end);
      x += font.CalcTextSizeA(size, FLT_MAX, 0, begin, end).x;
    }
    y += size;
  }
}

// The box is the largest square that fits, at the left end and centred in height, which leaves the
// rest of the rectangle for a label.
void DrawToggle(const Canvas& canvas, const engine::Toggle& toggle, const Rect& rect) {
  const float side = std::min(rect.width(), rect.height());
  const float bottom = rect.min.y + (rect.height() - side) * 0.5f;
  const Rect box{{rect.min.x, bottom}, {rect.min.x + side, bottom + side}};
  canvas.Fill(box, CONTROL_BACK);
  canvas.Outline(box, CONTROL_EDGE, std::max(1.0f, side * 0.08f));
  if (!toggle.isOn()) return;
  // An inset of 22% on each side leaves a mark 56% of the box wide.
  const engine::Vec2 inset(side * 0.22f, side * 0.22f);
  canvas.Fill({box.min + inset, box.max - inset}, ACCENT);
}

void DrawSlider(const Canvas& canvas, const engine::Slider& slider, const Rect& rect) {
  const float radius = rect.height() * 0.45f;
  const float middle = (rect.min.y + rect.max.y) * 0.5f;
  const float half = rect.height() * 0.15f;
  const float left = rect.min.x + radius;
  // The handle's centre stays one radius inside each end. In a slider 200 wide and 20 high the
  // radius is 9 and the travel 182, so a value of 0.5 puts it at 9 + 91 = 100. The max keeps a
  // slider narrower than its handle from moving backwards.
  const float handleX = left + std::max(rect.width() - 2 * radius, 0.0f) * slider.normalizedValue();
  canvas.Fill({{rect.min.x, middle - half}, {rect.max.x, middle + half}}, CONTROL_BACK, half);
  canvas.Fill({{rect.min.x, middle - half}, {handleX, middle + half}}, ACCENT, half);
  // Drawn after the bars, so that it covers the end of the accent one.
  canvas.list.AddCircleFilled(ImVec2(handleX, canvas.height - middle), radius, ToImColor(CONTROL_EDGE));
}

void DrawInputField(const Canvas& canvas, const engine::InputField& field, const Rect& rect, bool focused) {
  canvas.Fill(rect, FIELD_BACK);
  canvas.Outline(rect, focused ? ACCENT : CONTROL_BACK, std::max(1.0f, canvas.scale * 2));
  // The text takes 60% of the height, leaving 20% above and below, the same as the padding at the
  // sides.
  const float size = rect.height() * 0.6f;
  const float padding = rect.height() * 0.2f;
  const Rect inner{{rect.min.x + padding, rect.min.y}, {rect.max.x - padding, rect.max.y}};
  // Text too long for the field is cut at the padding instead of running over the border.
  canvas.PushClip(inner);
  const std::string shown = field.DisplayText();
  DrawText(canvas, canvas.font, shown, FIELD_TEXT, size, engine::TextAlignment::Left, inner);
  if (focused) {
    // The caret stands one pixel after the end of the text, so an empty field shows it at the left
    // padding.
    const float x = inner.min.x + canvas.font.CalcTextSizeA(size, FLT_MAX, 0, shown.c_str()).x + 1;
    // Half the text size above the middle, then flipped: the caret spans the same height as the
    // line.
    const float top = canvas.height - (rect.center().y + size * 0.5f);
    canvas.list.AddLine(ImVec2(x, top), ImVec2(x, top + size), ToImColor(FIELD_TEXT),
                        std::max(1.0f, canvas.scale * 2));
  }
  canvas.PopClip();
}

// Draws from back to front: panel, image, control, text, and last the veil of a disabled control.
// An object can have several of these at once, but of the controls only the first one found in the
// order below is drawn.
void DrawElement(const Canvas& canvas, const engine::UiElement& element, const engine::InputField* focused) {
  const engine::GameObject& object = element.widget->gameObject();
  const Rect& rect = element.rect;
  const auto* panel = object.GetComponent<engine::Panel>();
  const auto* image = object.GetComponent<engine::Image>();
  if (panel) canvas.Fill(rect, panel->color);
  if (image) DrawImage(canvas, *image, rect);

  bool control = true;
  if (object.GetComponent<engine::Button>()) {
    // A button without a panel or an image would be invisible, so it gets a plain background.
    if (!panel && !image) canvas.Fill(rect, CONTROL_BACK, rect.height() * 0.15f);
  } else if (const auto* toggle = object.GetComponent<engine::Toggle>()) {
    DrawToggle(canvas, *toggle, rect);
  } else if (const auto* slider = object.GetComponent<engine::Slider>()) {
    DrawSlider(canvas, *slider, rect);
  } else if (const auto* field = object.GetComponent<engine::InputField>()) {
    DrawInputField(canvas, *field, rect, field == focused);
  } else {
    control = false;
  }

  if (const auto* text = object.GetComponent<engine::Text>()) {
    // The font size is in reference pixels, and the scale turns it into screen pixels.
    DrawText(canvas, canvas.Face(text->font), text->text, text->color,
             static_cast<float>(text->fontSize) * canvas.scale, text->alignment, rect);
  }
  // Comes after the text so that the label is dimmed too; plain panels, images and texts are not
  // veiled.
  if (control && !element.widget->IsInteractable()) canvas.Fill(rect, DISABLED_VEIL);
}

}  // namespace

std::unique_ptr<WidgetRenderer> WidgetRenderer::Create(std::string& error) {
  std::unique_ptr<WidgetRenderer> renderer(new WidgetRenderer());
  renderer->context_ = ImGui::CreateContext();
  // A new context becomes current by itself only when there was none before, and the calls below
  // work on the current one.
  ImGui::SetCurrentContext(renderer->context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no window layouts to keep
  io.LogFilename = nullptr;
  ImFontConfig config;
  config.SizePixels = FONT_PIXELS;
  renderer->font_ = io.Fonts->AddFontDefault(&config);
  for (const FaceFile& face : FACES) {
    // ImGui asserts on a font file it cannot open, so a missing one is skipped beforehand.
    if (!std::filesystem::exists(face.path)) continue;
    ImFontConfig letters;
    // Merging adds the letters to the font added last, so this loop has to come right after
    // AddFontDefault and before the faces that become fonts of their own.
    letters.MergeMode = true;
    io.Fonts->AddFontFromFileTTF(face.path, FONT_PIXELS, &letters, CYRILLIC_LETTERS);
  }
  for (const FaceFile& face : FACES) {
    if (!std::filesystem::exists(face.path)) continue;
    ImFont* font =
        io.Fonts->AddFontFromFileTTF(face.path, FONT_PIXELS, nullptr, io.Fonts->GetGlyphRangesCyrillic());
    // Only faces that loaded are listed; Canvas::Face falls back to the built-in font for the
    // others.
    if (font) renderer->faces_.emplace_back(face.name, font);
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "widgets: the ImGui OpenGL renderer did not start";
    // The renderer is destroyed on return, and backendReady_ is still false, so the destructor
    // frees the context without shutting down a backend that never started.
    return nullptr;
  }
  renderer->backendReady_ = true;
  return renderer;
}

WidgetRenderer::~WidgetRenderer() {
  // The backend's shutdown works on the current context, so this one is made current first, and it
  // is destroyed only after the backend has let go of it.
  ImGui::SetCurrentContext(context_);
  if (backendReady_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

void WidgetRenderer::Render(engine::World& world, int width, int height) {
  if (width <= 0 || height <= 0) return;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // ImGui derives its projection from this size, so one unit in the draw lists is one pixel of the
  // screen.
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DeltaTime = 1.0f / 60.0f;  // nothing animates
  // The backend's new frame comes before ImGui's own, and both before the first draw list is asked
  // for.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();

  engine::Ui& ui = world.Get<engine::Ui>();
  const engine::Vec2 screen(static_cast<float>(width), static_cast<float>(height));
  // The foreground list needs no ImGui window and is drawn above any.
  const Canvas canvas{*ImGui::GetForegroundDrawList(), *font_, faces_, ui.ScaleFactor(screen), screen.y};
  const engine::InputField* focused = ui.focusedField();
  for (const engine::UiElement& element : ui.Layout(screen)) {
    // Passing false replaces the clip instead of cutting it to the last one, because each element
    // brings its own full clip.
    canvas.list.PushClipRect(canvas.TopLeft(element.clip), canvas.BottomRight(element.clip), false);
    DrawElement(canvas, element, focused);
    canvas.PopClip();
  }

  // Closes the draw lists; only after this is there draw data for the backend to turn into OpenGL
  // calls.
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace render
