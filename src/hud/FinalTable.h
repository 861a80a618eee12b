#pragma once

#include "hud/BaseFinalTable.h"

namespace engine {
class ScrollList;
}

namespace hud {

// The deathmatch final table: every character that announced itself, by frags (most first), the
// local player's row highlighted, its winner the player on the first row. The local player earns the frags
// reward (BaseFinalTable:: FragsReward) in coins and as much experience, and a win when its row tops the
// table.
class FinalTable : public BaseFinalTable {
 public:
  engine::ScrollList* scrollContent = nullptr;

 protected:
  Reward Build() override;
  // Names the player on the first row.
  void RowsRevised() override;
};

}  // namespace hud
