// Binding and unbinding a Weibo account end to end: what goes on the wire,
// and that the bound accounts change only for a code-0 reply and before the
// caller hears of it.
#include "social/service/BindingWBService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"
#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"
#include "social/service/DisBindingWBService.h"

namespace kelvo {
namespace {

using testing::Reply;

// Each test routes a canned reply on server, starts a service call, and uses waitFor on the
// callback before checking what was sent or stored.
class BindingWBServiceTest : public testing::SiteOverLoopback {
 protected:
  // WeiboManager is a shared instance, so clearing it on teardown stops an account stored by one
  // test from making another test's sinaAccount() checks pass.
  ~BindingWBServiceTest() override { WeiboManager::sharedManager()->cleanAllAccount(); }

  // The token holds '/' and '+', and the query test expects it back unchanged as read by
  // queryParam.
  static std::shared_ptr<WeiboAccount> sinaAccount() {
    auto account = WeiboAccount::weiboAccountWithType(WeiboAccount::kSinaWeibo, "5501");
    account->weiboToken = "2.00tok/en+x";
    return account;
  }

  // Handed to every start call as the owner; stopBindingWB is later given its raw pointer.
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(BindingWBServiceTest, SendsAccountTokenAndKindInTheQuery) {
  // The reply code does not matter here, since only the recorded request is inspected.
  server.route("GET", "/mobile/binding.json", Reply::json(envelope(1)));
  int calls = 0;
  BindingWBService::getInstance()->startBindingWB(sinaAccount(), caller,
                                                  [&](const std::shared_ptr<ServiceResultObject>&) { ++calls; });
  // The callback has run by the time the wait ends, so the request has been recorded before
  // requestsTo is read.
  ASSERT_TRUE(waitFor([&] { return calls > 0; }));
  const auto sent = server.requestsTo("/mobile/binding.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].queryParam("bindingAccount"), "5501");
  EXPECT_EQ(sent[0].queryParam("bindingToken"), "2.00tok/en+x");
  // A Sina account is sent with bindingType "1".
  EXPECT_EQ(sent[0].queryParam("bindingType"), "1");
}

TEST_F(BindingWBServiceTest, KeepsTheAccountOnlyForCodeZeroAndBeforeTheBlock) {
  struct Row {
    const char* name;
    long long code;
    bool kept;
  };
  // Only code 0 stores the account, so "code one" and "refused" must both leave the manager empty.
  const std::vector<Row> rows = {
      {"bound", 0, true},
      // 1 counts as success for newer services, but not for binding.
      {"code one", 1, false},
      {"refused", -7, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clearing before each row makes the kept check depend only on this row's reply.
    WeiboManager::sharedManager()->cleanAllAccount();
    server.route("GET", "/mobile/binding.json", Reply::json(envelope(row.code)));
    int calls = 0;
    bool keptWhenCalled = false;
    // Starting at -1 keeps it apart from every reply code in the rows, so a callback that left it
    // unset would fail the code check.
    std::int64_t code = -1;
    BindingWBService::getInstance()->startBindingWB(sinaAccount(), caller,
                                                    [&](const std::shared_ptr<ServiceResultObject>& result) {
                                                      ++calls;
                                                      code = result->code;
                                                      // Reading the manager inside the callback shows
                                                      // whether the account was stored before the caller
                                                      // was told, not just at some later point.
                                                      keptWhenCalled = WeiboManager::sharedManager()->sinaAccount() != nullptr;
                                                    });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_EQ(code, row.code);
    EXPECT_EQ(keptWhenCalled, row.kept);
    // The stored state after the callback must still agree with what the callback saw.
    EXPECT_EQ(WeiboManager::sharedManager()->sinaAccount() != nullptr, row.kept);
  }
}

TEST_F(BindingWBServiceTest, UnbindingForgetsTheAccountOnlyForCodeZero) {
  // Code 1 runs first and must leave the saved account in place; code 0 then removes it.
  for (const long long code : {1LL, 0LL}) {
    SCOPED_TRACE(code);
    // The account is saved before each row so that unbinding has something to forget.
    WeiboManager::sharedManager()->saveAccount(sinaAccount());
    server.route("GET", "/mobile/disBinding.json", Reply::json(envelope(code)));
    int calls = 0;
    bool heldWhenCalled = true;
    DisBindingWBService::getInstance()->startDisBindingWB(sinaAccount(), caller,
                                                          [&](const std::shared_ptr<ServiceResultObject>&) {
                                                            ++calls;
                                                            heldWhenCalled =
                                                                WeiboManager::sharedManager()->sinaAccount() != nullptr;
                                                          });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    // For code 1 the account is still held (true); for code 0 it is already gone (false).
    EXPECT_EQ(heldWhenCalled, code != 0);
  }
  // Requests add up across both rows; sent[0] is the one from the first row.
  const auto sent = server.requestsTo("/mobile/disBinding.json");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].queryParam("bindingType"), "1");
  // std::nullopt means unbinding sends no bindingToken parameter at all.
  EXPECT_EQ(sent[0].queryParam("bindingToken"), std::nullopt);
}

TEST_F(BindingWBServiceTest, AStoppedBindingNeitherCallsNorStores) {
  server.route("GET", "/mobile/binding.json", Reply::json(envelope(0)));
  int calls = 0;
  BindingWBService::getInstance()->startBindingWB(sinaAccount(), caller,
                                                  [&](const std::shared_ptr<ServiceResultObject>&) { ++calls; });
  BindingWBService::getInstance()->stopBindingWB(caller.get());
  int later = 0;
  // A separate owner, so stopping caller does not touch this request.
  auto other = std::make_shared<int>(1);
  DisBindingWBService::getInstance()->startDisBindingWB(sinaAccount(), other,
                                                        [&](const std::shared_ptr<ServiceResultObject>&) { ++later; });
  // Unbinding answers with code 3, which leaves stored accounts alone, so an empty manager at the
  // end shows that the stopped binding never stored one.
  server.route("GET", "/mobile/disBinding.json", Reply::json(envelope(3)));
  ASSERT_TRUE(waitFor([&] { return later > 0; }));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(WeiboManager::sharedManager()->sinaAccount(), nullptr);
}

}  // namespace
}  // namespace kelvo
