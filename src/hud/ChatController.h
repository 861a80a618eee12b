#pragma once

#include <string>
#include <string_view>

#include "core/Event.h"
#include "engine/Component.h"

namespace character {
class CharacterMotor;
}

namespace hud {

class ChatKeyboard;

// The chat of one character, on every client: a message is a remote call on the sender's own
// character, and the lines go to the match's ChatLog.
//
// On its first frame it takes its player's nickname and writes "<name> joined game"; without a game
// window it removes itself. When its character dies it writes "<killer> killed <name>", both names in
// their team colours. When another player's character goes (its player has left), it writes
// "<name> has left game!". Our player's controller opens the chat keyboard, and sends what was typed to
// everyone:
//   "AddMessageR"(string message)   the typing player, on its own character -> All
// A message is at most MAX_MESSAGE_LENGTH - 1 characters together with its sender's name. The
// handler takes a message only from the character's owner, cuts it to that length, leaves out what
// would be markup or a line break, and ignores an empty one.
class ChatController : public engine::Component {
 public:
  static constexpr int MAX_MESSAGE_LENGTH = 45;

  character::CharacterMotor* myPlayer = nullptr;
  // The owning player's nickname, from the first frame on.
  std::string _playerName;
  // Open while our player types, else null.
  ChatKeyboard* touchScreenKeyboard = nullptr;

  // Characters a message of a player with this name may have.
  static int MessageLimit(std::string_view playerName);
  // The message as a chat line shows it: no colour tags, no control characters, at most `limit`
  // characters (code points of its UTF-8 text).
  static std::string CleanMessage(std::string_view message, int limit);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void AddChatLine(std::string msg);
  // Our player: opens the chat keyboard for a message.
  void OpenKeyboard();
  // The line of this character's death by the character of that view; nothing when there is none.
  void WriteFragMsgR(int killerViewId);

 private:
  void AddMessageR(const std::string& message);
  // The character's name in its team's colour.
  std::string ColoredName(const character::CharacterMotor& character) const;
  std::string OwnerNickname() const;

  core::Subscription crashed_;
};

}  // namespace hud
