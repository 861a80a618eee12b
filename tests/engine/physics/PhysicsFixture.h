/*
 * Gives each physics test a fresh world, helpers that put boxes and balls in it, and a component
 * that records collision and trigger messages as text. A test builds its scene, advances it with
 * Run or world.Step, then reads transforms, query results or the log. Objects belong to the world,
 * and the helpers hand back references to them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {

using namespace engine;

constexpr float DT = 0.02f;

// Writes down the physics messages its object receives.
class EventLog : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Add("enter", other); }
  void OnTriggerStay(Collider& other) override { Add("stay", other); }
  void OnTriggerExit(Collider& other) override { Add("exit", other); }
  void OnCollisionEnter(const Collision& collision) override {
    Add("collision", *collision.collider);
    collisions.push_back(collision);
  }
  void OnCollisionExit(const Collision& collision) override { Add("separate", *collision.collider); }
  // Events of a kind ("enter"), or of a kind from one object ("enter Ball").
  int Count(const std::string& what) const {
    int count = 0;
    // An event matches if it equals what or starts with what and a space, so "enter Ball" does not
    // count "enter Ball2".
    for (const std::string& e : events) count += e == what || e.rfind(what + " ", 0) == 0 ? 1 : 0;
    return count;
  }

  std::vector<std::string> events;  // "enter Other", "stay Other", ...
  std::vector<Collision> collisions;

 private:
  void Add(const std::string& kind, Collider& other) {
    events.push_back(kind + " " + other.gameObject().name());
  }
};

// A world with helpers to put boxes and balls in it.
class PhysicsTest : public ::testing::Test {
 protected:
  GameObject& AddBox(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false,
                     int layer = 0) {
    GameObject& object = world.CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return object;
  }
  // A large floor whose top is at y = 0.
  GameObject& AddFloor() { return AddBox("Floor", Vec3(0, -0.5f, 0), Vec3(100, 1, 100)); }
  GameObject& AddBall(const std::string& name, const Vec3& position, float radius = 0.5f, float mass = 1.0f) {
    GameObject& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<Rigidbody>().SetMass(mass);
    object.AddComponent<SphereCollider>().SetRadius(radius);
    return object;
  }
  void Run(float seconds) {
    // Rounds to the nearest whole step, since a quotient of floats can fall just below an integer:
    // Run(0.1f) makes 5 steps, Run(3) makes 150.
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds / DT)); ++frame) world.Step(DT);
  }

  // Must stay declared before physics: members are initialised in this order, and the reference is
  // taken from the world.
  World world;
  Physics& physics = world.Get<Physics>();
};

}  // namespace physicstest
