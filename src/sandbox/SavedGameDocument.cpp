/*
 * Turns a saved sandbox game into JSON text and back. Write builds the text by hand and puts a
 * comma after every object, the last one included, which strict JSON does not allow. Read
 * therefore limits the size, removes such commas while checking the nesting, and only then parses.
 * Missing or mistyped fields become empty or 0, whereas a wrong overall shape is returned as an
 * error text, empty meaning success.
 */
#include "sandbox/SavedGameDocument.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace sandbox {

namespace {

using Json = nlohmann::json;

// A double quote or a backslash after a backslash; a control character, which JSON does not take raw, as
// its \u escape.
void AppendString(std::string& out, std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
}

// The general format with 7 significant digits: "1.5", "90", "-2.25", "8.537736E-07".
void AppendNumber(std::string& out, float value) {
  // JSON has no notation for NaN or infinity, so they are written as 0.
  if (!std::isfinite(value)) value = 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  out += buffer;
}

// The key is written unescaped, so it must be plain text such as the literals used in Write.
void AppendField(std::string& out, std::string_view key, float value) {
  out += '"';
  out += key;
  out += "\": ";
  AppendNumber(out, value);
}

// The text without the commas that stand right before a closing bracket or brace, which the JSON reader
// refuses; empty (with `error`) when the brackets nest deeper than MAX_DEPTH.
std::string DropTrailingCommas(std::string_view text, std::string& error) {
  std::string out;
  out.reserve(text.size());
  bool inString = false;
  bool escaped = false;
  int depth = 0;
  size_t pendingComma = std::string::npos;  // where in `out` a comma waits to see what follows it
  for (char c : text) {
    // Inside a string everything is copied untouched, so commas and brackets there do not count.
    // The escaped flag keeps \" from ending the string.
    if (inString) {
      out += c;
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    // White space does not clear the pending comma, so "[1, ]" becomes "[1 ]".
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      out += c;
      continue;
    }
    if ((c == ']' || c == '}') && pendingComma != std::string::npos) out.erase(pendingComma, 1);
    // Only the comma nearest the bracket goes: "[1,,]" becomes "[1,]", which the parser still
    // refuses.
    pendingComma = std::string::npos;
    if (c == ',') pendingComma = out.size();
    if (c == '"') inString = true;
    if (c == '[' || c == '{') {
      // Checked before the parser sees the text, which bounds the depth it has to handle.
      if (++depth > SavedGameDocument::MAX_DEPTH) {
        error = "nested deeper than " + std::to_string(SavedGameDocument::MAX_DEPTH) + " levels";
        return {};
      }
    }
    if (c == ']' || c == '}') --depth;
    out += c;
  }
  return out;
}

std::string StringOf(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

float FloatOf(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return 0;
  // Read as a double so that a value too large for a float is caught before the conversion: 1e39
  // gives 0.
  const double value = it->get<double>();
  return std::isfinite(value) && std::fabs(value) <= 3.4e38 ? static_cast<float>(value) : 0.0f;
}

uint8_t ByteOf(const Json& object, const char* key) {
  auto it = object.find(key);
  // Only whole numbers from 0 to 255 count: 256, -1 and 3.0 all give 0.
  if (it == object.end() || !it->is_number_integer()) return 0;
  const int64_t value = it->get<int64_t>();
  return value >= 0 && value <= 255 ? static_cast<uint8_t>(value) : 0;
}

}  // namespace

std::string SavedGameDocument::Write(const match::SavedGameInfo& game) {
  std::string out = "{ \"scene_name\": \"";
  AppendString(out, game.sceneName);
  out += "\",\"custom_game_title\": \"";
  AppendString(out, game.gameTitle);
  out += "\",\"objects\": [";
  for (const match::SavedGameItem& item : game.items) {
    out += "{\"catId\": " + std::to_string(item.categoryId) + ",\"id\": " + std::to_string(item.id) +
           ",\"prefab\": \"";
    AppendString(out, item._templateName);
    out += "\",";
    AppendField(out, "px", item.pos.x);
    out += ',';
    AppendField(out, "py", item.pos.y);
    out += ',';
    AppendField(out, "pz", item.pos.z);
    out += ',';
    AppendField(out, "rx", item.rot.x);
    out += ',';
    AppendField(out, "ry", item.rot.y);
    out += ',';
    AppendField(out, "rz", item.rot.z);
    // The comma follows the last object too; Read removes it again.
    out += "},";
  }
  out += "]}";
  return out;
}

std::string SavedGameDocument::Read(std::string_view text, match::SavedGameInfo& game) {
  if (text.size() > MAX_TEXT_SIZE) return "longer than " + std::to_string(MAX_TEXT_SIZE) + " bytes";
  std::string error;
  const std::string strict = DropTrailingCommas(text, error);
  if (!error.empty()) return error;
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  const Json document = Json::parse(strict, nullptr, false);
  if (document.is_discarded()) return "not readable JSON";
  if (!document.is_object()) return "not a JSON object";
  match::SavedGameInfo read;
  read.sceneName = StringOf(document, "scene_name");
  read.gameTitle = StringOf(document, "custom_game_title");
  auto objects = document.find("objects");
  // A document without "objects" is accepted as a game with no items.
  if (objects != document.end()) {
    if (!objects->is_array()) return "\"objects\" is not an array";
    if (objects->size() > MAX_OBJECTS) return "more than " + std::to_string(MAX_OBJECTS) + " objects";
    for (size_t i = 0; i < objects->size(); ++i) {
      const Json& object = (*objects)[i];
      if (!object.is_object()) return "objects[" + std::to_string(i) + "] is not an object";
      match::SavedGameItem item;
      item.categoryId = ByteOf(object, "catId");
      item.id = ByteOf(object, "id");
      item._templateName = StringOf(object, "prefab");
      item.pos = {FloatOf(object, "px"), FloatOf(object, "py"), FloatOf(object, "pz")};
      item.rot = {FloatOf(object, "rx"), FloatOf(object, "ry"), FloatOf(object, "rz")};
      read.items.push_back(std::move(item));
    }
  }
  // The caller's game is replaced only here, so a failed read leaves it as it was.
  game = std::move(read);
  return {};
}

}  // namespace sandbox
