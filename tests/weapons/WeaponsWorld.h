#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IDamageReciver.h"
#include "core/NetView.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "support/ContentWorld.h"
#include "weapons/WeaponsPoolManager.h"

namespace weaponstest {

using engine::Quat;
using engine::Vec3;

constexpr double DT = 0.01;

// A damage receiver that writes down every hit, with the world time it came at.
class HitRecorder : public engine::Component, public core::IDamageReciver {
 public:
  struct Hit {
    float damage;
    int attacker;
    double time;
  };
  std::vector<Hit> hits;

  void Damage(float damage, int attackerViewId) override {
    hits.push_back({damage, attackerViewId, world().time().time});
  }
  void Heal(float) override {}
  float Total() const {
    float total = 0;
    for (const Hit& hit : hits) total += hit.damage;
    return total;
  }
};

// A shooter's network identity, owned here or by another client.
class FakeNetView : public engine::Component, public core::NetView {
 public:
  int viewId = 7;
  bool ownedLocally = true;

  int ViewId() const override { return viewId; }
  int OwnerActor() const override { return ownedLocally ? 1 : 2; }
  bool IsOwnedLocally() const override { return ownedLocally; }
  bool IsSceneObject() const override { return false; }
  const std::vector<uint8_t>& SpawnData() const override { return spawnData_; }
  const core::RpcInfo& CallInfo() const override { return info_; }
  void SendRpc(std::string_view, core::RpcTarget, std::vector<core::NetValue>) override {}
  void SendRpcToPlayer(std::string_view, int, std::vector<core::NetValue>) override {}
  void RequestOwnership() override {}
  void SetStreamHandlers(std::function<void(core::StreamWriter&)>,
                         std::function<void(core::StreamReader&)>) override {}

 protected:
  void Register(std::string, Handler) override {}

 private:
  std::vector<uint8_t> spawnData_;
  core::RpcInfo info_;
};

// The game's world with a floor whose top is at y = 0 and a pool manager past its first frame.
class WeaponsWorld : public support::ContentWorld {
 public:
  WeaponsWorld() : ContentWorld(DT) {
    pool_ = &world().CreateObject("WeaponsPoolManager").AddComponent<weapons::WeaponsPoolManager>();
    Frames(1);
  }

  weapons::WeaponsPoolManager& pool() { return *pool_; }

  // A box that takes damage.
  HitRecorder& AddTarget(const std::string& name, const Vec3& center, const Vec3& size = Vec3(1, 2, 1)) {
    return AddBox(name, center, size).AddComponent<HitRecorder>();
  }

  // Steps until done holds; false after maxSeconds.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += DT) {
      if (done()) return true;
      world().Step(DT);
    }
    return done();
  }
  double Now() const { return world().time().time; }

  // Live and pooled objects of the world whose name is name.
  int CountNamed(std::string_view name) const {
    int count = 0;
    for (const auto& object : world().objects()) {
      if (object->name() == name && !object->IsBeingDestroyed()) ++count;
    }
    return count;
  }
  int CountActiveNamed(std::string_view name) const {
    int count = 0;
    for (const auto& object : world().objects()) {
      if (object->name() == name && object->activeInHierarchy() && !object->IsBeingDestroyed()) ++count;
    }
    return count;
  }

 private:
  weapons::WeaponsPoolManager* pool_ = nullptr;
};

}  // namespace weaponstest
