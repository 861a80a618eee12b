#pragma once

namespace core {
class NetView;
}

namespace engine {
class World;
}

namespace companions {

// Whether the sender of the call being handled on `target` may deal damage in the name of the view
// `fromWhom`: it owns that view (and, when it is a character, the character lives), or the master
// client for no attacker (0). Anybody outside a room.
bool SenderMayDamageFrom(engine::World& world, const core::NetView& target, int fromWhom);

}  // namespace companions
