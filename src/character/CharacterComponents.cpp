/*
 * Binds the fields of the character components to the names that template files use, so a template
 * can wire up and tune a character. Plain members are bound with a member pointer; max_hp and the
 * audio clips need a setter, because the value written in the template is not what the member
 * stores or where it sits. The two setter factories at the top turn a clip's name into a shared
 * clip from the world's AudioClips service. Registration only hands these bindings to the
 * registry; a setter acts later, on the component it is given.
 */
#include "character/CharacterComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "character/AnimationsEventsHandler.h"
#include "character/BodyPartDmgReceiver.h"
#include "character/CharacterAnimation.h"
#include "character/CharacterAudioController.h"
#include "character/CharacterInputController.h"
#include "character/CharacterMotor.h"
#include "character/CharacterPose.h"
#include "character/DamageReciver2.h"
#include "character/JetPack.h"
#include "character/PlayerClothingManager.h"
#include "character/RotateObjectSync.h"
#include "character/SmoothMove.h"
#include "core/BodyPart.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/templates/ComponentRegistry.h"

namespace character {

namespace {

// Looks in the component's own world, so a clip setter may run only on a component that already
// belongs to one. The code that plays these clips tests the pointer first, so an empty result is
// silent.
std::shared_ptr<const engine::AudioClip> Clip(engine::Component& component, const std::string& name) {
  return component.world().Get<engine::AudioClips>().Find(name);
}

// A clip field written as the clip's name.
template <class T>
auto ClipSetter(std::shared_ptr<const engine::AudioClip> T::*member) {
  // The member pointer is captured by value, so the returned setter stays usable after this
  // factory has returned. T follows from the argument: passing deathSound of
  // CharacterAudioController gives a setter for that class.
  return [member](T& component, const std::string& name) { component.*member = Clip(component, name); };
}

// The bonus clips sit in the nested bonusSounds struct, which a plain member pointer of
// CharacterMotor cannot reach, hence a second factory that goes through that struct.
auto BonusClipSetter(std::shared_ptr<const engine::AudioClip> CharacterMotor::BonusSounds::*member) {
  return [member](CharacterMotor& motor, const std::string& name) {
    motor.bonusSounds.*member = Clip(motor, name);
  };
}

}  // namespace

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
  using Sounds = CharacterMotor::BonusSounds;
  // max_hp lives inside playerInfo, so it needs a setter too. It changes only the limit: the
  // current hit points are filled from it once, at the start of CharacterMotor::StartUp, so a
  // template has to be applied before that runs.
  registry.Register<CharacterMotor>("CharacterMotor")
      .Field("SpeedValue", &CharacterMotor::SpeedValue)
      .Field("gravity", &CharacterMotor::gravity)
      .Field("jumpSpeed", &CharacterMotor::jumpSpeed)
      .Property<int>("max_hp", [](CharacterMotor& motor, const int& hp) { motor.playerInfo.max_hp = hp; })
      .Field("characterController", &CharacterMotor::characterController)
      .Field("characterAnimation", &CharacterMotor::characterAnimation)
      .Field("characterAudioController", &CharacterMotor::characterAudioController)
      .Field("footstepsAudio", &CharacterMotor::footstepsAudio)
      .Field("BonusAudioSource", &CharacterMotor::BonusAudioSource)
      .Property<std::string>("lifeHeart", BonusClipSetter(&Sounds::lifeHeart))
      .Property<std::string>("ammo", BonusClipSetter(&Sounds::ammo))
      .Property<std::string>("jump", BonusClipSetter(&Sounds::jump))
      .Property<std::string>("grounded", BonusClipSetter(&Sounds::grounded))
      .Property<std::vector<std::string>>("killSXs",
                                          [](CharacterMotor& motor, const std::vector<std::string>& names) {
                                            // The list in the template replaces the old one;
                                            // without this, applying a second template would
                                            // append its names to the clips already there.
                                            motor.killSXs.clear();
                                            // One entry is kept per name, in the written order. An
                                            // empty entry does no harm, because the death effect
                                            // tests the clip it has picked.
                                            for (const std::string& name : names)
                                              motor.killSXs.push_back(Clip(motor, name));
                                          })
      .Field("bodyObjects", &CharacterMotor::bodyObjects)
      .Field("grenagePivot", &CharacterMotor::grenagePivot)
      .Field("hudPivot", &CharacterMotor::hudPivot);
  // Supplies the two words a template may write for the bodyPart field of BodyPartDmgReceiver
  // below. A new body part needs its word added here as well.
  registry.RegisterEnum<core::BodyPart>("BodyPart",
                                        {{"Body", core::BodyPart::Body}, {"Head", core::BodyPart::Head}});
  // Registered without fields: a template can name the component but has nothing to set on it. The
  // same holds for SmoothMove and CharacterInputController.
  registry.Register<DamageReciver2>("DamageReciver2");
  registry.Register<BodyPartDmgReceiver>("BodyPartDmgReceiver")
      .Field("damageMultiplier", &BodyPartDmgReceiver::damageMultiplier)
      .Field("myPlayer", &BodyPartDmgReceiver::myPlayer)
      .Field("bodyPart", &BodyPartDmgReceiver::bodyPart);
  registry.Register<SmoothMove>("SmoothMove");
  registry.Register<RotateObjectSync>("RotateObjectSync").Field("speed", &RotateObjectSync::speed);
  registry.Register<JetPack>("JetPack")
      .Field("fuelCount", &JetPack::fuelCount)
      .Field("maxFuel", &JetPack::maxFuel)
      .Field("jetPackBody", &JetPack::jetPackBody)
      .Field("jetFlames", &JetPack::jetFlames);
  registry.Register<CharacterInputController>("CharacterInputController");
  // Only the links to the model's parts are bound. The characterMotor link and the two run keys
  // are not, so a template cannot set them.
  registry.Register<CharacterAnimation>("CharacterAnimation")
      .Field("animator", &CharacterAnimation::animator)
      .Field("topBody", &CharacterAnimation::topBody)
      .Field("grenade", &CharacterAnimation::grenade);
  registry.Register<CharacterPose>("CharacterPose")
      .Field("animator", &CharacterPose::animator)
      .Field("leftLeg", &CharacterPose::leftLeg)
      .Field("rightLeg", &CharacterPose::rightLeg)
      .Field("leftWing", &CharacterPose::leftWing)
      .Field("rightWing", &CharacterPose::rightWing);
  registry.Register<AnimationsEventsHandler>("AnimationsEventsHandler")
      .Field("characterMotor", &AnimationsEventsHandler::characterMotor)
      .Field("grenade", &AnimationsEventsHandler::grenade);
  registry.Register<PlayerClothingManager>("PlayerClothingManager")
      .Field("hatsContainer", &PlayerClothingManager::hatsContainer)
      .Field("eyesContainer", &PlayerClothingManager::eyesContainer)
      .Field("beaksContainer", &PlayerClothingManager::beaksContainer)
      .Field("shoesContainer", &PlayerClothingManager::shoesContainer)
      .Field("rightShoesContainer", &PlayerClothingManager::rightShoesContainer);
  // The source is bound directly as a link, while the two clips are written by name and looked up
  // when the setter runs.
  registry.Register<CharacterAudioController>("CharacterAudioController")
      .Field("audioSource", &CharacterAudioController::audioSource)
      .Property<std::string>("makeKillSound", ClipSetter(&CharacterAudioController::makeKillSound))
      .Property<std::string>("deathSound", ClipSetter(&CharacterAudioController::deathSound));
}

}  // namespace character
