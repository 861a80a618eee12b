#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A program of this build run with its output in a file; killed (by its id) if still running when
// the test lets go of it.
class Process {
 public:
  Process(const std::string& program, std::vector<std::string> args, const std::string& output) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  // The exit code once it has ended by itself within the time; nullopt otherwise.
  std::optional<int> Wait(Clock::time_point deadline) {
    while (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
      }
      if (Clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }
  void Stop() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }

 private:
  pid_t pid_ = -1;
};

// rooster-relay on a free port of 127.0.0.1 and two headless bot clients: the second presses quick play
// a moment after the first and finds its room. Both report that room. Bounded: the clients play 3.5 and
// 2 s and everything is killed after 20 s.
TEST(LoopbackMatch, TwoHeadlessClientsOnARelayReportTheSameRoom) {
  const std::string bin = ROOSTER_BIN_DIR;
  const std::string dir = testing::TempDir() + "/rooster-loopback-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);

  Process relay(bin + "/rooster-relay", {"--port", "0"}, dir + "/relay.txt");
  ASSERT_TRUE(relay.started());
  std::string port;
  const std::regex listening("listening on 0\\.0\\.0\\.0:([0-9]+)");
  while (port.empty() && Clock::now() < deadline) {
    std::smatch match;
    const std::string text = ReadFile(dir + "/relay.txt");
    if (std::regex_search(text, match, listening)) {
      port = match[1];
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ASSERT_FALSE(port.empty()) << ReadFile(dir + "/relay.txt");
  const std::string server = "127.0.0.1:" + port;

  auto client = [&](const std::string& name, const std::string& seconds) {
    return std::make_unique<Process>(
        bin + "/rooster",
        std::vector<std::string>{"--headless", "--server", server, "--name", name, "--bot", "--seconds",
                                 seconds, "--report", dir + "/" + name + ".json"},
        dir + "/" + name + ".txt");
  };
  auto ann = client("Ann", "3.5");
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  auto bob = client("Bob", "2");
  EXPECT_EQ(bob->Wait(deadline), 0) << ReadFile(dir + "/Bob.txt");
  EXPECT_EQ(ann->Wait(deadline), 0) << ReadFile(dir + "/Ann.txt");
  relay.Stop();
  EXPECT_EQ(relay.Wait(deadline), 0) << ReadFile(dir + "/relay.txt");

  const nlohmann::json annReport = nlohmann::json::parse(ReadFile(dir + "/Ann.json"), nullptr, false);
  const nlohmann::json bobReport = nlohmann::json::parse(ReadFile(dir + "/Bob.json"), nullptr, false);
  ASSERT_TRUE(annReport.is_object());
  ASSERT_TRUE(bobReport.is_object());
  EXPECT_FALSE(annReport["room"].get<std::string>().empty());
  EXPECT_EQ(annReport["room"], bobReport["room"]);
  EXPECT_EQ(annReport["master"], "Ann");
  EXPECT_EQ(bobReport["master"], "Ann");
  EXPECT_EQ(bobReport["players"].size(), 2u);
  EXPECT_EQ(bobReport["own"]["name"], "Bob");
}

// rooster takes a screenshot of a PvP match 10 s into a 30 s period, and lists the widgets of that
// frame: the clock shows the time left in the period and the ammunition counter our rounds, where the
// picture has them, beside the crosshair and our health bar. Bad values of the
// screenshot's options end the program with code 2 and say why.
TEST(ScreenshotProgram, ListsTheWidgetsOfAFrameMidPeriod) {
  const std::string bin = ROOSTER_BIN_DIR;
  const std::string dir = testing::TempDir() + "/rooster-shot-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);

  Process shot(bin + "/rooster",
               // Alone in the room, so that nobody kills us before that frame.
               {"--screenshot", dir + "/shot.png", "--frames", "600", "--period", "30", "--bots", "0",
                "--ui-dump", dir + "/widgets.json"},
               dir + "/shot.txt");
  const std::optional<int> code = shot.Wait(deadline);
  const std::string said = ReadFile(dir + "/shot.txt");
  if (code == 1 && (said.find("OpenGL") != std::string::npos || said.find("video: ") != std::string::npos)) {
    GTEST_SKIP() << "no OpenGL context here: " << said;
  }
  ASSERT_EQ(code, 0) << ReadFile(dir + "/shot.txt");
  const nlohmann::json widgets = nlohmann::json::parse(ReadFile(dir + "/widgets.json"), nullptr, false);
  ASSERT_TRUE(widgets.is_array());
  const auto clock = std::find_if(widgets.begin(), widgets.end(), [](const nlohmann::json& w) {
    return w["path"] == "MatchSystems/GameWindow/Clock";
  });
  ASSERT_NE(clock, widgets.end()) << widgets.dump(1);
  EXPECT_EQ((*clock)["kind"], "Text");
  const std::string left = (*clock)["text"];
  EXPECT_TRUE(std::regex_match(left, std::regex("00:(1[5-9]|2[0-9])"))) << left;
  // Top centre of the 1280x720 picture.
  EXPECT_NEAR((*clock)["rect"]["x"].get<double>() + (*clock)["rect"]["width"].get<double>() / 2, 640, 1);
  EXPECT_LT((*clock)["rect"]["y"].get<double>(), 40);
  // Our weapon's rounds at the bottom right, a number.
  const auto ammo = std::find_if(widgets.begin(), widgets.end(), [](const nlohmann::json& w) {
    return w["path"] == "MatchSystems/GameWindow/MainUI/Ammo/Count";
  });
  ASSERT_NE(ammo, widgets.end()) << widgets.dump(1);
  EXPECT_TRUE(std::regex_match(std::string((*ammo)["text"]), std::regex("[0-9]+"))) << (*ammo)["text"];
  EXPECT_GT((*ammo)["rect"]["x"].get<double>(), 1000);
  for (const char* shown :
       {"MatchSystems/GameWindow/MainUI/Crosshair", "MatchSystems/GameWindow/MainUI/HUD/HealthBar"}) {
    EXPECT_TRUE(std::any_of(widgets.begin(), widgets.end(), [&](const nlohmann::json& w) {
      return w["path"] == shown;
    })) << shown;
  }

  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--screenshot", dir + "/bad.png", "--period", "0"},
                                             {"--screenshot", dir + "/bad.png", "--ui-dump"}}) {
    Process bad(bin + "/rooster", args, dir + "/bad.txt");
    EXPECT_EQ(bad.Wait(deadline), 2) << args.back();
    EXPECT_NE(ReadFile(dir + "/bad.txt").find("rooster: --"), std::string::npos)
        << ReadFile(dir + "/bad.txt");
  }
}

}  // namespace
