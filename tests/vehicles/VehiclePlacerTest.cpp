#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "service/client/NetworkClient.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehiclePlacer.h"

namespace vehiclestest {
namespace {

using engine::Vec3;

// A map's vehicles as the scene would hold them: a car and a horse at two spots.
void AddPlacer(engine::World& world) {
  engine::World::SpawnBatch batch(world);
  engine::GameObject& object = world.CreateObject("Vehicles");
  auto& placer = object.AddComponent<vehicles::VehiclePlacer>();
  for (const Vec3& at : {Vec3(0, 0.1f, 0), Vec3(10, 0.1f, 0)}) {
    engine::GameObject& spot = world.CreateObject("Spot");
    spot.transform().SetParent(&object.transform());
    spot.transform().SetPosition(at);
    placer.spots.push_back(&spot.transform());
  }
  placer.vehicles = {"Vehicles/Car", "Vehicles/Horse"};
}

size_t Vehicles(engine::World& world) {
  return world.FindObjectsOfType<vehicles::Vehicle>().size();
}

TEST(VehiclePlacer, TheRoomsFirstMasterClientPlacesTheMapsVehiclesOnceForEveryone) {
  sim::SimulationOptions options;
  options.clients = 2;
  options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
  sim::Simulation room(options);
  for (size_t i = 0; i < room.Size(); ++i) support::AddGround(room.World(i));
  ASSERT_TRUE(room.Connect(0) && room.CreateRoom(0, "Track"));
  AddPlacer(room.World(0));
  room.RunFor(0.5);
  EXPECT_EQ(Vehicles(room.World(0)), 2u);

  // A player who joins later loads the same map: its placer, not being the master client's, adds
  // nothing, and the room hands it the vehicles already there.
  ASSERT_TRUE(room.Connect(1) && room.JoinRoom(1, "Track"));
  AddPlacer(room.World(1));
  room.RunFor(0.5);
  EXPECT_EQ(Vehicles(room.World(1)), 2u);
  EXPECT_EQ(Vehicles(room.World(0)), 2u);

  // The master client loading the map again (play again) does not place them twice.
  AddPlacer(room.World(0));
  room.RunFor(0.5);
  EXPECT_EQ(Vehicles(room.World(0)), 2u);
  EXPECT_EQ(Vehicles(room.World(1)), 2u);
}

TEST(VehiclePlacer, PlacesNothingWhenTheWorldLeavesVehiclesOut) {
  sim::SimulationOptions options;
  options.clients = 1;
  options.settings = {{"vehicles.place", "false"}};
  options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
  sim::Simulation room(options);
  support::AddGround(room.World(0));
  ASSERT_TRUE(room.Connect(0) && room.CreateRoom(0, "Track"));
  AddPlacer(room.World(0));
  room.RunFor(0.5);
  EXPECT_EQ(Vehicles(room.World(0)), 0u);
}

}  // namespace
}  // namespace vehiclestest
