// The expert level holder: the lists it copies from the unified settings,
// whether a user is near the next level, and my progress line, with the
// settings fetched from and my user logged in at the loopback server.
#include "account/master/MasterInfoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/config/UnifyConfigManager.h"
#include "account/config/UnifyConfigService.h"
#include "account/master/MasterConfig.h"
#include "account/model/StarData.h"
#include "account/model/User.h"
#include "account/session/SessionOverLoopback.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {

using testing::Reply;

// Levels 0 to 2; the silver level (index 1) needs items 1 (10) and 2 (5)
// and is near at 12.
Value level(int type, int minBase, Value requirement) {
  return {{"starType", type}, {"starName", "l"}, {"minBaseNumber", minBase}, {"maxBaseNumber", 0},
          {"starRequirement", std::move(requirement)}};
}
Value levels() {
  return Value::array({level(1, 20, {{{"id", 1}, {"value", 50}}}),
                       level(2, 12, {{{"id", 1}, {"value", 10}}, {{"id", 2}, {"value", 5}}}),
                       level(3, 400, {{{"id", 1}, {"value", 800}}})});
}
Value masterSection(Value enter = Value::array({level(0, 0, Value::array())})) {
  return {{"masterInfoConfig", {{"starLevelConfigs", levels()}, {"starEnterConfigs", std::move(enter)}}}};
}

std::shared_ptr<StarData> star(std::int64_t id, std::int64_t value) {
  auto item = std::make_shared<StarData>();
  item->valueId = id;
  item->value = value;
  return item;
}

class MasterInfoManagerOverLoopback : public testing::SessionOverLoopback {
 protected:
  // Fetches settings holding `sections` and waits for them to be held.
  void fetchSettings(const Value& sections) {
    server.route("GET", "/m/s/setting.json", Reply::json(envelope(0, sections)));
    UnifyConfigManager::sharedManager()->getUnifyConfigData();
    ASSERT_TRUE(waitFor([] { return UnifyConfigService::getInstance()->observables().empty(); }));
  }

  // Logs in as an expert (or not) of level `type` with achieved items
  // 1 (30) and 2 (`item2`).
  void logInAs(bool expert, int type, int item2) {
    routeLogin();
    routeMyInfo(envelope(0, {{"uId", kUserId}, {"uName", "小明"}, {"isStar", expert ? 1 : 0}, {"starTypeNW", type},
                             {"star", {{{"id", 1}, {"value", 30}}, {{"id", 2}, {"value", item2}}}}}));
    std::shared_ptr<ServiceResultObject> outcome;
    UserCenter::myUserCenter()->login(kAccount, kDigest,
                                      [&](const std::shared_ptr<ServiceResultObject>& r) { outcome = r; });
    ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }));
    ASSERT_TRUE(UserCenter::myUserCenter()->isLoggedIn());
  }
};

TEST_F(MasterInfoManagerOverLoopback, ProgressLineFollowsMyLevelAndNearness) {
  fetchSettings(masterSection());
  struct Row {
    const char* name;
    bool expert;
    int type;
    int item2;  // achieved count of item 2
    int flag;
    std::optional<std::string> line;
  };
  const Row rows[] = {
      {"not an expert", false, 1, 5, 0, "正在冲刺铜牌达人"},
      {"total 11 is not near", true, 1, 1, 0, "正在冲刺银牌达人"},
      // Item 1 counts only up to its requirement of 10: 10 + 2 = 12.
      {"total 12, user wording", true, 1, 2, 0, "很快就冲击到银牌达人啦"},
      {"total 12, expert wording", true, 1, 2, 1, "只差一点点就成功冲击银牌达人了~"},
      {"gold already", true, 3, 0, 1, "已成为金牌达人"},
      {"flag -1", true, 1, 2, -1, std::nullopt},
      // Bronze needs 20 of item 1, and 30 are achieved.
      {"bronze near, expert wording", true, 0, 0, 2, "很快就冲击到铜牌达人啦，加油加油！"},
      {"negative level", true, -1, 0, 0, "正在冲刺"},
  };
  auto manager = MasterInfoManager::sharedManager();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    logInAs(row.expert, row.type, row.item2);
    EXPECT_EQ(manager->getMarkText(row.flag), row.line);
  }
}

TEST_F(MasterInfoManagerOverLoopback, LoggedOutLineIsTheBronzeSprint) {
  fetchSettings(masterSection());
  EXPECT_EQ(MasterInfoManager::sharedManager()->getMarkText(1), "正在冲刺铜牌达人");
}

TEST_F(MasterInfoManagerOverLoopback, NearnessNeedsALevelAtTheUsersIndex) {
  fetchSettings(masterSection());
  auto manager = MasterInfoManager::sharedManager();
  User user;
  user.isMaster = true;
  user.userMasterInfos = {star(1, 800)};
  struct Row {
    const char* name;
    std::int64_t type;
    bool near;
  };
  const Row rows[] = {
      {"bronze met", 0, true},
      {"index equal to the level count", 3, false},
      {"negative", -1, false},
      // Gold needs 400 of item 1; 800 achieved counts as 800 capped to 800.
      {"gold met", 2, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    user.masterTypeNW = row.type;
    EXPECT_EQ(manager->isNearTarget(user), row.near);
  }
  user.isMaster = false;
  user.masterTypeNW = 0;
  EXPECT_FALSE(manager->isNearTarget(user));
}

TEST_F(MasterInfoManagerOverLoopback, ListsAreCopiedFromTheSettingsSection) {
  fetchSettings(masterSection());
  auto manager = MasterInfoManager::sharedManager();
  EXPECT_TRUE(manager->tryGetMasterConfigInfo());
  ASSERT_TRUE(manager->getMasterRequirement().has_value());
  ASSERT_EQ(manager->getMasterRequirement()->size(), 3u);
  EXPECT_EQ((*manager->getMasterRequirement())[1]->minBaseNumber, 12);
  ASSERT_EQ((*manager->getMasterRequirement())[1]->starRequirement.size(), 2u);
  EXPECT_EQ((*manager->getMasterRequirement())[1]->starRequirement[1]->valueId, 2);
  ASSERT_TRUE(manager->getMasterBasic().has_value());
  EXPECT_EQ(manager->getMasterBasic()->size(), 1u);
}

TEST_F(MasterInfoManagerOverLoopback, MissingOrEmptyListsAnswerNoUntilTheSettingsHaveThem) {
  fetchSettings(masterSection(Value::array()));
  auto manager = MasterInfoManager::sharedManager();
  EXPECT_FALSE(manager->tryGetMasterConfigInfo());

  // Without the section both lists are none and nobody is near.
  fetchSettings({{"switchConfig", {{"isUseMagicStick", true}}}});
  EXPECT_FALSE(manager->tryGetMasterConfigInfo());
  EXPECT_FALSE(manager->getMasterRequirement().has_value());
  EXPECT_FALSE(manager->getMasterBasic().has_value());
  User user;
  user.isMaster = true;
  EXPECT_FALSE(manager->isNearTarget(user));

  // A later try finds the lists missing and loads the refreshed settings.
  fetchSettings(masterSection());
  EXPECT_TRUE(manager->tryGetMasterConfigInfo());
}

}  // namespace
}  // namespace kelvo
