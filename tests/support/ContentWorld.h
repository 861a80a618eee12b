#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/math/Vec3.h"

namespace character {
class CharacterMotor;
}

namespace sim {
class Simulation;
}

namespace support {

// The settings of a world that reads the repository's content/, unless `settings` names another
// "content.dir".
engine::WorldConfig ContentConfig(std::map<std::string, std::string> settings = {},
                                  std::string name = "world");

// What a world of the game needs before it builds anything from content: a quiet log (its lines are
// still kept), the network client (whose views placed objects carry), every game component, and the
// animator system made in advance (a character that arrives over the network wakes inside the
// world's network phase, where a first animator may not add it).
void PrepareGameWorld(engine::World& world);

// A static box, in the physics at once.
engine::GameObject& AddBox(engine::World& world, const std::string& name, const engine::Vec3& center,
                           const engine::Vec3& size);
// A floor whose top is at y = 0, 100 units every way from the origin.
engine::GameObject& AddGround(engine::World& world);
// The profile and the catalogue the weapons read, and the projectile pool.
void AddMatchServices(engine::World& world);

// Whether a line of the world's log holds `part`.
bool Logged(engine::World& world, std::string_view part);

// In the simulated room: client i's copy of the rooster of that view, null until it has arrived.
character::CharacterMotor* RoosterCopy(sim::Simulation& room, size_t i, int viewId);
// Client 0 spawns a rooster of that team and the room runs until every client has its copy; its view id.
int SpawnRoosterEverywhere(sim::Simulation& room, const engine::Vec3& feet, core::TeamID team);

// One client world outside any room (so it owns every view), current while it lives, prepared for
// the game and with the ground.
class ContentWorld {
 public:
  static constexpr float FRAME_TIME = 1.0f / 60;

  explicit ContentWorld(double frameTime = FRAME_TIME);

  engine::World& world() { return world_; }
  const engine::World& world() const { return world_; }

  engine::GameObject& AddBox(const std::string& name, const engine::Vec3& center, const engine::Vec3& size) {
    return support::AddBox(world_, name, center, size);
  }
  // A rooster of that template standing at `feet`, not stepped yet.
  character::CharacterMotor& SpawnRooster(const engine::Vec3& feet = engine::Vec3(0, 0.05f, 0),
                                          std::string_view templateName = "Rooster");

  void Frames(int count);
  void Run(double seconds);

  bool Logged(std::string_view part) { return support::Logged(world_, part); }
  // How many times the clip was started in this world.
  int Played(std::string_view clip);

 private:
  engine::World world_;
  engine::World::Scope scope_;
  double frameTime_;
};

}  // namespace support
