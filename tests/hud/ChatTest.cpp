/*
 * Plays out chat in a simulated room of three clients and checks which lines each client's log
 * holds after joins, kills, departures, typed messages and raw calls. The fixture waits until both
 * roosters exist in every world, so a test starts with the two join lines already logged. Text
 * enters through client 0's keyboard input or directly as an AddMessageR call, and is read back
 * from each world's ChatLog. The last test needs no room: it steps a bare world to check how many
 * lines the log keeps and for how long.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/templates/Templates.h"
#include "hud/ChatController.h"
#include "hud/ChatLog.h"
#include "match/GameController.h"
#include "service/client/NetViewComponent.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"

namespace hudtest {
namespace {

using character::CharacterMotor;
using engine::Vec3;

// Three clients in one room, each with the match controller on view 1 and the game window with its
// chat panel; clients 0 and 1 each have a rooster.
class ChatRoom : public ::testing::Test {
 protected:
  ChatRoom() : sim(Options()) {
    sim.AllInRoom("Yard");
    for (size_t i = 0; i < sim.Size(); ++i) {
      engine::World& world = sim.World(i);
      support::AddGround(world);
      engine::World::SpawnBatch batch(world);
      engine::GameObject& object = world.CreateObject("GameController");
      object.AddComponent<service::NetViewComponent>().viewId = 1;
      object.AddComponent<match::GameController>();
      engine::Templates::Spawn(world, "UI/GameWindow");
    }
    ann = support::SpawnRoosterEverywhere(sim, Vec3(0, 0.05f, 0), core::TeamID::TeamA);
    // Client 1 spawns Bob itself and so owns him, which the leaving test relies on when that
    // client destroys him. The first byte of the spawn data is the team.
    engine::GameObject* spawned =
        sim.Client(1).Instantiate("Rooster", Vec3(3, 0.05f, 0), engine::Quat::Identity(), 0,
                                  {static_cast<uint8_t>(core::TeamID::TeamB), 0, 0, 0, 0});
    bob = spawned->GetComponent<service::NetViewComponent>()->viewId;
    // The spawn travels over a delayed link, so the other clients get their copies later. Copy
    // dereferences its lookup, hence the wait for all three before it is first used. GoogleTest's
    // fatal assertions cannot be used in a constructor, so this is an EXPECT.
    EXPECT_TRUE(sim.RunUntil([&] {
      for (size_t i = 0; i < sim.Size(); ++i) {
        if (!support::RoosterCopy(sim, i, bob)) return false;
      }
      return true;
    }));
    // As the match controller has it once it has created our player.
    match::GameController::instance(sim.World(0))->OurPlayer = &Copy(0, ann);
    match::GameController::instance(sim.World(1))->OurPlayer = &Copy(1, bob);
    // With 0.03 s of latency on the link, half a second lets the join lines land before a test
    // reads the logs.
    sim.RunFor(0.5);
  }

  // Static because it is called while the sim member is still being constructed.
  static sim::SimulationOptions Options() {
    sim::SimulationOptions options;
    options.clients = 3;
    options.link = {.latency = 0.03, .jitter = 0.01};
    options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return options;
  }

  std::vector<std::string> Lines(size_t i) {
    std::vector<std::string> lines;
    for (const auto& message : hud::ChatLog::instance(sim.World(i))->ChatMessages())
      lines.push_back(message.text);
    return lines;
  }
  // An empty log gives an empty string, as back() on an empty vector is undefined.
  std::string LastLine(size_t i) {
    const std::vector<std::string> lines = Lines(i);
    return lines.empty() ? "" : lines.back();
  }
  // The view must exist on client i, since the lookup's result is dereferenced unchecked.
  CharacterMotor& Copy(size_t i, int viewId) { return *support::RoosterCopy(sim, i, viewId); }

  // Client 0's player presses Return, types the text and presses Return again, as at the keyboard.
  void Type(const std::string& text) {
    engine::Input& input = sim.World(0).Get<engine::Input>();
    // The first pass, with an empty string, only presses Return to open the field; the second
    // types the text and sends it. For an empty message the second pass is a bare Return.
    for (const std::string& typed : {std::string(), text}) {
      if (!typed.empty()) {
        input.TypeText(typed);
        // Text, key press and key release each get a step of their own, so the panel meets them in
        // that order in separate frames.
        sim.Step();
      }
      input.PressKey("Return");
      sim.Step();
      input.ReleaseKey("Return");
      sim.Step();
    }
    sim.RunFor(0.5);
  }

  sim::Simulation sim;
  // View ids are the same on every client, which is how Copy finds one rooster's counterpart in
  // any world.
  int ann = 0;
  int bob = 0;
};

TEST_F(ChatRoom, EveryClientSaysWhoJoinedAndWhoKilledWhom) {
  for (size_t i = 0; i < sim.Size(); ++i) {
    EXPECT_EQ(Lines(i), (std::vector<std::string>{"Player0 joined game", "Player1 joined game"})) << i;
  }
  // Ann's client sees its hit on Bob; Bob's owner makes it fatal everywhere.
  Copy(0, bob).ApplyDamage(500, ann);
  // Client 2 owns neither rooster, so a death seen there has come through the room.
  ASSERT_TRUE(sim.RunUntil([&] { return !Copy(2, bob).IsAlive(); }));
  sim.RunFor(0.2);
  // Any six uppercase hex digits pass as the colour, but regex_match needs the whole line to fit,
  // so nothing may stand before or after the sentence.
  const std::regex killed("<color=#[0-9A-F]{6}>Player0</color> killed <color=#[0-9A-F]{6}>Player1</color>");
  for (size_t i = 0; i < sim.Size(); ++i) {
    EXPECT_TRUE(std::regex_match(LastLine(i), killed)) << i << ": " << LastLine(i);
  }
}

TEST_F(ChatRoom, TheOthersSayWhoLeft) {
  // The leaver's own log must not change, so it is kept here to compare at the end.
  const std::vector<std::string> before = Lines(1);
  ASSERT_TRUE(sim.Client(1).Destroy(Copy(1, bob).gameObject()));
  sim.RunFor(0.5);
  for (size_t i : {0, 2}) {
    EXPECT_TRUE(LastLine(i).ends_with(">Player1</color> has left game!")) << i << ": " << LastLine(i);
  }
  EXPECT_EQ(Lines(1), before);
}

TEST_F(ChatRoom, AMessageReachesEveryoneCutToItsLengthAndAnEmptyOneIsNotSent) {
  // "Player0" leaves 44 - 7 = 37 characters of a message.
  const int limit = hud::ChatController::MessageLimit("Player0");
  ASSERT_EQ(limit, 37);
  // 60 characters are well over the limit of 37, so 23 of them must go.
  const std::string longText(60, 'a');
  struct Case {
    std::string typed;
    std::string shown;  // the last line everywhere afterwards
  };
  const std::string before = LastLine(1);
  // Only the angle brackets are removed, not the words between them, so a message cannot bring in
  // its own markup. The rows depend on their order: the empty message in the third must leave the
  // second row's line as the last one.
  for (const Case& c : std::vector<Case>{
           {"hello <color=#FF0000>all</color>", "hello color=#FF0000all/color"},
           {longText, std::string(37, 'a')},
           {"", std::string(37, 'a')},
       }) {
    Type(c.typed);
    for (size_t i = 0; i < sim.Size(); ++i) {
      EXPECT_TRUE(LastLine(i).ends_with("Player0</color> : " + c.shown))
          << c.typed << " on " << i << ": " << LastLine(i);
    }
  }
  EXPECT_NE(before, LastLine(1));
  // Four is below the log's limit of five lines, so an empty message that did get through would
  // raise the count.
  EXPECT_EQ(Lines(2).size(), 4u);  // two joins, two messages: the empty one was not sent

  // A sender's own client may skip the field's limit: the others cut the message anyway.
  Copy(0, ann).netView()->RPC("AddMessageR", core::RpcTarget::All, longText + "b");
  sim.RunFor(0.5);
  EXPECT_TRUE(LastLine(2).ends_with(" : " + std::string(37, 'a'))) << LastLine(2);
}

TEST_F(ChatRoom, ALineSentOnAnotherPlayersCharacterIsIgnored) {
  const std::vector<std::string> before = Lines(0);
  // Bob's client speaks on Ann's character.
  Copy(1, ann).netView()->RPC("AddMessageR", core::RpcTarget::All, std::string("Ann says I am a chicken"));
  sim.RunFor(0.5);
  // The call goes to all clients, the sender included, so client 1's own log must stay unchanged
  // too.
  for (size_t i = 0; i < sim.Size(); ++i) EXPECT_EQ(Lines(i), before) << i;
  EXPECT_TRUE(support::Logged(sim.World(0), "call AddMessageR on view"));
  EXPECT_TRUE(support::Logged(sim.World(0), "dropped: only its owner sends it"));
}

TEST(ChatLog, KeepsTheLastFiveLinesForThirtySecondsEach) {
  engine::World world;
  world.logger().SetSink(nullptr);
  auto& log = world.CreateObject("Chat").AddComponent<hud::ChatLog>();
  // Six lines go into a log of five, so the first one drops out.
  for (int i = 1; i <= 6; ++i) log.AddChatLine("line " + std::to_string(i));
  EXPECT_EQ(log.GetChatStrings(),
            (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5", "line 6"}));
  // Steps the world in frames of 0.1 s, so run(20) is 200 frames.
  const auto run = [&](double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 10); ++frame) world.Step(0.1);
  };
  run(20);
  log.AddChatLine("line 7");
  run(11);
  EXPECT_EQ(log.GetChatStrings(), (std::vector<std::string>{"line 7", "", "", "", ""}));
}

}  // namespace
}  // namespace hudtest
