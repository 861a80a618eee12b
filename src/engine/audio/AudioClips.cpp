/*
 * Builds a world's clips once, up front, and then serves them by name from a map. The constructor
 * gathers the .json files of the audio folder and hands each to LoadFile, which parses the text
 * and synthesizes the samples, so Find only looks up.
 */
#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/World.h"
#include "engine/audio/ClipDescription.h"

namespace engine {

namespace fs = std::filesystem;

AudioClips::AudioClips(World& world) : world_(world) {
  const fs::path folder = fs::path(world_.Setting("content.dir", "content")) / "audio";
  std::error_code error;
  std::vector<fs::path> files;
  // When the folder cannot be opened, this overload sets error and yields an empty range, so the
  // loop is skipped and the check below reports it.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::error_code unreadable;
    if (entry.is_regular_file(unreadable) && entry.path().extension() == ".json")
      files.push_back(entry.path());
  }
  if (error) {
    world_.logger().Write(LogLevel::Warning, "audio: no clip folder " + folder.string());
    return;
  }
  // Directory order is unspecified; sorting fixes which file wins when two define the same clip.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) LoadFile(file.string());
}

std::shared_ptr<const AudioClip> AudioClips::Find(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  // The insertion succeeds only for a name not reported before.
  if (reportedMissing_.emplace(name).second) {
    world_.logger().Write(LogLevel::Warning, "audio: unknown clip \"" + std::string(name) + "\"");
  }
  return nullptr;
}

bool AudioClips::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    world_.logger().Write(LogLevel::Error, path + ": cannot be read");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ClipDescription::ParseResult parsed = ClipDescription::Parse(text.str(), path);
  if (!parsed.error.empty()) {
    world_.logger().Write(LogLevel::Error, parsed.error);
    return false;
  }
  // Every name is checked before the first is added, so a refused file leaves clips_ untouched.
  for (const ClipDescription& clip : parsed.clips) {
    if (clips_.count(clip.name)) {
      world_.logger().Write(LogLevel::Error,
                            path + ": " + clip.name + ": a clip of that name is already loaded");
      return false;
    }
  }
  for (const ClipDescription& clip : parsed.clips) clips_.emplace(clip.name, clip.Synthesize());
  return true;
}

}  // namespace engine
