/*
 * Carries chat from one player's keyboard to the logs of the room and adds the lines for joining,
 * death and leaving. OpenKeyboard starts the typing, Update polls the keyboard and broadcasts the
 * finished text, and AddMessageR turns the call into a log line on each receiver. Awake must find
 * the character before Start reads its nickname; that name then sets the length limit at both
 * sending and receiving. Names pass through CleanMessage before they are shown.
 */
#include "hud/ChatController.h"

#include <algorithm>
#include <functional>

#include "character/CharacterMotor.h"
#include "core/GeneralUtils.h"
#include "core/IGameWindow.h"
#include "core/NetView.h"
#include "data/LocalizatioManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "hud/ChatKeyboard.h"
#include "hud/ChatLog.h"
#include "match/GameController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace hud {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "é" is C3 A9: C3 counts, A9
// masks to 0x80 and does not, giving 1.
int CodePoints(std::string_view text) {
  return static_cast<int>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// A ten-character name leaves 45 - 1 - 10 = 34 characters; a name of 44 or more leaves 0, not a
// negative limit.
int ChatController::MessageLimit(std::string_view playerName) {
  return std::max(0, MAX_MESSAGE_LENGTH - 1 - CodePoints(playerName));
}

std::string ChatController::CleanMessage(std::string_view message, int limit) {
  std::string clean;
  int count = 0;
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '<' || c == '>') continue;
    const bool starts = (byte & 0xC0) != 0x80;
    // The limit is tested only where a character starts, so the trailing bytes of the last one
    // kept still get in and it is not cut in half. With limit 2, "abc" stops at the c and gives
    // "ab".
    if (starts && count++ == limit) break;
    clean += c;
  }
  return clean;
}

void ChatController::Awake() {
  if (!myPlayer) myPlayer = GetComponent<character::CharacterMotor>();
  if (auto* view = GetComponent<core::NetView>()) {
    // Only the character's own player speaks on it.
    view->On("AddMessageR", core::RpcFrom::Owner,
             std::function<void(std::string)>([this](const std::string& m) { AddMessageR(m); }));
  }
}

void ChatController::Start() {
  if (!world().Singleton<core::IGameWindow>() || !myPlayer) {
    world().Destroy(*this);
    return;
  }
  _playerName = OwnerNickname();
  AddChatLine(data::InterfaceText(world(), "joined_game", CleanMessage(_playerName, MAX_MESSAGE_LENGTH)));
  crashed_ = myPlayer->PlayerCrashed.Subscribe(
      [this](character::CharacterMotor& dead) { WriteFragMsgR(dead.lastKillerId); });
}

void ChatController::Update() {
  if (!touchScreenKeyboard || !touchScreenKeyboard->done()) return;
  // Taken before Close, which clears the keyboard's message.
  const std::string message = CleanMessage(touchScreenKeyboard->message(), MessageLimit(_playerName));
  touchScreenKeyboard->Close();
  touchScreenKeyboard = nullptr;
  core::NetView* view = GetComponent<core::NetView>();
  if (view && !message.empty()) view->RPC("AddMessageR", core::RpcTarget::All, message);
}

void ChatController::OnDestroy() {
  // Our own character goes only when we leave, and a controller that never started has said nothing.
  if (!myPlayer || myPlayer->IsMine() || _playerName.empty()) return;
  AddChatLine(data::InterfaceText(world(), "left_game", ColoredName(*myPlayer)));
}

void ChatController::AddChatLine(std::string msg) {
  if (ChatLog* log = ChatLog::instance(world())) log->AddChatLine(std::move(msg));
}

void ChatController::OpenKeyboard() {
  if (!myPlayer || !myPlayer->IsMine()) return;
  touchScreenKeyboard = ChatKeyboard::instance(world());
  if (touchScreenKeyboard) touchScreenKeyboard->Open(MessageLimit(_playerName));
}

void ChatController::WriteFragMsgR(int killerViewId) {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  const service::NetViewComponent* view = client ? client->FindView(killerViewId) : nullptr;
  const auto* killer = view ? view->GetComponent<character::CharacterMotor>() : nullptr;
  if (!killer || !myPlayer) return;
  AddChatLine(data::InterfaceText(world(), "killed", {ColoredName(*killer), ColoredName(*myPlayer)}));
}

void ChatController::AddMessageR(const std::string& message) {
  if (!myPlayer) return;
  // Cleaned again on arrival, so the line obeys the limit whatever the sender's copy did.
  const std::string text = CleanMessage(message, MessageLimit(_playerName));
  if (text.empty()) return;
  AddChatLine(ColoredName(*myPlayer) + " : " + text);
}

std::string ChatController::ColoredName(const character::CharacterMotor& character) const {
  const match::GameController* controller = match::GameController::instance(world());
  const engine::Color color =
      controller ? controller->GetTeamColor(character.myTeam) : engine::Color::White();
  // The name loses its < and > here, so it cannot open or close a tag inside the colour markup.
  return "<color=#" + core::GeneralUtils::ColorToHex(color) + ">" +
         CleanMessage(character.playerInfo.name, MAX_MESSAGE_LENGTH) + "</color>";
}

std::string ChatController::OwnerNickname() const {
  const service::NetworkClient* client = world().Find<service::NetworkClient>();
  const core::NetView* view = GetComponent<core::NetView>();
  // Outside a room there is no owning player to ask, so the character's own name serves.
  if (!client || !view || !client->InRoom()) return myPlayer->playerInfo.name;
  if (myPlayer->IsMine()) return client->Nickname();
  const service::PlayerInfo* owner = client->FindPlayer(view->OwnerActor());
  return owner ? owner->nickname : myPlayer->playerInfo.name;
}

}  // namespace hud
