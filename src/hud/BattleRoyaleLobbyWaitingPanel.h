#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

namespace hud {

// The battle-royale lobby's waiting panel, in BattleRoyalePvP and BattleRoyaleTeams only (elsewhere
// it hides itself). It counts the characters present against the room's size; once every client's own
// count reaches the room's size it starts the game there: it plays its sound, hides the lobby (GO, or
// the scene's "BattleRoyaleLobby"), and 0.6 s later asks the match controller to start the battle
// (which the master client alone sends) and hides itself. Until then the characters ignore hits on
// their body parts (isWaiting).
class BattleRoyaleLobbyWaitingPanel : public engine::Component {
 public:
  static constexpr const char* LOBBY_OBJECT_NAME = "BattleRoyaleLobby";
  static constexpr double START_DELAY = 0.6;

  // The panel of the world's battle-royale match, or null.
  static BattleRoyaleLobbyWaitingPanel* instance(engine::World& world = engine::World::Current());

  bool isWaiting = true;
  engine::Text* maxPlayersText = nullptr;
  engine::Text* currentPlayersText = nullptr;
  engine::AudioSource* gameStartSoundNope = nullptr;
  engine::GameObject* GO = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int RoomSize() const;
  void SetWaiting(bool waiting);
  void ShowCount(size_t count);
  engine::Routine StartGame();

  bool registered_ = false;
  core::Subscription playerJoined_, playerLeft_;
};

}  // namespace hud
