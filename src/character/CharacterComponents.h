#pragma once

namespace engine {
class ComponentRegistry;
}

namespace character {

// Makes the character components available to template files under their class names:
// "CharacterMotor" (speeds, gravity, max_hp, the capsule, audio sources and their clips by name,
// killSXs as a list of clip names, bodyObjects, grenagePivot, characterAnimation), "DamageReciver2",
// "BodyPartDmgReceiver" (damageMultiplier, myPlayer, bodyPart "Body" or "Head"), "SmoothMove",
// "RotateObjectSync" (speed), "JetPack" (fuelCount, maxFuel, jetPackBody, jetFlames),
// "CharacterInputController", "CharacterAnimation" (animator, topBody, grenade), "CharacterPose" (animator,
// the legs and the wings), "CharacterAudioController" (audioSource and its clips by name) and
// "PlayerClothingManager" (the hats, eyes, beaks, shoes and right shoes containers).
void RegisterCharacterComponents(engine::ComponentRegistry& registry);

}  // namespace character
