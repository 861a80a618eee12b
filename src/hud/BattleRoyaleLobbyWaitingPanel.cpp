/*
 * Holds a battle-royale match in its waiting state until the room is full. Awake raises the
 * waiting flag and subscribes to joins and departures, which update the count; a join that fills
 * the room starts the StartGame routine. That routine ends the subscriptions, waits briefly, asks
 * the match controller to start and lowers the flag. OnDestroy lowers it too if the panel goes
 * away earlier.
 */
#include "hud/BattleRoyaleLobbyWaitingPanel.h"

#include <string>

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/client/NetworkClient.h"

namespace hud {

namespace {

bool IsBattleRoyale(core::GameMode mode) {
  return mode == core::GameMode::BattleRoyalePvP || mode == core::GameMode::BattleRoyaleTeams;
}

}  // namespace

BattleRoyaleLobbyWaitingPanel* BattleRoyaleLobbyWaitingPanel::instance(engine::World& world) {
  return world.Singleton<BattleRoyaleLobbyWaitingPanel>();
}

void BattleRoyaleLobbyWaitingPanel::Awake() {
  if (!IsBattleRoyale(net::MultiplayerController::gameType(world()))) {
    // Leaves before registering or subscribing, so in other modes the waiting flag is untouched
    // and registered_ stays false.
    gameObject().SetActive(false);
    return;
  }
  registered_ = world().RegisterSingleton<BattleRoyaleLobbyWaitingPanel>(*this);
  SetWaiting(true);
  // The match controller tells before it lists the newcomer, so AllPlayers() holds it already (as
  // our own character, or among the others).
  playerJoined_ = match::GameController::PlayerJoined(world()).Subscribe([this](character::CharacterMotor&) {
    const match::GameController* controller = match::GameController::instance(world());
    if (!controller) return;
    const size_t count = controller->AllPlayers().size();
    ShowCount(count);
    // In a room for 10 the tenth character starts the game; a higher count does so too.
    if (static_cast<int>(count) >= RoomSize()) StartRoutine(StartGame());
  });
  playerLeft_ =
      match::GameController::PlayerDisconnected(world()).Subscribe([this](character::CharacterMotor&) {
        const match::GameController* controller = match::GameController::instance(world());
        // The leaver is still listed.
        if (controller) ShowCount(controller->AllPlayersNotDublicated().size() - 1);
      });
}

void BattleRoyaleLobbyWaitingPanel::Start() {
  if (maxPlayersText) maxPlayersText->text = std::to_string(RoomSize());
  // An object assigned beforehand takes precedence over the search by name.
  if (!GO) GO = world().Find(LOBBY_OBJECT_NAME);
}

void BattleRoyaleLobbyWaitingPanel::OnDestroy() {
  // A panel that hid itself in Awake never raised the flag, so it must not lower it.
  if (registered_) SetWaiting(false);
}

int BattleRoyaleLobbyWaitingPanel::RoomSize() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  // The joined room's own limit comes first; the mode's usual size stands in when there is no
  // client or room.
  const service::NetRoom* room = client ? client->CurrentRoom() : nullptr;
  return room ? room->maxPlayers
              : net::MultiplayerController::MaxPlayersCountPerMode(
                    net::MultiplayerController::gameType(world()));
}

void BattleRoyaleLobbyWaitingPanel::SetWaiting(bool waiting) {
  // The panel's field and the characters' world-wide flag are changed together here to keep them
  // equal.
  isWaiting = waiting;
  character::CharacterMotor::BattleRoyaleLobbyWaiting(world()) = waiting;
}

void BattleRoyaleLobbyWaitingPanel::ShowCount(size_t count) {
  if (currentPlayersText) currentPlayersText->text = std::to_string(count);
}

engine::Routine BattleRoyaleLobbyWaitingPanel::StartGame() {
  if (gameStartSoundNope) gameStartSoundNope->Play();
  // From here on, joins and departures neither start the routine again nor change the displayed
  // count.
  playerJoined_.Reset();
  playerLeft_.Reset();
  if (GO) GO->SetActive(false);
  co_await engine::Seconds(START_DELAY);
  if (match::GameController* controller = match::GameController::instance(world())) {
    controller->StartBattleRoyaleGame();
  }
  // Lowered only after the delay and the start request, so the characters still count as waiting
  // during those 0.6 seconds.
  SetWaiting(false);
  gameObject().SetActive(false);
}

}  // namespace hud
