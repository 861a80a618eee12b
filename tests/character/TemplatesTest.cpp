/*
 * Spawns each rooster skin from its template and checks that it is complete: components,
 * references between them, sounds and the named parts of the model. One world serves all the skins
 * in turn, and each skin is destroyed before the next is spawned. Body colours are gathered along
 * the way, to be compared after the loop.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CharacterWorld.h"
#include "character/CharacterAnimation.h"
#include "character/CharacterInputController.h"
#include "character/JetPack.h"
#include "core/GeneralUtils.h"
#include "engine/ShapeRenderer.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/templates/Templates.h"
#include "service/client/NetViewComponent.h"

namespace charactertest {
namespace {

TEST(CharacterTemplates, EverySkinIsAWholeRoosterOfItsOwnColour) {
  CharacterWorld w;
  // A set keeps equal colours once, so four entries at the end mean that no two skins share one.
  std::set<std::string> bodyColours;
  for (const char* name : {"Rooster", "RoosterWhite", "RoosterBlack", "RoosterGolden"}) {
    engine::GameObject* object =
        engine::Templates::Spawn(w.world(), name, Vec3(0, 0.05f, 0), engine::Quat::Identity());
    // Pointers that later lines follow are checked with ASSERT, which ends the test instead of
    // crashing on null; EXPECT is for those that are merely compared.
    ASSERT_NE(object, nullptr) << name;
    CharacterMotor* motor = object->GetComponent<CharacterMotor>();
    ASSERT_NE(motor, nullptr) << name;
    EXPECT_EQ(object->tag(), "Player");
    EXPECT_EQ(object->layer(), 8);
    EXPECT_NE(object->GetComponent<service::NetViewComponent>(), nullptr);
    EXPECT_NE(object->GetComponent<character::CharacterInputController>(), nullptr);
    // The motor has to have found the view on its own object, not just any view.
    EXPECT_EQ(motor->netView(), object->GetComponent<service::NetViewComponent>());
    ASSERT_NE(motor->characterController, nullptr);
    EXPECT_GT(motor->characterController->stepOffset(), 0.2f);
    EXPECT_EQ(motor->playerInfo.max_hp, 70);
    EXPECT_GT(motor->SpeedValue, 0);
    ASSERT_NE(motor->myJetPack, nullptr);
    EXPECT_EQ(motor->myJetPack->maxFuel, 15);
    EXPECT_NE(motor->myJetPack->jetPackBody, nullptr);
    ASSERT_NE(motor->characterAnimation, nullptr);
    ASSERT_NE(motor->characterAnimation->animator, nullptr);
    EXPECT_NE(motor->characterAnimation->animator->controller(), nullptr) << "the Rooster state machine";
    EXPECT_NE(motor->characterAnimation->topBody, nullptr);
    EXPECT_NE(motor->grenagePivot, nullptr);
    // The body needs its shape on this very object, since its shadow flag and colour are read from
    // there; the other parts may have theirs on a child.
    ASSERT_NE(object->transform().Find("Model/Body"), nullptr);
    EXPECT_TRUE(object->transform()
                    .Find("Model/Body")
                    ->gameObject()
                    .GetComponent<engine::ShapeRenderer>()
                    ->castShadow)
        << "the light casts the rooster's shadow";
    ASSERT_NE(motor->footstepsAudio, nullptr);
    EXPECT_NE(motor->footstepsAudio->clip, nullptr);
    EXPECT_NE(motor->BonusAudioSource, nullptr);
    EXPECT_NE(motor->bonusSounds.grounded, nullptr);
    EXPECT_NE(motor->bonusSounds.jump, nullptr);
    for (const char* part : {"Model/Body", "Model/Spine/Head", "Model/Spine/Head/Comb",
                             "Model/Spine/Head/Beak", "Model/Spine/Head/EyeLeft", "Model/Spine/Head/EyeRight",
                             "Model/LegLeft", "Model/LegRight", "Model/Tail"}) {
      // The paths are relative to the rooster's root, so moving a part under another parent in the
      // template fails here even if the part still exists.
      engine::Transform* found = object->transform().Find(part);
      ASSERT_NE(found, nullptr) << name << ": " << part;
      EXPECT_NE(found->gameObject().GetComponentInChildren<engine::ShapeRenderer>(), nullptr)
          << name << ": " << part;
    }
    const engine::GameObject& body = object->transform().Find("Model/Body")->gameObject();
    bodyColours.insert(core::GeneralUtils::ColorToHex(body.GetComponent<engine::ShapeRenderer>()->color));
    // The frame after Destroy lets the removal take effect, so the next skin does not spawn inside
    // this one at the same spot.
    w.world().Destroy(*object);
    w.Frames(1);
  }
  EXPECT_EQ(bodyColours.size(), 4u);
}

}  // namespace
}  // namespace charactertest
