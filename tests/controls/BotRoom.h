#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/MatchSimulation.h"
#include "character/CharacterMotor.h"
#include "controls/BotPlayer.h"
#include "controls/BotTeamChooser.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "match/GameController.h"

namespace bottest {

// Bot clients in the simulated room (rooster-sim's match in process) on one map, and what the tests
// look at: each client's own character, its bot, and the copies of the others' characters it sees.
class BotRoom {
 public:
  BotRoom(core::GameMode mode, data::MapID map, int players, double period = 1000, uint64_t seed = 1)
      : sim(Options(mode, map, players, period, seed)) {}

  // Steps until `done` holds; false when `maxSeconds` pass first.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = sim.Now() + maxSeconds;
    while (!done()) {
      if (sim.Now() >= end) return false;
      sim.Step();
    }
    return true;
  }

  // Every client has its character and sees every other one.
  bool AllPlaying(double maxSeconds = 10) {
    const bool playing = RunUntil(
        [&] {
          for (size_t i = 0; i < sim.Size(); ++i) {
            const match::GameController* controller = match::GameController::instance(sim.Client(i).world());
            if (!sim.Client(i).OurCharacter() || controller->AllPlayersNotDublicated().size() != sim.Size()) {
              return false;
            }
          }
          return true;
        },
        maxSeconds);
    if (!playing) ADD_FAILURE() << "the clients did not all get their characters and see each other";
    return playing;
  }

  character::CharacterMotor& Our(size_t i) { return *sim.Client(i).OurCharacter(); }
  controls::BotPlayer& Bot(size_t i) {
    return *sim.Client(i).world().FindObjectOfType<controls::BotPlayer>();
  }
  controls::BotTeamChooser& Chooser(size_t i) {
    return *sim.Client(i).world().FindObjectOfType<controls::BotTeamChooser>();
  }

  // Client `viewer`'s copy of client `owner`'s character.
  character::CharacterMotor* CopyOf(size_t viewer, size_t owner) {
    const std::string name = Our(owner).playerInfo.name;
    const match::GameController* controller = match::GameController::instance(sim.Client(viewer).world());
    for (character::CharacterMotor* character : controller->AllPlayersNotDublicated()) {
      if (character->playerInfo.name == name) return character;
    }
    return nullptr;
  }

  // Client i's bot stops playing: its character stands where it is.
  void StopBot(size_t i) {
    Bot(i).SetEnabled(false);
    Chooser(i).SetEnabled(false);
  }

  // Puts client i's character at a point of its own world (the others follow its stream).
  void Place(size_t i, const engine::Vec3& position) {
    Our(i).transform().SetPosition(position);
    sim.Client(i).world().Get<engine::Physics>().SyncTransforms();
  }

  // A static box in client i's world, standing on the ground at `foot`, turned to face `facing`.
  void AddBox(size_t i, const engine::Vec3& foot, const engine::Vec3& size, const engine::Vec3& facing) {
    engine::World& world = sim.Client(i).world();
    engine::GameObject& box = world.CreateObject("TestObstacle");
    box.transform().SetPositionAndRotation(foot, engine::Quat::LookRotation(facing));
    box.AddComponent<engine::BoxCollider>().SetSize(size);
    box.GetComponent<engine::BoxCollider>()->SetCenter(engine::Vec3(0, size.y / 2, 0));
    world.Get<engine::Physics>().SyncTransforms();
  }

  // A pickup with that tag in client i's world: a small trigger at `position`.
  engine::Ref<engine::GameObject> AddPickup(size_t i, const std::string& tag, const engine::Vec3& position) {
    engine::World& world = sim.Client(i).world();
    engine::GameObject& pickup = world.CreateObject("Pickup");
    pickup.SetTag(tag);
    pickup.transform().SetPosition(position);
    auto& trigger = pickup.AddComponent<engine::SphereCollider>();
    trigger.SetRadius(0.3f);
    trigger.SetIsTrigger(true);
    world.Get<engine::Physics>().SyncTransforms();
    return &pickup;
  }

  // How a bot's character gets about, followed frame by frame (paused and dead times left out): the longest
  // time it stayed within 1.5 units of one spot while roaming (circling an enemy does not count), the
  // longest time it walked less than one unit in all, and the farthest it got from the start.
  struct Tracker {
    static constexpr float STAY_RADIUS = 1.5f;
    static constexpr float STILL_WAY = 1;

    engine::Vec3 start, anchor, last;
    double anchorTime = 0, wayTime = 0;
    float way = 0;
    double longestStay = 0, longestStill = 0;
    float farthest = 0;

    Tracker(const character::CharacterMotor& character, double now)
        : start(character.transform().position()),
          anchor(start),
          last(start),
          anchorTime(now),
          wayTime(now) {}

    void Follow(const character::CharacterMotor& character, const controls::BotPlayer& bot, double now) {
      const engine::Vec3 position = character.transform().position();
      way += engine::Vec3::Distance(position, last);
      last = position;
      // A dead character lies where it fell.
      const bool out = character.isPaused || !character.IsAlive();
      if (out || way > STILL_WAY) {
        way = 0;
        wayTime = now;
      }
      if (out || bot.target() || engine::Vec3::Distance(position, anchor) > STAY_RADIUS) {
        anchor = position;
        anchorTime = now;
      }
      longestStay = std::max(longestStay, now - anchorTime);
      longestStill = std::max(longestStill, now - wayTime);
      farthest = std::max(farthest, engine::Vec3::Distance(position, start));
    }
  };

  // Runs `seconds` following client i's character.
  Tracker Watch(size_t i, double seconds) {
    Tracker tracker(Our(i), sim.Now());
    const double end = sim.Now() + seconds;
    while (sim.Now() < end) {
      sim.Step();
      tracker.Follow(Our(i), Bot(i), sim.Now());
    }
    return tracker;
  }

  app::MatchSimulation sim;

 private:
  static app::SimOptions Options(core::GameMode mode, data::MapID map, int players, double period,
                                 uint64_t seed) {
    app::SimOptions options;
    options.mode = mode;
    options.map = map;
    options.players = players;
    options.period = period;
    options.seed = seed;
    return options;
  }
};

}  // namespace bottest
