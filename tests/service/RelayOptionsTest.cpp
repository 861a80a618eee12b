/*
 * Checks how the relay's command line becomes RelayOptions: defaults without arguments, values
 * from both spellings of an option, and a refusal with its exact text for bad ones. The tests go
 * through Parse, which yields either the options or an empty optional with the reason in error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/RelayOptions.h"

namespace service {
namespace {

// Taking a vector lets the tests write arguments as braced lists, even an empty one.
std::optional<RelayOptions> Parse(const std::vector<std::string>& args, std::string& error) {
  return ParseRelayOptions(args, error);
}

TEST(RelayOptions, NoArgumentsGiveTheDefaults) {
  std::string error;
  std::optional<RelayOptions> options = Parse({}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->port, 5055);
  EXPECT_EQ(options->settings.appVersion, "v1");
  EXPECT_FALSE(options->help);
}

TEST(RelayOptions, EveryOptionIsRead) {
  std::string error;
  // "--max-peers=64" holds name and value in one argument, the other options use two; both forms
  // must be read.
  std::optional<RelayOptions> options =
      Parse({"--port", "6000", "--app-version", "v7", "--max-peers=64", "--max-rooms", "8", "--rate", "50",
             "--half-open-timeout", "1.5", "--stats-interval", "2.5"},
            error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->port, 6000);
  EXPECT_EQ(options->settings.appVersion, "v7");
  EXPECT_EQ(options->settings.maxPeers, 64u);
  EXPECT_EQ(options->settings.maxRooms, 8u);
  EXPECT_EQ(options->settings.maxMessagesPerSecond, 50);
  EXPECT_EQ(options->settings.halfOpenTimeout, 1.5);
  EXPECT_EQ(options->statsInterval, 2.5);

  // Port 0 is the lowest the range allows, and -h sets help while the parse still succeeds.
  std::optional<RelayOptions> help = Parse({"--port", "0", "-h"}, error);
  ASSERT_TRUE(help) << error;
  EXPECT_TRUE(help->help);
  EXPECT_NE(RelayUsage().find("--stats-interval"), std::string::npos);
}

TEST(RelayOptions, BadArgumentsAreRefusedWithTheirReason) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Some rows step just past a limit, such as 65536 for a port up to 65535; others are only partly
  // a number, such as "50x".
  const Case cases[] = {
      {{"--port", "65536"}, "--port: \"65536\" is not a port from 0 to 65535"},
      {{"--port", "50x"}, "--port: \"50x\" is not a port from 0 to 65535"},
      {{"--port=-1"}, "--port: \"-1\" is not a port from 0 to 65535"},
      {{"--port"}, "--port needs a value"},
      {{"--max-peers", "0"}, "--max-peers: \"0\" is not a number from 1 to 4000"},
      {{"--max-peers", "5000"}, "--max-peers: \"5000\" is not a number from 1 to 4000"},
      {{"--max-rooms", ""}, "--max-rooms: \"\" is not a number from 1 to 1000000"},
      {{"--rate", "1.5"}, "--rate: \"1.5\" is not a number from 1 to 1000000"},
      {{"--stats-interval", "0"}, "--stats-interval: \"0\" is not a number of seconds from 0.1 to 86400"},
      {{"--stats-interval", "nan"}, "--stats-interval: \"nan\" is not a number of seconds from 0.1 to 86400"},
      {{"--half-open-timeout", "0.1"},
       "--half-open-timeout: \"0.1\" is not a number of seconds from 0.5 to 60"},
      {{"--app-version", ""}, "--app-version: \"\" is not a version of 1 to 32 characters"},
      {{"--verbose"}, "unknown option \"--verbose\""},
      {{"5055"}, "unknown option \"5055\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, error)) << c.error;
    // Compared whole, so new wording in the parser needs the same change here.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace service
