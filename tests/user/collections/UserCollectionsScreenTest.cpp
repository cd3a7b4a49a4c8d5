// The collections screen against the loopback server, as a table of its
// pages' states: a page loads when first shown and never again on a switch,
// pages of ten merge by id while the offset grows by the page, the header
// starts nothing during a load-more, a web page's last mark report decides
// a removal on return, an uncollect removes its row once and a failed one
// keeps it, the last removal shows the tip, and a pending reload mark is
// taken back with a refresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "UserScreensOverLoopback.h"
#include "kit/control/KXTableView.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "qa/model/SystemQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/CollectQuestionService.h"
#include "support/Reply.h"
#include "user/collections/SystemCollectionCell.h"
#include "user/collections/SystemCollectionsContentViewController.h"
#include "user/collections/UserCollectionsContentViewController.h"
#include "user/screen/UserCollectionsViewController.h"
#include "web/hybrid/KXCDVDataBus.h"

namespace kelvo {
namespace {

using testing::Reply;
using testing::shownToastTexts;

constexpr const char* kUserPath = "/mobile/myMarkWenTi.json";
constexpr const char* kBankPath = "/mobile/showBookMark.json";
constexpr const char* kUncollectBankPath = "/mobile/delMark.json";

class UserCollectionsScreen : public testing::UserScreensOverLoopback {
 protected:
  UserCollectionsScreen() { CollectQuestionService::getInstance()->setRefreshState(0); }
  void TearDown() override {
    CollectQuestionService::getInstance()->setRefreshState(0);
    UserScreensOverLoopback::TearDown();
  }

  static Value userPage(std::vector<int> ids) {
    Value list = Value::array();
    for (int id : ids) {
      list.push_back({{"id", "u" + std::to_string(id)}, {"type", 1}, {"content", "收藏的题"}, {"grade", 4}, {"course", 2}});
    }
    return envelope(0, {{"wenTis", list}});
  }
  static Value bankPage(std::vector<int> ids) {
    Value list = Value::array();
    for (int id : ids) {
      list.push_back({{"id", "s" + std::to_string(id)}, {"type", 0}, {"questionType", 1}, {"question", "题库题"},
                      {"grade", 2}, {"course", 2}});
    }
    return envelope(0, {{"sysQas", list}});
  }
  static std::vector<int> range(int first, int count) {
    std::vector<int> ids;
    for (int id = first; id < first + count; ++id) ids.push_back(id);
    return ids;
  }
  template <typename Item>
  static std::vector<std::string> ids(const MyCollectionsBaseViewController& page) {
    std::vector<std::string> out;
    for (const auto& item : page.collections()) {
      out.push_back(std::dynamic_pointer_cast<Item>(item)->questionId.value_or(""));
    }
    return out;
  }
  bool settle(const std::shared_ptr<MyCollectionsBaseViewController>& page) {
    const bool idle = waitFor([&] { return page->controllerState() == MyCollectionsBaseViewController::kReady; });
    RunLoop::main().advance(0.1);
    return idle;
  }
  void switchTo(const std::shared_ptr<UserCollectionsViewController>& screen, int page) {
    ASSERT_TRUE(UIEventSimulator::tapView(screen->view()->viewWithTag(100 + page)));
    RunLoop::main().advance(0.5);
  }
  // Another screen over the collections, then back: they disappear and
  // come into view again.
  void coverAndReturn() {
    navigation->pushViewController(std::make_shared<BaseViewController>(), false);
    RunLoop::main().advance(0.5);
    navigation->popViewControllerAnimated(false);
    RunLoop::main().advance(0.5);
  }
  static void markReport(const Value& data) {
    KXCDVDataBus::shareDataBus()->sendData(data, kDataTransferTargetSysQaMarkStatus);
  }
};

TEST_F(UserCollectionsScreen, EachPageLoadsWhenFirstShownAndPagesOfTenMergeOnce) {
  server.route("GET", kUserPath,
               std::vector<Reply>{Reply::json(userPage(range(1, 10))), Reply::json(userPage({9, 10, 11, 12}))});
  server.route("GET", kBankPath, Reply::json(bankPage(range(1, 9))));
  auto screen = show(std::make_shared<UserCollectionsViewController>());
  ASSERT_EQ(screen->viewControllers().size(), 2u);
  auto user = screen->viewControllers()[0];
  auto bank = screen->viewControllers()[1];
  ASSERT_TRUE(settle(user));
  EXPECT_EQ(user->collections().size(), 10u);
  EXPECT_EQ(user->offset(), 10);
  EXPECT_FALSE(user->isDataAllLoaded());
  EXPECT_TRUE(server.requestsTo(kBankPath).empty());
  EXPECT_TRUE(bank->isFirstLoad());

  user->requestMoreCollections();
  ASSERT_TRUE(settle(user));
  EXPECT_EQ(ids<UserQuestion>(*user), (std::vector<std::string>{"u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9",
                                                                "u10", "u11", "u12"}));
  EXPECT_EQ(user->offset(), 14);
  EXPECT_TRUE(user->isDataAllLoaded());
  EXPECT_EQ(server.requestsTo(kUserPath).back().queryParam("offset"), "10");

  switchTo(screen, 1);
  ASSERT_TRUE(settle(bank));
  EXPECT_EQ(bank->collections().size(), 9u);
  EXPECT_TRUE(bank->isDataAllLoaded());
  switchTo(screen, 0);
  switchTo(screen, 1);
  EXPECT_EQ(server.requestsTo(kUserPath).size(), 2u);
  EXPECT_EQ(server.requestsTo(kBankPath).size(), 1u);
}

TEST_F(UserCollectionsScreen, TheHeaderPulledDuringALoadMoreStartsNothing) {
  Reply slow = Reply::json(userPage(range(11, 10)));
  slow.delaySeconds = 0.5;
  server.route("GET", kUserPath, std::vector<Reply>{Reply::json(userPage(range(1, 10))), slow});
  auto screen = show(std::make_shared<UserCollectionsViewController>());
  auto user = screen->viewControllers()[0];
  ASSERT_TRUE(settle(user));
  user->requestMoreCollections();
  ASSERT_EQ(user->controllerState(), MyCollectionsBaseViewController::kLoadingMore);
  user->refreshManager()->beginRefresh();
  RunLoop::main().advance(0.5);
  EXPECT_EQ(user->controllerState(), MyCollectionsBaseViewController::kLoadingMore);
  ASSERT_TRUE(settle(user));
  EXPECT_EQ(server.requestsTo(kUserPath).size(), 2u);
  EXPECT_EQ(user->collections().size(), 20u);
}

TEST_F(UserCollectionsScreen, OnlyAWebPagesLastUncollectedReportRemovesItsRowOnReturn) {
  struct Case {
    const char* name;
    std::vector<Value> reports;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"uncollected, then collected again", {{{"status", false}, {"id", "s2"}}, {{"status", true}}}, {"s1", "s2", "s3"}},
      {"uncollected", {{{"status", false}, {"id", "s2"}}}, {"s1", "s3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.route("GET", kBankPath, Reply::json(bankPage({1, 2, 3})));
    auto screen = show(std::make_shared<UserCollectionsViewController>());
    switchTo(screen, 1);
    auto bank = screen->viewControllers()[1];
    ASSERT_TRUE(settle(bank));
    for (const auto& report : c.reports) markReport(report);
    // Not while another screen is in front: only when the list returns.
    EXPECT_EQ(bank->collections().size(), 3u);
    coverAndReturn();
    EXPECT_EQ(ids<SystemQuestion>(*bank), c.left);
    EXPECT_EQ(bank->offset(), static_cast<std::int64_t>(c.left.size()));
    EXPECT_EQ(bank->collectionTableView->numberOfRowsInSection(0), static_cast<std::int64_t>(c.left.size()));
    navigation->popViewControllerAnimated(false);
    RunLoop::main().advance(0.5);
  }
}

TEST_F(UserCollectionsScreen, AnUncollectRemovesItsRowOnceAndAFailedOneKeepsIt) {
  struct Case {
    const char* name;
    std::vector<int> listed;
    Value reply;
    std::vector<std::string> left;
    std::vector<std::string> toasts;
    bool tip;
  };
  const Case cases[] = {
      {"removed", {1, 2, 3}, envelope(0), {"s2", "s3"}, {}, false},
      {"refused", {1, 2, 3}, failure(4, "取消失败"), {"s1", "s2", "s3"}, {"取消失败"}, false},
      {"the last one", {1}, envelope(0), {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRecords();
    server.route("GET", kBankPath, Reply::json(bankPage(c.listed)));
    server.route("GET", kUncollectBankPath, Reply::json(c.reply));
    auto screen = show(std::make_shared<UserCollectionsViewController>());
    switchTo(screen, 1);
    auto bank = std::static_pointer_cast<SystemCollectionsContentViewController>(screen->viewControllers()[1]);
    ASSERT_TRUE(settle(bank));
    EXPECT_TRUE(bank->viewNoCollectionTips->isHidden());
    bank->collectionTableView->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<SystemCollectionCell>(
        bank->collectionTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    ASSERT_TRUE(UIEventSimulator::tapView(row->buttonMore));
    RunLoop::main().advance(0.5);
    EXPECT_EQ(sheetIn(screen->view())->arguments(),
              std::vector<std::string>{SystemCollectionsContentViewController::kUncollectTitle});
    tapSheet(screen->view(), 1);
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kUncollectBankPath).size() == 1; }));
    ASSERT_TRUE(testing::settleNetwork());
    RunLoop::main().advance(0.1);
    EXPECT_EQ(server.requestsTo(kUncollectBankPath)[0].queryParam("sysQaId"), "s1");
    EXPECT_EQ(ids<SystemQuestion>(*bank), c.left);
    EXPECT_EQ(bank->offset(), static_cast<std::int64_t>(c.left.size()));
    EXPECT_EQ(bank->collectionTableView->numberOfRowsInSection(0), static_cast<std::int64_t>(c.left.size()));
    EXPECT_EQ(!bank->viewNoCollectionTips->isHidden(), c.tip);
    EXPECT_EQ(shownToastTexts(), c.toasts);
    navigation->popViewControllerAnimated(false);
    RunLoop::main().advance(5);
  }
}

TEST_F(UserCollectionsScreen, APendingReloadMarkIsTakenBackWithOneRefreshOnAppearing) {
  server.route("GET", kUserPath, std::vector<Reply>{Reply::json(userPage({1, 2})), Reply::json(userPage({5, 1, 2}))});
  auto screen = show(std::make_shared<UserCollectionsViewController>());
  auto user = screen->viewControllers()[0];
  ASSERT_TRUE(settle(user));
  auto service = CollectQuestionService::getInstance();
  service->setRefreshState(CollectQuestionService::kNeedsReload);
  coverAndReturn();
  EXPECT_EQ(service->refreshState(), 0);
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kUserPath).size() == 2; }));
  ASSERT_TRUE(settle(user));
  EXPECT_EQ(server.requestsTo(kUserPath).back().queryParam("offset"), "0");
  EXPECT_EQ(ids<UserQuestion>(*user), (std::vector<std::string>{"u5", "u1", "u2"}));
  EXPECT_EQ(user->offset(), 3);
  // The mark is taken once: the page not yet shown asks nothing.
  RunLoop::main().advance(1);
  EXPECT_EQ(server.requestsTo(kUserPath).size(), 2u);
  EXPECT_TRUE(server.requestsTo(kBankPath).empty());
}

}  // namespace
}  // namespace kelvo
