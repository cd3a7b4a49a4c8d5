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

}  // namespace
}  // namespace kelvo
