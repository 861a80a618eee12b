/*
 * Gathers what a client's world shows into a ClientReport and turns reports into JSON or a line of
 * text. Capture takes a snapshot from the connection, the match controller and the other managers,
 * and leaves a part at its default when its source is absent. The period data is not in the
 * snapshot: BotClient adds it. Both ReportJson forms go through the same Json function, so a
 * client looks the same alone and within a simulation's report.
 */
#include "app/ClientReport.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameModeNames.h"
#include "app/VehicleTally.h"
#include "character/CharacterMotor.h"
#include "companions/ZombieManager.h"
#include "data/MapID.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "match/AmmoGenerator.h"
#include "match/CaptureFlagModeManager.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "sandbox/InventoryItem.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace app {

namespace {

// The kills are read from the character itself, the other three counters from its playerInfo.
PlayerView ViewOf(const character::CharacterMotor& character) {
  PlayerView view;
  view.name = character.playerInfo.name;
  view.team = character.myTeam;
  view.position = character.transform().position();
  view.kills = character.fragsCount;
  view.assists = character.playerInfo.killAssistsCount;
  view.deaths = character.playerInfo.deathCount;
  view.score = character.playerInfo.score;
  return view;
}

// Shared by the players, the period tables and the own entry, so a key added here appears in all
// three. The position is left out, and Json adds it for the current players alone. The ordered
// type writes keys in the order they are given.
nlohmann::ordered_json Counters(const PlayerView& view) {
  return {{"name", view.name},     {"team", core::TeamName(view.team)},
          {"kills", view.kills},   {"assists", view.assists},
          {"deaths", view.deaths}, {"score", view.score}};
}

// Optional parts are written in two ways: the battle royale's fields are always there and are null
// while unset, whereas survival, pickups and sandboxObjects are left out altogether.
nlohmann::ordered_json Json(const ClientReport& report) {
  nlohmann::ordered_json players = nlohmann::ordered_json::array();
  for (const PlayerView& player : report.players) {
    nlohmann::ordered_json entry = Counters(player);
    entry["position"] = {player.position.x, player.position.y, player.position.z};
    players.push_back(std::move(entry));
  }
  nlohmann::ordered_json tables = nlohmann::ordered_json::array();
  for (const std::vector<PlayerView>& table : report.periodTables) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const PlayerView& player : table) rows.push_back(Counters(player));
    tables.push_back(std::move(rows));
  }
  nlohmann::ordered_json own = Counters(report.own);
  const controls::BotPlayer::Stats& bot = report.bot;
  own["waypointsReached"] = bot.waypointsReached;
  own["chases"] = bot.chases;
  own["jumps"] = bot.jumps;
  own["jetpackFlights"] = bot.jetpackFlights;
  own["unstuck"] = bot.unstuck;
  own["playAgains"] = bot.playAgains;
  own["bursts"] = bot.bursts;
  own["respawns"] = bot.respawns;
  own["distance"] = bot.distance;
  own["pickups"] = bot.pickups;
  own["objectsCreated"] = bot.objectsCreated;
  own["objectsThrown"] = bot.objectsThrown;
  own["boardings"] = bot.boardings;
  own["carsLeft"] = bot.carsLeft;
  own["weaponSwitches"] = bot.weaponSwitches;
  // In nlohmann's brace lists, a list made up of pairs that start with a string becomes an object,
  // and other lists become arrays. So the two numbers of captures stay an array while vehicles
  // becomes an object. An empty winner is written as "" and thus stays distinct from null. The
  // tables, players and own values are moved from here and must not be used afterwards.
  nlohmann::ordered_json json = {
      {"name", report.name},
      {"room", report.room},
      {"mode", report.mode},
      {"map", report.map},
      {"master", report.master},
      {"periodsEnded", report.periodsEnded},
      {"periodEnds", report.periodEnds},
      {"periodTables", std::move(tables)},
      {"teamAScore", report.teamAScore},
      {"captures", {report.captures.first, report.captures.second}},
      {"periodCaptures", report.periodCaptures},
      {"battleRoyaleWinner", report.battleRoyaleWinner ? nlohmann::ordered_json(*report.battleRoyaleWinner)
                                                       : nlohmann::ordered_json()},
      {"battleRoyaleSurvivors", report.battleRoyaleSurvivors
                                    ? nlohmann::ordered_json(*report.battleRoyaleSurvivors)
                                    : nlohmann::ordered_json()},
      {"teamBScore", report.teamBScore},
      {"players", std::move(players)},
      {"own", std::move(own)},
      {"vehicles",
       {{"boardings", report.vehicles.boardings},
        {"vehicleKills", report.vehicles.vehicleKills},
        {"destroyed", report.vehicles.destroyed}}}};
  if (report.survival) {
    json["survival"] = {{"wave", report.survival->wave},
                        {"zombiesKilled", report.survival->zombiesKilled},
                        {"bestWave", report.survival->bestWave}};
  }
  if (report.pickups) json["pickups"] = {{"laid", report.pickups->laid}, {"taken", report.pickups->taken}};
  // A sandbox with nothing placed gives an empty array; in other modes the key is missing.
  if (report.sandboxObjects) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const ClientReport::SandboxObject& object : *report.sandboxObjects) {
      objects.push_back({{"view", object.view},
                         {"template", object.templateName},
                         {"position", {object.position.x, object.position.y, object.position.z}}});
    }
    json["sandboxObjects"] = std::move(objects);
  }
  return json;
}

}  // namespace

// The order matters: the mode and map start as the chosen ones, the room's properties then replace
// them, and the mode-dependent parts further down test the result.
ClientReport ClientReport::Capture(engine::World& world) {
  ClientReport report;
  const service::NetworkClient& client = world.Get<service::NetworkClient>();
  report.name = client.Nickname();
  // Set before the character is looked up, so that own carries a name even while there is no
  // character. LastPeriodOwn finds its row by this name.
  report.own.name = report.name;
  core::GameMode mode = net::MultiplayerController::gameType(world);
  const net::MultiplayerController* connection = net::MultiplayerController::instance(world);
  data::MapID map = connection ? connection->selectedMapID : data::MapID::Dust2;
  if (const service::NetRoom* room = client.CurrentRoom()) {
    report.room = room->name;
    // A room without the property leaves the chosen mode in place, and the same goes for the map
    // below.
    if (auto md = net::MultiplayerController::ReadByteProperty(room->properties, "md")) {
      mode = static_cast<core::GameMode>(*md);
    }
    if (auto mp = net::MultiplayerController::ReadByteProperty(room->properties, "mp")) {
      map = static_cast<data::MapID>(*mp);
    }
    // The master's entry may not be found, in which case the name stays empty.
    if (const service::PlayerInfo* master = client.FindPlayer(client.MasterClientActor())) {
      report.master = master->nickname;
    }
  }
  report.mode = GameModeName(mode);
  report.map = data::MapIDName(map);
  if (const match::GameController* controller = match::GameController::instance(world)) {
    for (const character::CharacterMotor* character : controller->AllPlayersNotDublicated()) {
      report.players.push_back(ViewOf(*character));
    }
    // Replaces the whole of own, including the name set above. Without a local character the
    // counters stay at 0.
    if (const character::CharacterMotor* our = controller->OurPlayer.Get()) report.own = ViewOf(*our);
    report.teamAScore = controller->teamScores.TeamAScore;
    report.teamBScore = controller->teamScores.TeamBScore;
  }
  const companions::ZombieManager* waves = companions::ZombieManager::instance(world);
  // Both conditions are needed: a manager found in another mode does not make a survival report.
  if (waves && mode == core::GameMode::ZombieSurvival) {
    report.survival = Survival{.wave = waves->currentWave,
                               .zombiesKilled = waves->zombiesKilled,
                               .bestWave = companions::ZombieManager::BestScore(world)};
  }
  if (mode == core::GameMode::Sandbox) {
    std::vector<SandboxObject> objects;
    for (const sandbox::InventoryItem* item : world.FindObjectsOfType<sandbox::InventoryItem>()) {
      const service::NetViewComponent* view = item->view();
      // An object without a view is listed under id 0.
      objects.push_back({view ? view->viewId : 0, item->templateName(), item->transform().position()});
    }
    // Sorting by id makes the list independent of the order in which the search found the objects.
    // Objects with the same id, such as several at 0, come in no fixed order.
    std::sort(objects.begin(), objects.end(),
              [](const SandboxObject& a, const SandboxObject& b) { return a.view < b.view; });
    report.sandboxObjects = std::move(objects);
  }
  // Where there is no such manager the captures stay 0-0.
  if (const auto* captures = world.FindObjectOfType<match::CaptureFlagModeManager>()) {
    report.captures = {captures->teamAScore, captures->teamBScore};
  }
  if (const match::AmmoGenerator* generator = match::AmmoGenerator::instance(world)) {
    // Set even when both counts are 0, which tells a generator that has laid nothing from a map
    // without one.
    report.pickups = Pickups{generator->PickupsLaid(), generator->PickupsTaken()};
  }
  if (const controls::BotPlayer* bot = world.FindObjectOfType<controls::BotPlayer>())
    report.bot = bot->stats();
  if (const VehicleTally* tally = world.FindObjectOfType<VehicleTally>()) {
    report.vehicles = Vehicles{tally->boardings, tally->vehicleKills, tally->vehiclesDestroyed};
  }
  return report;
}

namespace {

// Adds up the counts of all nicknames: 2 for one player and 3 for another give 5, and an empty map
// gives 0.
int Sum(const std::map<std::string, int>& counts) {
  int total = 0;
  for (const auto& [name, count] : counts) total += count;
  return total;
}

}  // namespace

int ClientReport::Vehicles::TotalBoardings() const {
  return Sum(boardings);
}

int ClientReport::Vehicles::TotalVehicleKills() const {
  return Sum(vehicleKills);
}

// Rows are matched by nickname and the first match is taken. If the last table has no such row, as
// when the character did not exist at the period's end, the current counters are returned instead.
PlayerView ClientReport::LastPeriodOwn() const {
  if (periodTables.empty()) return own;
  for (const PlayerView& row : periodTables.back()) {
    if (row.name == own.name) return row;
  }
  return own;
}

std::vector<std::string> ClientReport::SurvivorNames(engine::World& world) {
  std::vector<std::string> names;
  if (const match::GameController* controller = match::GameController::instance(world)) {
    for (const character::CharacterMotor* survivor : controller->Survivors()) {
      names.push_back(survivor->playerInfo.name);
    }
  }
  // Sorted so that two clients with the same survivors have equal lists, whatever order their
  // controllers keep.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ClientReport::ModeCounters() const {
  std::string text;
  // Puts two spaces between parts and none before the first.
  auto add = [&](const std::string& part) { text += (text.empty() ? "" : "  ") + part; };
  // The report holds its mode as text, so modes are compared through GameModeName, which also
  // wrote that text in Capture.
  if (mode == GameModeName(core::GameMode::CaptureFlag)) {
    std::string ends;
    // Period captures of 2 and 1, then 0 and 3, give "2-1, 0-3". With no period ended the list is
    // empty and a dash stands in for it below.
    for (const auto& [a, b] : periodCaptures) {
      ends += (ends.empty() ? "" : ", ") + std::to_string(a) + "-" + std::to_string(b);
    }
    add("captures " + std::to_string(captures.first) + "-" + std::to_string(captures.second) +
        " (at period ends: " + (ends.empty() ? "-" : ends) + ")");
  }
  if (mode == GameModeName(core::GameMode::BattleRoyalePvP) ||
      mode == GameModeName(core::GameMode::BattleRoyaleTeams)) {
    // Tests whether a result has arrived, not whether the name is empty: a battle royale that
    // nobody won still counts as finished.
    if (battleRoyaleWinner) {
      std::string names;
      // A winner without a survivor list is allowed for: it gives no names and a count of 0.
      for (const std::string& name : battleRoyaleSurvivors.value_or(std::vector<std::string>{})) {
        names += (names.empty() ? "" : ", ") + name;
      }
      add("winner \"" + *battleRoyaleWinner + "\"  survivors " +
          std::to_string(battleRoyaleSurvivors ? battleRoyaleSurvivors->size() : 0) + " (" + names + ")");
    } else {
      add("not finished");
    }
  }
  // Goes by the presence of the data instead of the mode; Capture fills it in ZombieSurvival
  // alone.
  if (survival) {
    add("wave " + std::to_string(survival->wave) + "  zombies killed " +
        std::to_string(survival->zombiesKilled) + "  best wave " + std::to_string(survival->bestWave));
  }
  return text;
}

std::string ReportJson(const ClientReport& report) {
  return Json(report).dump(2) + "\n";
}

std::string ReportJson(const SimReport& report) {
  nlohmann::ordered_json clients = nlohmann::ordered_json::array();
  for (const ClientReport& client : report.clients) clients.push_back(Json(client));
  const nlohmann::ordered_json json = {{"clients", std::move(clients)},
                                       {"simulatedSeconds", report.simulatedSeconds},
                                       {"wallSeconds", report.wallSeconds},
                                       {"speed", report.speed},
                                       {"residentMegabytes", report.residentMegabytes}};
  return json.dump(2) + "\n";
}

// An existing file is replaced. Binary mode keeps the line ends as they are in the text on every
// platform.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  // Closing flushes the buffer, so a write that fails late, for instance on a full disk, shows in
  // the stream's state before the check below.
  if (out) out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace app
