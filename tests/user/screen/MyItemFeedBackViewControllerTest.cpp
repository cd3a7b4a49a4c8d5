// The problem report about an owned good over the loopback fixture server:
// empty and blank texts stopped with their alerts, the 1000-character
// limit, the dated head in front of the words sent, and the success view
// that leads back.
#include "user/screen/MyItemFeedBackViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "kit/input/PlaceholderTextView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "user/model/EntityItem.h"
#include "user/screen/UserScreensRegistration.h"

namespace kelvo {
namespace {

using testing::Reply;

class ItemFeedBack : public testing::SiteOverLoopback {
 protected:
  ItemFeedBack() {
    installManualClock();
    registerUserScreens();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    auto item = std::make_shared<EntityItem>();
    item->itemTypeId = 10;
    item->submitTime = 1425211200;  // noon UTC, 2015-03-01 in every device zone
    screen = MyItemFeedBackViewController::initWithFeedBackItem(item);
    navigation = UINavigationController::create(std::make_shared<UIViewController>());
    window->setRootViewController(navigation);
    navigation->pushViewController(screen, false);
    RunLoop::main().advance(1);
  }
  ~ItemFeedBack() override {
    dismissAlerts();
    window->setRootViewController(nullptr);
    window->setHidden(true);
    RunLoop::main().advance(5);
    UIEventSimulator::resetForTesting();
  }
  static std::vector<std::string> dismissAlerts() {
    std::vector<std::string> titles;
    while (auto alert = KXAlertViewManager::shareManager()->keyAlertView()) {
      titles.push_back(alert->titleLabel() ? alert->titleLabel()->text() : "");
      alert->dismissWithButtonIndex(0);
      RunLoop::main().advance(1);
    }
    return titles;
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UINavigationController> navigation;
  std::shared_ptr<MyItemFeedBackViewController> screen;
};

TEST_F(ItemFeedBack, BlankTextsAreStoppedAndATabCountsAsContent) {
  server.route("POST", "/mobile/feedback.json", Reply::json(envelope(0)));
  struct Row {
    std::string text;
    std::vector<std::string> alerts;
    bool sent;
  };
  const std::vector<Row> rows = {
      {"", {"反馈内容不能为空！"}, false},
      {"  \n \n", {"你又调皮了, 不要只输入空格和换行哟~"}, false},
      {"\t", {}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    server.clearRecords();
    screen->textViewFeedBack->setText(row.text);
    screen->onClickSubmit(*screen->buttonCommit);
    EXPECT_EQ(dismissAlerts(), row.alerts);
    if (row.sent) {
      ASSERT_TRUE(waitFor([&] { return !screen->viewFeedBackSuccess->isHidden(); }));
      EXPECT_EQ(server.requestsTo("/mobile/feedback.json").size(), 1u);
    } else {
      RunLoop::main().runUntil([] { return false; }, 0.2);
      EXPECT_TRUE(server.requestsTo("/mobile/feedback.json").empty());
    }
  }
}

TEST_F(ItemFeedBack, TextsPastAThousandCharactersAreRefused) {
  auto& text = *screen->textViewFeedBack;
  text.setText(std::string(999, 'a'));
  EXPECT_TRUE(screen->textView(text, NSMakeRange(999, 0), "字"));
  EXPECT_TRUE(dismissAlerts().empty());
  text.setText(std::string(1000, 'a'));
  EXPECT_FALSE(screen->textView(text, NSMakeRange(1000, 0), "b"));
  EXPECT_EQ(dismissAlerts(), std::vector<std::string>{"警告"});
  // Replacing keeps the count: 1000 characters stay acceptable.
  EXPECT_TRUE(screen->textView(text, NSMakeRange(0, 2), "字字"));
}

TEST_F(ItemFeedBack, TheReportCarriesTheDatedHeadAndEndsOnTheSuccessView) {
  server.route("POST", "/mobile/feedback.json", Reply::json(envelope(0)));
  screen->textViewFeedBack->setText("台灯没有收到");
  ASSERT_TRUE(screen->view()->window()) << "on screen";
  ASSERT_TRUE(UIScreenProbe::tapView(screen->buttonCommit));
  ASSERT_TRUE(waitFor([&] { return !screen->viewFeedBackSuccess->isHidden(); }));
  EXPECT_EQ(server.requestsTo("/mobile/feedback.json").at(0).formField("msg"), "[商品-2015-03-01]台灯没有收到");
  EXPECT_FALSE(server.requestsTo("/mobile/feedback.json").at(0).formField("account"));
  ASSERT_TRUE(UIScreenProbe::tapView(screen->viewFeedBackSuccess));
  RunLoop::main().advance(1);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(ItemFeedBack, AFailedReportKeepsTheText) {
  server.route("POST", "/mobile/feedback.json", Reply::json(envelope(3)));
  screen->textViewFeedBack->setText("再试一次");
  screen->onClickSubmit(*screen->buttonCommit);
  ASSERT_TRUE(waitFor([&] { return UIScreenProbe::findViewWithText("d") != nullptr; }));
  EXPECT_TRUE(screen->viewFeedBackSuccess->isHidden());
  EXPECT_EQ(screen->textViewFeedBack->text(), "再试一次");
}

}  // namespace
}  // namespace kelvo
