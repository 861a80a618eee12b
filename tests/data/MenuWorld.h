#pragma once

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "data/DataModel.h"
#include "data/LocalStore.h"
#include "data/StorageController.h"
#include "engine/World.h"
#include "engine/store/KeyValueStore.h"
#include "support/ContentWorld.h"

namespace datatest {

// A world whose scene "MainMenu" holds the profile, the wallet and the catalogue on objects of
// their own names, as the game's menu does; "Match" is an empty scene. The catalogue is the real
// content unless "content.dir" says otherwise. It knows no game components: a test registers the
// ones it reads from content.
class MenuWorld {
 public:
  explicit MenuWorld(std::map<std::string, std::string> settings = {}, std::string name = "menu")
      : world_(support::ContentConfig(std::move(settings), std::move(name))) {
    world_.logger().SetSink(nullptr);
    world_.SetSceneLoader([](engine::World& world, std::string_view scene) {
      if (scene == "Match") return true;
      if (scene != "MainMenu") return false;
      engine::World::SpawnBatch batch(world);
      world.CreateObject("StorageController").AddComponent<data::StorageController>();
      world.CreateObject("DataModel").AddComponent<data::DataModel>();
      world.CreateObject("LocalStore").AddComponent<data::LocalStore>();
      return true;
    });
  }

  engine::World& world() { return world_; }
  engine::KeyValueStore& store() { return world_.Get<engine::KeyValueStore>(); }
  data::StorageController& profile() { return *data::StorageController::instance(world_); }
  data::DataModel* catalog() { return data::DataModel::instance(world_); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world_.Step(0.02);
  }
  // Loads the menu and runs frames until the catalogue's preparation has run.
  void OpenMenu() {
    world_.LoadScene("MainMenu");
    Frames(3);
  }

  bool Logged(std::string_view part) { return support::Logged(world_, part); }

 private:
  engine::World world_;
};

// A content folder holding a copy of the real catalogue, whose files a test may replace.
class ContentCopy {
 public:
  explicit ContentCopy(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() /
             ("rooster-data-" + std::to_string(getpid()) + "-" + name)) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::copy(std::filesystem::path(ROOSTER_CONTENT_DIR) / "catalog", dir_ / "catalog");
  }
  ~ContentCopy() { std::filesystem::remove_all(dir_); }
  ContentCopy(const ContentCopy&) = delete;
  ContentCopy& operator=(const ContentCopy&) = delete;

  // Writes a file under the content folder ("catalog/maps.json", "templates/Look/Boots.json").
  void Write(const std::string& path, std::string_view text) {
    std::filesystem::create_directories((dir_ / path).parent_path());
    std::ofstream(dir_ / path, std::ios::binary | std::ios::trunc) << text;
  }
  void Remove(const std::string& path) { std::filesystem::remove(dir_ / path); }
  std::string dir() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

}  // namespace datatest
