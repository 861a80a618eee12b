/*
 * Splits label text with nested colour tags into runs of one colour. Parse jumps from one '<' to
 * the next and keeps a stack of colours with the base colour at the bottom: a valid opening tag
 * pushes, a closing tag pops, and text goes out in the top colour. Plain joins the runs of the
 * same parse, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

namespace engine {

namespace {

constexpr std::string_view OPEN_TAG = "<color=";
constexpr std::string_view CLOSE_TAG = "</color>";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view hex) {
  if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
  if (hex[0] != '#') return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  // Two digits make one channel: "#FF8000" gives 255/255, 128/255 and 0/255, and alpha keeps its
  // preset 1.
  for (size_t i = 1, c = 0; i < hex.size(); i += 2, ++c) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::vector<TextRun> RichText::Parse(std::string_view text, const Color& baseColor) {
  std::vector<TextRun> runs;
  std::vector<Color> colors{baseColor};
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    if (runs.empty() || !(runs.back().color == colors.back())) runs.push_back({"", colors.back()});
    runs.back().text += piece;
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t tag = text.find('<', i);
    append(text.substr(i, tag == std::string_view::npos ? std::string_view::npos : tag - i));
    if (tag == std::string_view::npos) break;
    const std::string_view rest = text.substr(tag);
    // The base colour is not popped: a surplus closing tag falls through and stays as text.
    if (rest.starts_with(CLOSE_TAG) && colors.size() > 1) {
      colors.pop_back();
      i = tag + CLOSE_TAG.size();
      continue;
    }
    if (rest.starts_with(OPEN_TAG)) {
      const size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        if (auto color = ParseColor(rest.substr(OPEN_TAG.size(), end - OPEN_TAG.size()))) {
          colors.push_back(*color);
          i = tag + end + 1;
          continue;
        }
      }
    }
    // Only the '<' is taken as text, so a valid tag right behind it is still found.
    append("<");
    i = tag + 1;
  }
  return runs;
}

std::string RichText::Plain(std::string_view text) {
  std::string plain;
  for (const TextRun& run : Parse(text, Color::White())) plain += run.text;
  return plain;
}

}  // namespace engine
