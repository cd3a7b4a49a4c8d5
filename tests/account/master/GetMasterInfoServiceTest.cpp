// The expert level settings request end to end: the level lists it decodes,
// its failures, and its day in the response cache.
#include "account/master/GetMasterInfoService.h"

#include <gtest/gtest.h>

#include <memory>

#include "account/common/SiteOverLoopback.h"
#include "account/config/MasterInfoConfig.h"
#include "account/master/MasterConfig.h"
#include "account/model/StarData.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {

using testing::Reply;

class GetMasterInfoServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  struct Outcome {
    bool called = false;
    std::shared_ptr<MasterInfoConfig> config;
    std::shared_ptr<ServiceResultObject> result;
  };

  Outcome fetch() {
    Outcome outcome;
    service->startGetMasterRequirement(
        owner, [&](const std::shared_ptr<MasterInfoConfig>& c, const std::shared_ptr<ServiceResultObject>& r) {
          outcome = {true, c, r};
        });
    EXPECT_TRUE(waitFor([&] { return outcome.called; }));
    return outcome;
  }

  static Value levels() {
    return {{"starLevelConfigs",
             {{{"starType", 1}, {"starName", "铜牌"}, {"minBaseNumber", 20}, {"maxBaseNumber", 50},
               {"starRequirement", {{{"id", 1}, {"name", "回答"}, {"value", 50}}}}}}},
            {"starEnterConfigs", {{{"starType", 0}, {"starName", "学霸之路"}}}}};
  }

  std::shared_ptr<GetMasterInfoService> service = GetMasterInfoService::getInstance();
  std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(GetMasterInfoServiceOverLoopback, DecodesTheLevelsAndKeepsThemForADay) {
  server.route("GET", "/mobile/i/config/starConfig.json", Reply::json(envelope(1, levels())));
  Outcome first = fetch();
  // The newer services count code 1 as a success.
  EXPECT_EQ(first.result->code, 1);
  ASSERT_NE(first.config, nullptr);
  ASSERT_EQ(first.config->starLevelConfigs.size(), 1u);
  const auto& bronze = first.config->starLevelConfigs[0];
  EXPECT_EQ(bronze->starType, 1);
  EXPECT_EQ(bronze->starName, "铜牌");
  EXPECT_EQ(bronze->minBaseNumber, 20);
  EXPECT_EQ(bronze->maxBaseNumber, 50);
  ASSERT_EQ(bronze->starRequirement.size(), 1u);
  EXPECT_EQ(bronze->starRequirement[0]->valueId, 1);
  EXPECT_EQ(bronze->starRequirement[0]->name, "回答");
  EXPECT_EQ(bronze->starRequirement[0]->value, 50);
  ASSERT_EQ(first.config->starEnterConfigs.size(), 1u);
  EXPECT_EQ(first.config->starEnterConfigs[0]->starName, "学霸之路");
  const auto sent = server.requestsTo("/mobile/i/config/starConfig.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].query, "");

  // Cache first: the second ask is answered without a transfer.
  Outcome second = fetch();
  ASSERT_NE(second.config, nullptr);
  EXPECT_EQ(second.config->starLevelConfigs.size(), 1u);
  EXPECT_EQ(server.requestsTo("/mobile/i/config/starConfig.json").size(), 1u);
}

TEST_F(GetMasterInfoServiceOverLoopback, FailuresAndAnEmptyReplyGiveNoSettings) {
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t code;
  };
  const Row rows[] = {
      {"refused", Reply::json(envelope(-3, levels())), -3},
      {"not json", Reply::text("<html>"), -2049},
      // The server's result stands; there are just no settings to hand back.
      // (Last: a success is kept in the response cache for the next rows.)
      {"no value", Reply::json({{"result", {{"resultCode", {{"code", 0}}}}}}), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", "/mobile/i/config/starConfig.json", row.reply);
    Outcome outcome = fetch();
    EXPECT_EQ(outcome.result->code, row.code);
    EXPECT_EQ(outcome.config, nullptr);
  }
}

}  // namespace
}  // namespace kelvo
