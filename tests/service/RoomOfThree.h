/*
 * Gives tests a fixture: a relay with three clients already in one room, a way to send a message
 * and let the relay handle it, and ready-made Spawn requests. Tests derive from it and drive ann,
 * bob and cid, whose inboxes start empty.
 */
#pragma once

#include <gtest/gtest.h>

#include "service/FakeRelay.h"

namespace service {

// Ann (actor 1, master), Bob (2) and Cid (3) in room "Game1", inboxes empty.
class RoomOfThree : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so relay must stay first, and the
  // order of the clients decides their actor numbers.
  explicit RoomOfThree(RelaySettings settings = {})
      : relay(std::move(settings)),
        ann(relay.ConnectInRoom("Ann", "Game1")),
        bob(relay.ConnectInRoom("Bob", "Game1")),
        cid(relay.ConnectInRoom("Cid", "Game1")) {
    ClearAll();
  }

  void ClearAll() {
    for (FakeClient* c : {&ann, &bob, &cid}) c->Clear();
  }
  // One message in its own datagram, then one relay frame.
  void Run(FakeClient& client, const Message& message) {
    client.Send(message);
    relay.Pump();
  }

  static Spawn Character(int32_t viewId) {
    return Spawn{.viewId = viewId,
                 .templateName = "Player",
                 .position = {1, 2, 3},
                 .rotation = {0, 0.5f, 0, 0.5f},
                 .group = 0,
                 .sceneObject = false,
                 .ownership = OwnershipMode::Fixed,
                 .data = {1, 2, 3, 4, 5}};
  }
  static Spawn Thing(int32_t viewId, OwnershipMode ownership, bool sceneObject = true) {
    Spawn spawn = Character(viewId);
    spawn.templateName = "Crate";
    spawn.sceneObject = sceneObject;
    spawn.ownership = ownership;
    spawn.data = {};
    return spawn;
  }

  FakeRelay relay;
  FakeClient& ann;
  FakeClient& bob;
  FakeClient& cid;
};

}  // namespace service
