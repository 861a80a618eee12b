/*
 * Builds object trees from template files and checks them down to single fields, references and
 * error texts. Nested instances, overrides, fields and references are all in place before
 * components wake; a Watcher records its target's speed in Awake, which makes that order visible.
 * Variants name another template and add to it or override parts of it, without changing the
 * template itself. A refused file yields no objects and a single error line. Scenes are built from
 * files in a similar way and replace what the world held, apart from objects marked to survive.
 */
#include "engine/templates/Templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestComponents.h"
#include "engine/math/MathExpect.h"

namespace templatestest {
namespace {

using mathtest::Near;
using mathtest::SameRotation;

class TemplatesTest : public ::testing::Test {
 protected:
  // Collects the error lines of the world's log in their order. Other levels are left out, so an
  // empty result does not mean an empty log.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const LogLine& line : world->logger().Lines()) {
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
  }

  std::unique_ptr<World> world = MakeTestWorld();
};

TEST_F(TemplatesTest, EveryFieldTypeReadsBackAsWritten) {
  GameObject* holder = Templates::Spawn(*world, "Samples/AllFields");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name(), "Holder");
  EXPECT_EQ(holder->tag(), "Player");
  EXPECT_EQ(holder->layer(), 8);
  EXPECT_TRUE(Near(holder->transform().localPosition(), Vec3(1, 2, 3)));
  EXPECT_TRUE(SameRotation(holder->transform().localRotation(), Quat::Euler(0, 90, 0)));
  EXPECT_TRUE(Near(holder->transform().localScale(), Vec3(2, 2, 2)));

  const Sample* s = holder->GetComponent<Sample>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->count, -7);
  EXPECT_EQ(s->speed, 2.5f);
  // Thirteen decimals need a double: a value passed through a float, good for about seven digits,
  // would fail this equality.
  EXPECT_EQ(s->precise, 0.1234567890123);
  EXPECT_EQ(s->label, "cock-a-doodle");
  EXPECT_EQ(s->offset, Vec2(0.5f, -1));
  EXPECT_EQ(s->target, Vec3(4, 5, 6));
  EXPECT_TRUE(SameRotation(s->facing, Quat::Euler(0, 90, 0)));
  EXPECT_EQ(s->tint, Color(1, 0.5f, 0.25f, 0.75f));
  // A colour byte of 128 becomes 128 / 255, about 0.502, and so differs from the 0.5 that tint
  // holds.
  EXPECT_EQ(s->hexTint, Color(1, 128 / 255.0f, 0, 1));
  EXPECT_EQ(s->kind, Kind::Big);
  EXPECT_EQ(s->kindByNumber, Kind::Big);
  EXPECT_EQ(s->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s->words, (std::vector<std::string>{"hat", "eyes"}));
  EXPECT_EQ(s->points, (std::vector<Vec3>{Vec3(0, 0, 0), Vec3(1, 1, 1)}));
  EXPECT_EQ(s->kinds, (std::vector<Kind>{Kind::Small, Kind::Big}));
  EXPECT_EQ(s->bullet, "Bullet");

  // References are compared with the objects found by path in this instance, so a link into any
  // other copy would fail. Body's Mover is disabled and the head inactive, which must not keep
  // them from being linked.
  GameObject* body = &holder->transform().Find("Body")->gameObject();
  EXPECT_EQ(s->head, &holder->transform().Find("Body/Head")->gameObject());
  EXPECT_EQ(s->body, &body->transform());
  EXPECT_EQ(s->mover, body->GetComponent<Mover>());
  EXPECT_EQ(s->moverRef.Get(), body->GetComponent<Mover>());
  ASSERT_EQ(s->spawnPoints.size(), 2u);
  EXPECT_EQ(s->spawnPoints[0], holder->transform().Find("Spawns/A"));
  EXPECT_EQ(s->spawnPoints[1], holder->transform().Find("Spawns/B"));
  EXPECT_EQ(s->self, holder);
  EXPECT_EQ(s->nothing, nullptr);

  EXPECT_EQ(body->GetComponent<Mover>()->speed, 3);
  EXPECT_FALSE(body->GetComponent<Mover>()->enabled());
  EXPECT_FALSE(s->head->activeSelf());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TemplatesTest, ReferencesAreSetBeforeAnythingWakes) {
  // The watcher sits on the root and wakes before the body it reads is even built further down.
  GameObject* rooster = Templates::Spawn(*world, "Characters/Rooster");
  ASSERT_NE(rooster, nullptr);
  // Reading 3 needs two things done before Awake: the target linked, and the Mover's speed filled
  // in.
  EXPECT_EQ(rooster->GetComponent<Watcher>()->speedSeenInAwake, 3);
}

TEST_F(TemplatesTest, InstancesTakeTheirOverridesAndCanBeReferencedInto) {
  GameObject* squad = Templates::Spawn(*world, "Squad", Vec3(0, 0, 10), Quat::Identity());
  ASSERT_NE(squad, nullptr);
  EXPECT_EQ(squad->name(), "Squad");
  Transform* alpha = squad->transform().Find("Alpha");
  Transform* beta = squad->transform().Find("Beta");
  ASSERT_TRUE(alpha && beta);
  // Alpha sits at (-2, 0, 0) under a root placed at z = 10 without rotation, which gives (-2, 0,
  // 10) in the world.
  EXPECT_TRUE(Near(alpha->position(), Vec3(-2, 0, 10)));
  EXPECT_TRUE(SameRotation(beta->localRotation(), Quat::Euler(0, 180, 0)));
  EXPECT_EQ(beta->gameObject().tag(), "Player");
  // The squad's own watcher points at a Mover inside the nested Beta, so a template can refer into
  // the instances it contains.
  EXPECT_EQ(squad->GetComponent<Watcher>()->target, beta->Find("Body")->gameObject().GetComponent<Mover>());
  // Each instance resolves its own references inside itself.
  EXPECT_EQ(alpha->gameObject().GetComponent<Watcher>()->target,
            alpha->Find("Body")->gameObject().GetComponent<Mover>());
}

TEST_F(TemplatesTest, AVariantTemplateBuildsTheTemplateItNames) {
  GameObject* big = Templates::Spawn(*world, "Samples/BigRooster");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->name(), "BigRooster");
  EXPECT_EQ(big->tag(), "Player");
  // Spawned without a position, the root keeps the one from its file instead of moving to the
  // origin.
  EXPECT_TRUE(Near(big->transform().localPosition(), Vec3(0, 0, 1)));
  EXPECT_EQ(big->GetComponent<Watcher>()->speedSeenInAwake, 3);
}

TEST_F(TemplatesTest, AVariantAddsItsComponentsToThoseOfTheTemplatesItNames) {
  // A variant of a variant: the base's watcher and body, the middle's position, its own sample.
  GameObject* armed = Templates::Spawn(*world, "Samples/ArmedRooster");
  ASSERT_NE(armed, nullptr);
  EXPECT_EQ(armed->name(), "ArmedRooster");
  EXPECT_TRUE(Near(armed->transform().localPosition(), Vec3(0, 0, 1)));
  // The count also shows that two levels of naming do not add the base's watcher twice, and that
  // the transform is not among the components.
  ASSERT_EQ(armed->components().size(), 2u);  // the watcher and the sample
  EXPECT_EQ(armed->GetComponent<Watcher>()->speedSeenInAwake, 3);
  const Sample* sample = armed->GetComponent<Sample>();
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->count, 4);
  // The sample is added by the variant but points at a Body that comes from the base, so its
  // references have to be resolved in the combined tree.
  EXPECT_EQ(sample->mover, armed->transform().Find("Body")->gameObject().GetComponent<Mover>());
  // The templates it names are unchanged.
  EXPECT_EQ(Templates::Spawn(*world, "Samples/BigRooster")->GetComponent<Sample>(), nullptr);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TemplatesTest, AVariantOverridesTransformsAndFieldsOfTheTreeItNames) {
  // Overrides are applied before anything wakes: the base's watcher reads the overridden speed.
  GameObject* fast = Templates::Spawn(*world, "Samples/FastRooster");
  ASSERT_NE(fast, nullptr);
  Transform* body = fast->transform().Find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(Near(body->localPosition(), Vec3(0, 2, 0)));
  EXPECT_TRUE(Near(fast->transform().localScale(), Vec3(1, 1, 3)));
  EXPECT_EQ(fast->GetComponent<Watcher>()->speedSeenInAwake, 7);

  // A variant of a variant: the outer override has the last word, the inner one's others stay.
  GameObject* faster = Templates::Spawn(*world, "Samples/FasterRooster");
  ASSERT_NE(faster, nullptr);
  // The speed goes from 3 in the base to 7 in FastRooster and 9 here. Body's height goes from 1 to
  // 2 and stays there, since an outer override replaces just what it names.
  EXPECT_EQ(faster->GetComponent<Watcher>()->speedSeenInAwake, 9);
  EXPECT_TRUE(Near(faster->transform().Find("Body")->localPosition(), Vec3(0, 2, 0)));

  // The template named is unchanged.
  GameObject* plain = Templates::Spawn(*world, "Characters/Rooster");
  // Spawned after the variants in the same world, where parsed templates are kept: overrides
  // written into the shared copy would show up here as a speed of 7 or 9.
  EXPECT_EQ(plain->GetComponent<Watcher>()->speedSeenInAwake, 3);
  EXPECT_TRUE(Near(plain->transform().Find("Body")->localPosition(), Vec3(0, 1, 0)));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TemplatesTest, AVariantOverridesReferencesAndObjectsInsideTheInstancesOfItsBase) {
  GameObject* squad = Templates::Spawn(*world, "Samples/RegroupedSquad");
  ASSERT_NE(squad, nullptr);
  Transform* alpha = squad->transform().Find("Alpha");
  Transform* beta = squad->transform().Find("Beta");
  ASSERT_TRUE(alpha && beta);
  EXPECT_TRUE(Near(alpha->localPosition(), Vec3(-5, 0, 0)));
  EXPECT_TRUE(SameRotation(alpha->localRotation(), Quat::Euler(0, 90, 0)));
  EXPECT_TRUE(Near(beta->localPosition(), Vec3(2, 0, 0)));
  const Mover* alphaMover = alpha->Find("Body")->gameObject().GetComponent<Mover>();
  const Mover* betaMover = beta->Find("Body")->gameObject().GetComponent<Mover>();
  // In Squad the root watches Beta's Mover and each rooster its own. Here the root watches
  // Alpha's, Alpha watches Beta's, and Beta still watches its own, so an override can reach into a
  // nested instance and link it to its neighbour.
  EXPECT_EQ(squad->GetComponent<Watcher>()->target, alphaMover);
  EXPECT_EQ(squad->GetComponent<Watcher>()->speedSeenInAwake, 6);
  EXPECT_EQ(alpha->gameObject().GetComponent<Watcher>()->target, betaMover);
  EXPECT_EQ(beta->gameObject().GetComponent<Watcher>()->target, betaMover);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TemplatesTest, SpawnPlacesTheRootInTheWorldUnderItsParent) {
  GameObject& parent = world->CreateObject("Parent");
  parent.transform().SetPosition(Vec3(100, 0, 0));
  // Position and rotation are given in world space even under a parent: with the parent at x =
  // 100, the local x works out as -99. The name may also carry its .json ending.
  GameObject* rooster = Templates::Spawn(*world, "Characters/Rooster.json", Vec3(1, 2, 3),
                                         Quat::Euler(0, 45, 0), &parent.transform());
  ASSERT_NE(rooster, nullptr);
  EXPECT_EQ(rooster->transform().parent(), &parent.transform());
  EXPECT_TRUE(Near(rooster->transform().position(), Vec3(1, 2, 3)));
  EXPECT_TRUE(SameRotation(rooster->transform().rotation(), Quat::Euler(0, 45, 0)));
}

TEST_F(TemplatesTest, ParsedFilesAreKeptPerWorld) {
  std::string error;
  Templates& templates = world->Get<Templates>();
  auto first = templates.Load("Characters/Rooster", error);
  // Equal pointers show that the short name leads to the parsed file already kept under the full
  // one. A second world parses its own copy.
  EXPECT_EQ(templates.Load("Rooster", error), first);
  EXPECT_NE(MakeTestWorld()->Get<Templates>().Load("Characters/Rooster", error), first);
}

TEST_F(TemplatesTest, SceneLoadReplacesTheSceneAndKeepsSurvivors) {
  InstallSceneLoader(*world);
  GameObject& keeper = world->CreateObject("Keeper");
  world->DontDestroyOnLoad(keeper);
  ASSERT_TRUE(world->LoadScene("Yard"));
  EXPECT_EQ(world->sceneName(), "Yard");

  GameObject* holder = world->Find("Holder");
  GameObject* hero = world->Find("Hero");
  ASSERT_TRUE(holder && hero);
  const Sample* sample = holder->GetComponent<Sample>();
  ASSERT_EQ(sample->spawnPoints.size(), 1u);
  EXPECT_EQ(sample->spawnPoints[0],
            world->Find("Arena/Spawns/A") ? &world->Find("Arena/Spawns/A")->transform() : nullptr);
  // Holder's sample points into Hero's tree, so references in a scene may cross from one object's
  // tree to another's.
  EXPECT_EQ(sample->mover, world->Find("Hero/Body")->GetComponent<Mover>());
  EXPECT_TRUE(Near(hero->transform().position(), Vec3(0, 0, 3)));

  ASSERT_TRUE(world->LoadScene("Barn"));
  world->Step(0.02);
  EXPECT_EQ(world->Find("Holder"), nullptr);
  EXPECT_EQ(world->Find("Hero"), nullptr);
  EXPECT_NE(world->Find("Hay"), nullptr);
  EXPECT_FALSE(world->Find("Trough")->activeSelf());
  EXPECT_EQ(world->Find("Keeper"), &keeper);
  // Keeper, Hay and Trough: Yard's objects are gone, and the survivor counts along with those of
  // the new scene.
  EXPECT_EQ(world->objects().size(), 3u);
}

struct Refusal {
  const char* name;  // a template under Bad/, or a scene
  bool scene;
  std::string message;  // the start of the one error line
};

// Messages run from file to object path, field and reason. Indices start at 0, and an override
// adds its target path in brackets, as in overrides[1](Body). LeavesTemplate shows the limit of
// "..": from Root/Body the first step reaches Root and the second leaves the tree. In
// BrokenInclude the inner file's message follows the place in the outer file. The name of a row is
// what gets built, so a new row needs a file of that name under Bad/ or among the scenes.
const std::vector<Refusal> REFUSALS = {
    {"UnknownComponent", false,
     "templates/Bad/UnknownComponent.json: Root/Body: components[0].type: unknown component type \"Flyer\""},
    {"UnknownField", false,
     "templates/Bad/UnknownField.json: Root/Body/Head: Mover.sped: unknown field of Mover"},
    {"WrongType", false,
     "templates/Bad/WrongType.json: Root/Body: Mover.speed: expected a number, got a string"},
    {"BadReference", false,
     "templates/Bad/BadReference.json: Root: Watcher.target: no object at \"Body/Hed\""},
    {"LeavesTemplate", false,
     "templates/Bad/LeavesTemplate.json: Root/Body: Watcher.target: \"../..\" leads out of the template"},
    {"ReferenceWithoutComponent", false,
     "templates/Bad/ReferenceWithoutComponent.json: Root: Watcher.target: the object at \"Body\" has no "
     "Mover"},
    {"UnknownTemplate", false,
     "templates/Bad/UnknownTemplate.json: Root/Ghost: template: unknown template \"Characters/Nobody\""},
    {"UnknownTemplateField", false,
     "templates/Bad/UnknownTemplateField.json: Root: Sample.bullet: unknown template \"Nope\""},
    {"IncludesItself", false,
     "templates/Bad/IncludesItself.json: Root/Again: template: template \"Bad/IncludesItself\" includes "
     "itself"},
    {"BrokenInclude", false,
     "templates/Bad/BrokenInclude.json: Root/Inner: template: templates/Bad/WrongType.json: Root/Body: "
     "Mover.speed: "},
    {"VariantBadReference", false,
     "templates/Bad/VariantBadReference.json: Root: Sample.mover: no object at \"Bdy\""},
    {"OverrideNoObject", false,
     "templates/Bad/OverrideNoObject.json: Root: overrides[0].path: no object at \"Bdy\" in "
     "templates/Characters/Rooster.json"},
    {"OverrideNoComponent", false,
     "templates/Bad/OverrideNoComponent.json: Root: overrides[0](Body).type: the object at \"Body\" in "
     "templates/Characters/Rooster.json has no Watcher"},
    {"OverrideTwoComponents", false,
     "templates/Bad/OverrideTwoComponents.json: Root: overrides[0](.).type: the object at \".\" in "
     "templates/Bad/TwoWatchers.json has 2 components Watcher"},
    {"OverrideUnknownType", false,
     "templates/Bad/OverrideUnknownType.json: Root: overrides[0](Body).type: unknown component type "
     "\"Flyer\""},
    {"OverrideUnknownField", false,
     "templates/Bad/OverrideUnknownField.json: Root: overrides[1](Body): Mover.sped: unknown field of Mover"},
    {"OverrideWrongType", false,
     "templates/Bad/OverrideWrongType.json: Root: overrides[0](Body): Mover.speed: expected a number, got a "
     "string"},
    {"OverrideBadReference", false,
     "templates/Bad/OverrideBadReference.json: Root: overrides[0](.): Watcher.target: no object at \"Bdy\""},
    {"OverrideRootPosition", false,
     "templates/Bad/OverrideRootPosition.json: Root: overrides[0](.).position: the root's position and "
     "rotation are the instance's own"},
    {"OverrideNothing", false,
     "templates/Bad/OverrideNothing.json: Root: overrides[0](Body): an override that changes nothing"},
    {"OverrideFieldsWithoutType", false,
     "templates/Bad/OverrideFieldsWithoutType.json: Root: overrides[0](Body).fields: fields need the "
     "component's \"type\""},
    {"OverrideWithoutTemplate", false,
     "templates/Bad/OverrideWithoutTemplate.json: Root: overrides: unknown field of an object"},
    {"UnknownEnumName", false,
     "templates/Bad/UnknownEnumName.json: Root: Sample.kind: unknown Kind \"Huge\""},
    {"BadListItem", false,
     "templates/Bad/BadListItem.json: Root: Sample.numbers[1]: expected an integer, got a string"},
    {"UnknownObjectKey", false,
     "templates/Bad/UnknownObjectKey.json: Root/Body: colour: unknown field of an object"},
    {"BadLayer", false, "templates/Bad/BadLayer.json: Root/Body: layer: a layer is 0 to 31"},
    {"BadColour", false, "templates/Bad/BadColour.json: Root: Sample.tint: expected a colour"},
    {"Malformed", false, "templates/Bad/Malformed.json: malformed JSON: parse error at line 3"},
    {"BadScene", true, "scenes/BadScene.json: Holder: Sample.body: no object at \"../Arina\""},
};

TEST_F(TemplatesTest, RefusedFilesNameFileObjectAndFieldAndLeaveNothing) {
  for (const Refusal& refusal : REFUSALS) {
    SCOPED_TRACE(refusal.name);
    // The rows share one world whose log keeps growing, so both counts are taken afresh for each
    // row and the differences are checked.
    const size_t objectsBefore = world->objects().size();
    const size_t errorsBefore = Errors().size();
    if (refusal.scene) {
      // BuildScene is called directly, so this row does not need the scene loader that LoadScene
      // uses.
      EXPECT_FALSE(world->Get<Templates>().BuildScene(refusal.name));
    } else {
      EXPECT_EQ(Templates::Spawn(*world, std::string("Bad/") + refusal.name), nullptr);
    }
    EXPECT_EQ(world->objects().size(), objectsBefore);
    const std::vector<std::string> errors = Errors();
    // A refusal that also logged follow-up errors would fail here. Stopping on a mismatch also
    // keeps back() below from being called on an empty list.
    ASSERT_EQ(errors.size(), errorsBefore + 1);
    // Just the beginning is compared, since a row may stop before the message ends, as
    // BrokenInclude does; a failure prints the whole line.
    EXPECT_EQ(errors.back().substr(0, refusal.message.size()), refusal.message) << errors.back();
  }
}

TEST_F(TemplatesTest, NamesOutsideTheTemplatesFolderAreRefused) {
  // These names climb out with "..", start at the file system's root, hold an empty path part, or
  // match no file. Samples//Bullet is refused although Samples/Bullet is a template, so such a
  // name is not tidied up first.
  for (const char* name : {"../scenes/Yard", "/etc/passwd", "Samples//Bullet", "NoSuchThing"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Templates::Spawn(*world, name), nullptr);
  }
  EXPECT_EQ(world->objects().size(), 0u);
}

}  // namespace
}  // namespace templatestest
