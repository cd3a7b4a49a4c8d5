// Shared by the answer screen tests: the question fixture with a window and
// a navigation stack to push the screen on, a stand-in for the discussion
// screen it opens, and what the tests read of the screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "capture/screen/CaptureScreensRegistration.h"
#include "platform/foundation/Random.h"
#include "qa/model/UserAnswer.h"
#include "question/cells/AnswerTableViewCell.h"
#include "question/data/AnswerViewDataHandler.h"
#include "question/data/ViewingAnswer.h"
#include "question/screen/AnswerViewController.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "QuestionOverLoopback.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/SettleNetwork.h"

namespace kelvo::testing {

// Stands for the discussion screen, keeping what it was opened with.
class DiscussStandIn : public BaseViewController {
 public:
  const std::shared_ptr<UserAnswer>& userAnswer() const { return answer; }
  void setUserAnswer(std::shared_ptr<UserAnswer> a) { answer = std::move(a); }
  bool isTouchButton() const { return touch; }
  void setIsTouchButton(bool on) { touch = on; }
  // Public, so the tests read what the screen passed without going through the getters.
  std::shared_ptr<UserAnswer> answer;
  bool touch = false;
};

// The constructor registers the screens, including DiscussStandIn under the discussion screen's
// name, and shows the navigation stack in a key window; the destructor closes what a test left
// open.
class AnswerScreenOverLoopback : public QuestionOverLoopback {
 protected:
  // The request paths the tests route replies to and count requests on.
  static constexpr const char* kPraisePath = "/mobile/commend.json";
  static constexpr const char* kAdoptPath = "/mobile/adoptBestAnswer.json";
  static constexpr const char* kCollectPath = "/mobile/markWenTi.json";

  // Screens must be registered before any push; DiscussStandIn is defined after the question
  // screens so that opening "DiscussViewController" resolves to it with the two properties
  // registered here.
  AnswerScreenOverLoopback() {
    registerShellBase();
    registerCaptureScreens();
    registerQuestionScreens();
    ScreenTable::define<DiscussStandIn, BaseViewController>("DiscussViewController")
        .property("userAnswer", &DiscussStandIn::userAnswer, &DiscussStandIn::setUserAnswer)
        .property("isTouchButton", &DiscussStandIn::isTouchButton, &DiscussStandIn::setIsTouchButton);
    // The members are built before this body runs, so `window` and `nav` already exist here.
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
  }
  // Alerts are closed first, then the stack is popped back to `home` if a test left screens on it.
  // One second of the run loop lets queued work finish, and the random source is reset so a
  // sequence set by one test does not reach the next.
  ~AnswerScreenOverLoopback() override {
    closeAlerts();
    if (nav->viewControllers().size() > 1) nav->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(1);
    setRandomSourceForTesting(nullptr);
  }

  void routeDetail(const Value& reply) { server.route("GET", kDetailPath, Reply::json(reply)); }
  // The detail with the question asked by `askerId`.
  static Value detail(const Value& answers, const std::string& askerId = kOtherUserId) {
    Value reply = page(Value::array(), answers);
    // The asker's uId decides the viewer's role: kUserId makes the viewer the asker, and the
    // default kOtherUserId makes the viewer someone else.
    reply["result"]["value"]["wenTi"]["uId"] = askerId;
    return reply;
  }

  // The detail requests are counted before the push, so the wait passes only on a request this
  // screen sends, not on one left over from an earlier screen; `settle` then lets the reply land
  // before the screen is returned.
  std::shared_ptr<AnswerViewController> open(std::shared_ptr<AnswerViewController> screen) {
    const auto asked = server.requestsTo(kDetailPath).size();
    nav->pushViewController(screen, false);
    EXPECT_TRUE(waitFor([&] { return server.requestsTo(kDetailPath).size() > asked; }));
    settle();
    return screen;
  }
  // Builds a screen for the fixture's `question`; `newQuestion` is passed straight to the
  // constructor.
  std::shared_ptr<AnswerViewController> open(bool newQuestion = false) {
    return open(std::make_shared<AnswerViewController>(question, newQuestion));
  }
  // Waits for the network to go quiet, then gives the run loop one second for work queued by the
  // replies.
  static void settle() {
    EXPECT_TRUE(settleNetwork());
    RunLoop::main().advance(1);
  }
  // Only section 0 is read; every expected row count in the tests refers to it.
  static std::int64_t rows(const AnswerViewController& screen) {
    return screen.tableViewAnswers()->numberOfRowsInSection(0);
  }
  // Keeps dismissing with button 0 until no key alert remains, so stacked alerts are all closed.
  static void closeAlerts() {
    while (auto alert = KXAlertViewManager::shareManager()->keyAlertView()) alert->dismissWithButtonIndex(0);
    RunLoop::main().advance(1);
  }
  // Fails the test on the spot when no alert is up, instead of dismissing nothing.
  static void answerAlert(std::int64_t index) {
    auto alert = KXAlertViewManager::shareManager()->keyAlertView();
    ASSERT_NE(alert, nullptr);
    alert->dismissWithButtonIndex(index);
    RunLoop::main().advance(1);
  }
  // Answer rows start at row 1, so row 1 shows entry 0. The cast yields null for a row whose cell
  // is not an AnswerTableViewCell.
  static std::shared_ptr<AnswerTableViewCell> answerRow(AnswerViewController& screen, std::int64_t row) {
    return std::dynamic_pointer_cast<AnswerTableViewCell>(
        screen.tableViewAnswers()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
  }
  // `at` throws std::out_of_range when the index is past the handler's answers.
  static std::shared_ptr<ViewingAnswer> entry(const AnswerViewController& screen, std::size_t index) {
    return screen.dataHandler()->allAnswers().at(index);
  }

  // `home` is the root that every pop returns to. `nav` is declared after it and is built from it.
  std::shared_ptr<BaseViewController> home = std::make_shared<BaseViewController>();
  std::shared_ptr<BaseNavigationViewController> nav = BaseNavigationViewController::create(home);
  std::shared_ptr<UIWindow> window = UIWindow::create();
};

}  // namespace kelvo::testing
