/*
 * Checks which badge and sound our player gets for a kill, an assist or a revenge. Two roosters
 * stand in one local world, and each case writes who killed and who hurt the victim, then reports
 * the death to the match controller. The badge must show one frame later, alone, and be gone
 * before the next case begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/templates/Templates.h"
#include "match/GameController.h"
#include "service/client/NetViewComponent.h"
#include "support/ContentWorld.h"

namespace hudtest {
namespace {

using character::CharacterMotor;

// Returns the id it sets, so that the caller can keep it for the cases. The two ids must differ
// and not be 0, which stands for a killer who is neither rooster.
int SetViewId(CharacterMotor& character, int id) {
  character.GetComponent<service::NetViewComponent>()->viewId = id;
  return id;
}

// Our player and an enemy die in turn; the match controller credits the kills, and the badges show
// what our player made, each with its sound, for 1.3 s.
TEST(KillEventsWidget, FlashesKillAssistAndRevengeWithTheirSounds) {
  support::ContentWorld content;
  engine::World& world = content.world();
  auto& controller = world.CreateObject("GameController").AddComponent<match::GameController>();
  engine::GameObject* badges = engine::Templates::Spawn(world, "UI/KillEvents");
  ASSERT_NE(badges, nullptr);
  CharacterMotor& our = content.SpawnRooster();
  CharacterMotor& enemy = content.SpawnRooster(engine::Vec3(4, 0.05f, 0));
  const int ourId = SetViewId(our, 1001);
  const int enemyId = SetViewId(enemy, 1002);
  controller.OurPlayer = &our;
  content.Frames(2);

  struct Case {
    CharacterMotor* victim;
    int killerId;
    bool assist;        // our player only hurt the victim
    const char* badge;  // shown afterwards, null for none
    const char* clip;
  };
  // The order matters. The enemy kills us in the third case, so our next kill of it is a revenge;
  // the fifth shows that the revenge is then used up and a plain kill follows.
  const std::vector<Case> cases = {
      {&enemy, ourId, false, "Kill", "killBadge"}, {&enemy, 0, true, "Assist", "killAssistBadge"},
      {&our, enemyId, false, nullptr, nullptr},    {&enemy, ourId, false, "Revenge", "revengeBadge"},
      {&enemy, ourId, false, "Kill", "killBadge"},
  };
  for (const Case& c : cases) {
    // Sounds are counted from the start of the world, and killBadge plays in two cases, so each
    // case compares with its own starting count.
    const int before = c.clip ? content.Played(c.clip) : 0;
    // Nobody loses hit points here: the controller is given only the killer and the list of those
    // who did damage.
    c.victim->lastKillerId = c.killerId;
    c.victim->myDamagers = c.assist ? std::vector<int>{ourId} : std::vector<int>{};
    controller.OnPlayerKilled(*c.victim);
    content.Frames(1);
    for (const char* name : {"Kill", "Assist", "Revenge"}) {
      const bool shown = c.badge && std::string(name) == c.badge;
      EXPECT_EQ(badges->transform().Find(name)->gameObject().activeSelf(), shown)
          << name << " after " << c.badge;
    }
    if (c.clip) {
      EXPECT_EQ(content.Played(c.clip), before + 1) << c.clip;
    }
    // 1.4 s outlasts the 1.3 s of a badge, so no badge is carried into the next case.
    content.Run(1.4);
    for (const char* name : {"Kill", "Assist", "Revenge"}) {
      EXPECT_FALSE(badges->transform().Find(name)->gameObject().activeSelf()) << name;
    }
  }
}

}  // namespace
}  // namespace hudtest
