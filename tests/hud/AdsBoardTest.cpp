#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BulletType.h"
#include "core/IGameMessageLogger.h"
#include "data/AdsCanvas.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/templates/Templates.h"
#include "support/ContentWorld.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/WeaponsPoolManager.h"

namespace hudtest {
namespace {

// The match's message line, as the game window offers it.
class Messages : public engine::Component, public core::IGameMessageLogger {
 public:
  void Awake() override { world().RegisterSingleton<core::IGameMessageLogger>(*this); }
  void LogMessage(std::string msg) override { lines.push_back(std::move(msg)); }
  std::vector<std::string> lines;
};

// Gun bullets fired at the maps' advertising board, as a weapon fires them: the first takes the board's
// face away and opens its link, shown in the message line; the posts stay, and the next opens nothing.
TEST(AdsBoard, TheFirstShotAtTheBoardOpensItsLinkOnce) {
  support::ContentWorld room;
  engine::World& world = room.world();
  support::AddMatchServices(world);
  auto& messages = world.CreateObject("Messages").AddComponent<Messages>();
  engine::GameObject* board =
      engine::Templates::Spawn(world, "Map/AdsBoard", engine::Vec3(0, 0, 12), engine::Quat::Identity());
  ASSERT_NE(board, nullptr);
  engine::Transform* face = board->transform().Find("Board");
  ASSERT_NE(face, nullptr);
  const std::string url = face->gameObject().GetComponent<data::AdsCanvas>()->url;
  ASSERT_FALSE(url.empty());
  room.Frames(2);

  for (int shot = 0; shot < 2; ++shot) {
    weapons::BaseBulletScript* bullet = weapons::WeaponsPoolManager::instance(world)->Shoot(
        core::BulletType::GunBullet, engine::Vec3(0, 4.3f, 0), engine::Quat::Identity(), nullptr, true);
    ASSERT_NE(bullet, nullptr);
    bullet->SetDamage(12);
    room.Frames(60);
    EXPECT_FALSE(face->gameObject().activeSelf()) << shot;
  }
  EXPECT_EQ(messages.lines, std::vector<std::string>{url});
  EXPECT_TRUE(board->transform().Find("PostLeft")->gameObject().activeSelf());
}

}  // namespace
}  // namespace hudtest
