#include <gtest/gtest.h>

#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"

namespace kelvo {
namespace {

TEST(WeiboManager, KeepsOneAccountPerKindAndIgnoresOtherKinds) {
  auto manager = WeiboManager::sharedManager();
  manager->saveAccount(WeiboAccount::weiboAccountWithType(1, "s1"));
  manager->saveAccount(WeiboAccount::weiboAccountWithType(2, "t1"));
  manager->saveAccount(WeiboAccount::weiboAccountWithType(1, "s2"));
  manager->saveAccount(WeiboAccount::weiboAccountWithType(3, "x"));
  ASSERT_NE(manager->sinaAccount(), nullptr);
  EXPECT_EQ(manager->sinaAccount()->weiboAccount, "s2");
  EXPECT_EQ(manager->tcAccount()->weiboAccount, "t1");

  manager->cleanAccountWithType(7);
  EXPECT_NE(manager->sinaAccount(), nullptr);
  manager->cleanAccountWithType(1);
  EXPECT_EQ(manager->sinaAccount(), nullptr);
  EXPECT_NE(manager->tcAccount(), nullptr);
  manager->cleanAllAccount();
  EXPECT_EQ(manager->tcAccount(), nullptr);
}

TEST(WeiboManager, CleansTheAccountOfTheGivenAccountsKind) {
  auto manager = WeiboManager::sharedManager();
  manager->saveAccount(WeiboAccount::weiboAccountWithType(1, "s1"));
  manager->saveAccount(WeiboAccount::weiboAccountWithType(2, "t1"));
  // Another account of the Tencent kind clears the held one, whatever its id.
  manager->cleanAccount(*WeiboAccount::weiboAccountWithType(2, "other"));
  EXPECT_EQ(manager->tcAccount(), nullptr);
  ASSERT_NE(manager->sinaAccount(), nullptr);
  manager->cleanAllAccount();
}

TEST(WeiboManager, TheTopicIsAbsentUntilTheSettingsGiveIt) {
  auto manager = WeiboManager::sharedManager();
  WeiboManager::setTopicReader(nullptr);
  EXPECT_EQ(manager->getWeiboTopic(), std::nullopt);
  WeiboManager::setTopicReader([] { return std::optional<std::string>("作业互助"); });
  EXPECT_EQ(manager->getWeiboTopic(), "作业互助");
  WeiboManager::setTopicReader(nullptr);
}

}  // namespace
}  // namespace kelvo
