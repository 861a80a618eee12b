/*
 * Binds the companion component classes to the names that scene and template files use, and their
 * public fields to keys. The fields of the bot base class go through one template helper, so both
 * bot kinds accept the same keys, and the derived kind adds its own after them. It only describes
 * the types to the registry it is given.
 */
#include "companions/CompanionComponents.h"

#include <string>

#include "companions/Bodyguard.h"
#include "companions/BodyguardsWidget.h"
#include "companions/BotAnimEvents.h"
#include "companions/BotController.h"
#include "companions/DragonFireAttackEvents.h"
#include "companions/InvZombie.h"
#include "companions/SantaGirlBodyguard.h"
#include "companions/ZombieManager.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace companions {

namespace {

// The fields every bot kind shares.
template <class T>
engine::ComponentTypeBuilder<T>& BotFields(engine::ComponentTypeBuilder<T>& builder) {
  // The member pointers are taken through T, so for InvZombie they reach the fields inherited from
  // BotController. A key added here becomes known to both bot kinds at once.
  return builder.Field("animator", &T::animator)
      .Field("agent", &T::agent)
      .Field("damagePerAttack", &T::damagePerAttack)
      .Field("attackDist", &T::attackDist)
      .Field("hp", &T::hp)
      .Field("attackTypesCount", &T::attackTypesCount)
      .Field("UpdateTargetPeriod", &T::UpdateTargetPeriod)
      .Field("destroyingDuration", &T::destroyingDuration)
      .Field("myVoiceAudio", &T::myVoiceAudio)
      .Field("hitAudio", &T::hitAudio)
      .template Property<std::string>("dieSound", [](T& bot, const std::string& name) {
        // A file carries only the clip's name; it is resolved here through the bot's own world,
        // and the bot keeps the clip by shared pointer.
        bot.dieSound = bot.world().template Get<engine::AudioClips>().Find(name);
      });
}

}  // namespace

void RegisterCompanionComponents(engine::ComponentRegistry& registry) {
  auto bot = registry.Register<BotController>("BotController");
  BotFields(bot);
  auto zombie = registry.Register<InvZombie>("InvZombie");
  // InvZombie::Awake replaces useNavMesh when the world has an arena, so the value from a file
  // counts only without one.
  BotFields(zombie)
      .Field("characterController", &InvZombie::characterController)
      .Field("useNavMesh", &InvZombie::useNavMesh);
  registry.Register<BotAnimEvents>("BotAnimEvents").Field("myBot", &BotAnimEvents::myBot);
  registry.Register<DragonFireAttackEvents>("DragonFireAttackEvents")
      .Field("fire", &DragonFireAttackEvents::fire);
  // Bodyguard does not go through BotFields, so a change to the shared list does not reach its
  // keys of the same names.
  registry.Register<Bodyguard>("Bodyguard")
      .Field("hp", &Bodyguard::hp)
      .Field("animator", &Bodyguard::animator)
      .Field("damagePerAttack", &Bodyguard::damagePerAttack)
      .Field("attackDist", &Bodyguard::attackDist)
      .Field("hitAudio", &Bodyguard::hitAudio)
      .Field("minDistToOwner", &Bodyguard::minDistToOwner)
      .Field("speed", &Bodyguard::speed)
      .Field("characterController", &Bodyguard::characterController);
  registry.Register<SantaGirlBodyguard>("SantaGirlBodyguard");
  registry.Register<BodyguardsWidget>("BodyguardsWidget")
      .Field("callButton", &BodyguardsWidget::callButton)
      .Field("scrollContent", &BodyguardsWidget::scrollContent)
      .TemplateField("bodyguardButtonPrefab", &BodyguardsWidget::bodyguardButtonPrefab)
      .Field("scroll", &BodyguardsWidget::scroll)
      .Field("currentBodyguardIcon", &BodyguardsWidget::currentBodyguardIcon);
  // The order of the names matters: ZombieManager::KindsInWave opens the list from the front.
  registry.Register<ZombieManager>("ZombieManager").Field("zombieTemplates", &ZombieManager::zombieTemplates);
}

}  // namespace companions
