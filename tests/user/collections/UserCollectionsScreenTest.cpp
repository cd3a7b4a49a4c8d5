// The collections screen against the loopback server, as a table of its
// pages' states: a page loads when first shown and never again on a switch,
// pages of ten merge by id while the offset grows by the page, the header
// starts nothing during a load-more, a web page's last mark report decides
// a removal on return, an uncollect removes its row once and a failed one
// keeps it, the last removal shows the tip, a pending reload mark is
// taken back with one refresh, a collected question uncollected by long
// press (or already gone by notification) leaves the list once, a row opens
// the question, and a long bank question is cut at three lines.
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
#include "kit/text/KXRemixView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UILabel.h"
#include "qa/subject/Subject.h"
#include "user/collections/UserCollectionCell.h"
#include "shell/base/ScreenTable.h"
#include "user/lists/UserListRows.h"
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
constexpr const char* kUncollectUserPath = "/mobile/delMarkWenTi.json";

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
  template <typename Row>
  static std::shared_ptr<Row> rowOf(const std::shared_ptr<MyCollectionsBaseViewController>& page, int index) {
    page->collectionTableView->layoutIfNeeded();
    return std::dynamic_pointer_cast<Row>(
        page->collectionTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
  }
  // The user page's row `index` held down until its sheet shows.
  void longPressUserRow(const std::shared_ptr<UserCollectionsViewController>& screen, int index) {
    auto row = rowOf<UserCollectionCell>(screen->viewControllers()[0], index);
    ASSERT_TRUE(row);
    const CGRect r = row->convertRectToView(row->bounds(), window);
    UIEventSimulator::longPress(window, CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + 20));
    RunLoop::main().advance(0.5);
    ASSERT_TRUE(sheetIn(screen->view()));
    EXPECT_EQ(sheetIn(screen->view())->arguments(),
              std::vector<std::string>{UserCollectionsContentViewController::kUncollectTitle});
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
  // The mark is taken once: the page not yet shown asks nothing, and a
  // second return without a new collect reloads nothing.
  RunLoop::main().advance(1);
  coverAndReturn();
  RunLoop::main().advance(1);
  EXPECT_EQ(server.requestsTo(kUserPath).size(), 2u);
  EXPECT_TRUE(server.requestsTo(kBankPath).empty());
}

TEST_F(UserCollectionsScreen, UncollectingTheLastQuestionByLongPressEmptiesTheTable) {
  server.route("GET", kUserPath, Reply::json(userPage({1})));
  Reply slow = Reply::json(envelope(0));
  slow.delaySeconds = 0.3;
  server.route("GET", kUncollectUserPath, slow);
  auto screen = show(std::make_shared<UserCollectionsViewController>());
  auto user = screen->viewControllers()[0];
  ASSERT_TRUE(settle(user));
  longPressUserRow(screen, 0);
  tapSheet(screen->view(), 1);
  EXPECT_TRUE(showsText(UserCollectionsContentViewController::kUncollectingTitle));
  ASSERT_TRUE(waitFor([&] { return user->collections().empty(); }));
  RunLoop::main().advance(0.5);
  EXPECT_FALSE(showsText(UserCollectionsContentViewController::kUncollectingTitle));
  EXPECT_EQ(server.requestsTo(kUncollectUserPath).at(0).queryParam("wenTiId"), "u1");
  EXPECT_EQ(user->collectionTableView->numberOfRowsInSection(0), 0);
  EXPECT_EQ(user->offset(), 0);
}

TEST_F(UserCollectionsScreen, AQuestionGoneByNotificationWhileItsSheetIsOpenLeavesTheListAsItIs) {
  server.route("GET", kUserPath, Reply::json(userPage({1, 2})));
  server.route("GET", kUncollectUserPath, Reply::json(envelope(0)));
  auto screen = show(std::make_shared<UserCollectionsViewController>());
  auto user = screen->viewControllers()[0];
  ASSERT_TRUE(settle(user));
  longPressUserRow(screen, 0);
  // Uncollected on another screen meanwhile.
  auto gone = std::make_shared<UserQuestion>();
  gone->questionId = "u1";
  Notification notification;
  notification.name = CollectQuestionService::kDeleteDisCollectQuestionNotification;
  notification.object = gone;
  NotificationCenter::defaultCenter()->post(notification);
  EXPECT_EQ(ids<UserQuestion>(*user), std::vector<std::string>{"u2"});
  EXPECT_EQ(user->offset(), 1);

  tapSheet(screen->view(), 1);
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kUncollectUserPath).size() == 1; }));
  ASSERT_TRUE(testing::settleNetwork());
  RunLoop::main().advance(0.5);
  EXPECT_EQ(ids<UserQuestion>(*user), std::vector<std::string>{"u2"});
  EXPECT_EQ(user->offset(), 1) << "the row went once";
  EXPECT_EQ(user->collectionTableView->numberOfRowsInSection(0), 1);
}

// Stand-ins for the question screens, which this program does not link:
// they keep the question they were opened with.
class OpenedQuestionScreen : public BaseViewController {
 public:
  std::shared_ptr<KVCObject> question;
};
class StandInAnswerScreen : public OpenedQuestionScreen {};
class StandInTeacherScreen : public OpenedQuestionScreen {};

TEST_F(UserCollectionsScreen, ARowOpensTheScreenOfItsQuestionsKind) {
  const auto opener = [](auto made) {
    return [made](std::shared_ptr<KVCObject> question) {
      auto screen = made();
      screen->question = std::move(question);
      return screen;
    };
  };
  ScreenTable::define<StandInAnswerScreen, BaseViewController>("AnswerViewController")
      .initializer("initWithQuestion:", opener([] { return std::make_shared<StandInAnswerScreen>(); }));
  ScreenTable::define<StandInTeacherScreen, BaseViewController>("TeacherAnswerViewController")
      .initializer("initFromQuestion:", opener([] { return std::make_shared<StandInTeacherScreen>(); }));
  Value page = userPage({1, 2});
  page["result"]["value"]["wenTis"][1]["type"] = 2;
  server.route("GET", kUserPath, Reply::json(page));
  auto screen = show(std::make_shared<UserCollectionsViewController>());
  auto user = screen->viewControllers()[0];
  ASSERT_TRUE(settle(user));
  struct Case {
    const char* name;
    int row;
    const char* screenName;
  };
  const Case cases[] = {{"an ordinary question", 0, "AnswerViewController"},
                        {"a teacher question", 1, "TeacherAnswerViewController"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto row = rowOf<UserCollectionCell>(user, c.row);
    ASSERT_TRUE(row);
    const CGRect r = row->convertRectToView(row->bounds(), window);
    UIEventSimulator::tapAtPoint(window, CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + 20));
    RunLoop::main().advance(1);
    auto opened = std::dynamic_pointer_cast<OpenedQuestionScreen>(navigation->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(ScreenTable::isKindOf(*opened, c.screenName));
    EXPECT_EQ(opened->question, user->collections()[static_cast<std::size_t>(c.row)]);
    navigation->popViewControllerAnimated(false);
    RunLoop::main().advance(0.5);
  }
}

TEST_F(UserCollectionsScreen, ALongBankQuestionIsCutAtThreeLines) {
  std::string longText;
  for (int i = 0; i < 12; ++i) longText += "已知二次函数的图像经过三点，求它的解析式并写出顶点坐标。";
  const auto bankQuestion = [](std::string text) {
    auto q = std::make_shared<SystemQuestion>();
    q->questionId = "s1";
    q->question = std::move(text);
    q->subject = std::make_shared<Subject>(2, "数学", 8, "初二");
    return q;
  };
  const auto longer = bankQuestion(longText + longText);
  const auto cut = bankQuestion(longText);
  const auto oneLine = bankQuestion("求解析式");
  // Three lines at most: a longer text measures the same.
  EXPECT_EQ(SystemCollectionCell::getCellHeight(*longer), SystemCollectionCell::getCellHeight(*cut));
  EXPECT_GT(SystemCollectionCell::getCellHeight(*cut) - 60, 2.5 * (SystemCollectionCell::getCellHeight(*oneLine) - 60));

  auto row = user_list_rows::loadRow<SystemCollectionCell>(SystemCollectionCell::kName, nullptr);
  ASSERT_TRUE(row);
  row->setCellData(cut);
  EXPECT_EQ(row->subjectLabel->text(), "初二数学");
  EXPECT_EQ(row->frame().size.height, SystemCollectionCell::getCellHeight(*cut));
  EXPECT_EQ(row->remixQuestionContent->frame().origin, CGPointMake(10, 40));
  EXPECT_EQ(row->remixQuestionContent->frame().size.height, SystemCollectionCell::getCellHeight(*cut) - 60);
  EXPECT_EQ(row->contentBackView->frame().size.height, row->frame().size.height - 10);
}

}  // namespace
}  // namespace kelvo
