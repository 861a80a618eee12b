#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/ClientReport.h"
#include "app/MatchSimulation.h"
#include "data/MapID.h"

namespace {

// Four bots build on the empty field for 120 s: each taps catalogue objects and throws them, and at
// the end every client has the same objects at the same places (within half a metre: a cone still
// rolling shows its owner's place of a state ago elsewhere).
constexpr float PLACE_TOLERANCE = 0.5f;

TEST(SandboxSimulation, TheBotsBuildAndEveryClientAgreesOnTheObjects) {
  app::SimOptions options;
  options.mode = core::GameMode::Sandbox;
  options.map = data::MapID::Empty;
  options.players = 4;
  options.seconds = 120;
  const app::SimReport report = app::MatchSimulation(options).Run();

  ASSERT_EQ(report.clients.size(), 4u);
  const app::ClientReport& first = report.clients.front();
  ASSERT_TRUE(first.sandboxObjects.has_value());
  const std::vector<app::ClientReport::SandboxObject>& objects = *first.sandboxObjects;
  EXPECT_GE(objects.size(), 4u);
  for (const app::ClientReport& client : report.clients) {
    SCOPED_TRACE(client.name);
    EXPECT_EQ(client.mode, "Sandbox");
    EXPECT_GT(client.bot.objectsCreated, 0);
    EXPECT_GT(client.bot.objectsThrown, 0);
    ASSERT_TRUE(client.sandboxObjects.has_value());
    ASSERT_EQ(client.sandboxObjects->size(), objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
      const app::ClientReport::SandboxObject& object = (*client.sandboxObjects)[i];
      EXPECT_EQ(object.view, objects[i].view);
      EXPECT_EQ(object.templateName, objects[i].templateName);
      EXPECT_LT(engine::Vec3::Distance(object.position, objects[i].position), PLACE_TOLERANCE)
          << object.templateName;
    }
  }
  const nlohmann::json json = nlohmann::json::parse(app::ReportJson(report));
  EXPECT_EQ(json["clients"][1]["sandboxObjects"].size(), objects.size());
  EXPECT_EQ(json["clients"][1]["own"]["objectsCreated"], report.clients[1].bot.objectsCreated);
}

}  // namespace
