#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/BotPlayer.h"
#include "core/TeamID.h"
#include "engine/math/Vec3.h"

namespace engine {
class World;
}

namespace app {

// One character as a client sees it.
struct PlayerView {
  std::string name;
  core::TeamID team = core::TeamID::None;
  engine::Vec3 position;
  int kills = 0;
  int assists = 0;
  int deaths = 0;
  int score = 0;
};

// What one client saw of its match, as the JSON report holds it:
//   {"name", "room", "mode", "map", "master", "periodsEnded", "periodEnds": [seconds...],
//    "periodTables": [[{"name", "team", "kills", "assists", "deaths", "score"}...]...],
//    "teamAScore", "teamBScore", "captures": [team A's, team B's], "periodCaptures": [[A, B]...],
//    "battleRoyaleWinner" (null until the battle royale finished), "battleRoyaleSurvivors" (the
//    nicknames, sorted, of those the survivor check counted standing when it finished; null until then),
//    "players": [{"name", "team", "position": [x, y, z], "kills", "assists", "deaths", "score"}...],
//    "own": {the local character's "name", "team", "kills", "assists", "deaths", "score", and the
//            bot's "waypointsReached", "chases", "jumps", "jetpackFlights", "unstuck", "playAgains",
//            "bursts", "respawns", "distance", "pickups", "objectsCreated", "objectsThrown",
//            "boardings", "carsLeft", "weaponSwitches"}}
// and in ZombieSurvival "survival": {"wave", "zombiesKilled", "bestWave"}: the current (or last)
// period's wave and kills as the client's ZombieManager has them, and the profile's best wave; in
// Sandbox "sandboxObjects": [{"view", "template", "position": [x, y, z]}...], every placed object the
// client has, by view id. "vehicles": {"boardings": {nickname: count...}, "vehicleKills": {nickname:
// count...}, "destroyed"} is what the client's VehicleTally counted over the whole run (every
// period). Where the map has a bonus generator, "pickups": {"laid", "taken"} are the pickups its
// AmmoGenerator laid here (timed bonuses and crates' items) since the match scene loaded and how
// many of them characters took. Each client lays and removes its own copies, as the master's draws
// and the takers' owners say, so every client has the same figures.
// The kill, assist, death and score counters of "players" and "own" are those of the current period
// (each period starts them at 0 again); "periodTables" keeps, for each period that ended, every
// player's counters as they stood at its end, each row then revised by the counters its owner had
// when it started them again from 0 (CharacterMotor::CountersRestarted), so that an update still on
// its way at the end counts in its period. Teams are written "None",
// "TeamA" or "TeamB"; "room" and "master" are empty outside a room. "captures" are the capture-the-flag
// counts as this client was last told them, "periodCaptures" those it held at each period end.
struct ClientReport {
  // This client's nickname.
  std::string name;
  std::string room;
  std::string mode;
  std::string map;
  std::string master;
  int periodsEnded = 0;
  // The client's clock (seconds since it started) at each period end it saw.
  std::vector<double> periodEnds;
  // Every character's counters at each period end, one table a period.
  std::vector<std::vector<PlayerView>> periodTables;
  // The team-fight score as this client's match controller has it.
  int teamAScore = 0;
  int teamBScore = 0;
  // The zombie waves, in ZombieSurvival.
  struct Survival {
    int wave = 0;
    int zombiesKilled = 0;
    int bestWave = 0;
  };
  std::optional<Survival> survival;
  // The sandbox's placed objects, in Sandbox.
  struct SandboxObject {
    int view = 0;
    std::string templateName;
    engine::Vec3 position;
  };
  std::optional<std::vector<SandboxObject>> sandboxObjects;
  // The vehicles as the client's VehicleTally counted them.
  struct Vehicles {
    std::map<std::string, int> boardings;
    std::map<std::string, int> vehicleKills;
    int destroyed = 0;
    int TotalBoardings() const;
    int TotalVehicleKills() const;
    bool operator==(const Vehicles&) const = default;
  };
  Vehicles vehicles;
  // Capture the flag: the captures of team A and team B, now and at each period end.
  std::pair<int, int> captures;
  std::vector<std::pair<int, int>> periodCaptures;
  // The battle royale's winner as this client was told it ("" for nobody), once it finished, and
  // the survivors its survivor check counted then.
  std::optional<std::string> battleRoyaleWinner;
  std::optional<std::vector<std::string>> battleRoyaleSurvivors;
  // The pickups of the map's bonus generator, where it has one.
  struct Pickups {
    int laid = 0;
    int taken = 0;
    bool operator==(const Pickups&) const = default;
  };
  std::optional<Pickups> pickups;
  // Every character the client sees, one per player, the local one included.
  std::vector<PlayerView> players;
  PlayerView own;
  controls::BotPlayer::Stats bot;

  // The local character's row in the last table of periodTables; `own` when no period has ended.
  PlayerView LastPeriodOwn() const;
  // The mode's own counters, those the room keeps in step, as one line of text: the captures (now
  // and at each period end) in CaptureFlag, the winner and the survivors in the battle royales, the
  // wave, the zombies killed and the best wave in ZombieSurvival; empty in the other modes. Two
  // clients that agree on them have the same text.
  std::string ModeCounters() const;

  // The world's view now: room and master from its connection, characters from its match
  // controller, mode and map from the room's properties (the chosen ones outside a room), the bot's
  // counters from its BotPlayer. The period ends are the caller's to fill in.
  static ClientReport Capture(engine::World& world);
  // The nicknames, sorted, of the characters the world's match controller counts as survivors.
  static std::vector<std::string> SurvivorNames(engine::World& world);
};

// The report as JSON text, indented.
std::string ReportJson(const ClientReport& report);

// What rooster-sim reports: every client's view, and how fast the simulated clock ran.
struct SimReport {
  std::vector<ClientReport> clients;
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  // Simulated seconds per wall-clock second.
  double speed = 0;
  // The process's resident memory, taken at the start of every simulated minute.
  std::vector<double> residentMegabytes;
};

std::string ReportJson(const SimReport& report);

// Writes the text to the file; false with the reason in `error`.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace app
