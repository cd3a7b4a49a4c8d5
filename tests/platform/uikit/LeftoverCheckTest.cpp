// The check every test program runs after each test: it names what a test
// leaves behind, and nothing once the test has cleaned up.
#include "support/LeftoverCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/uikit/UIAlertView.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(LeftoverCheck, NamesAnAlertLeftUpAndATimerLeftRunning) {
  testing::LeftoverCheck check;
  check.noteStart();
  auto alert = UIAlertView::create("网络错误", "请稍后再试", nullptr, "好的");
  alert->show();
  auto timer = Timer::scheduledTimer(5, true, [](Timer&) {});
  EXPECT_THAT(check.leftoversSinceStart(),
              ElementsAre("an alert \"网络错误\" (\"请稍后再试\")", "a running timer (every 5 s)"));

  alert->dismissWithClickedButtonIndex(0, false);
  timer->invalidate();
  RunLoop::main().drain();
  EXPECT_THAT(check.leftoversSinceStart(), IsEmpty());
}

TEST(LeftoverCheck, NamesAWindowItsModalTheScreensAndAJobStillQueued) {
  testing::LeftoverCheck check;
  check.noteStart();
  {
    auto window = UIWindow::create();
    window->setRootViewController(std::make_shared<UIViewController>());
    window->makeKeyAndVisible();
    window->rootViewController()->presentViewController(std::make_shared<UIViewController>(), false);
    RunLoop::main().post([window] {});
  }
  EXPECT_THAT(check.leftoversSinceStart(),
              ElementsAre("a visible window (root: UIViewController)",
                          "a modal UIViewController presented by UIViewController",
                          "a live screen UIViewController", "a live screen UIViewController",
                          HasSubstr("pending main-queue job")));

  RunLoop::main().drain();
  EXPECT_THAT(check.leftoversSinceStart(), IsEmpty());
}

TEST(LeftoverCheck, TakesDownWhatTheTestLeftAndKeepsWhatWasThereBefore) {
  auto earlier = UIWindow::create();
  earlier->setRootViewController(std::make_shared<UIViewController>());
  earlier->makeKeyAndVisible();
  testing::LeftoverCheck check;
  check.noteStart();

  UIAlertView::create("网络错误", "请稍后再试", nullptr, "好的")->show();
  auto left = UIWindow::create();
  left->setRootViewController(std::make_shared<UIViewController>());
  left->makeKeyAndVisible();
  left->rootViewController()->presentViewController(std::make_shared<UIViewController>(), false);
  auto timer = Timer::scheduledTimer(5, true, [](Timer&) {});
  ASSERT_THAT(check.leftoversSinceStart(), ::testing::SizeIs(6));

  // The window lives on while something holds it, but hidden and empty.
  check.takeDownLeftoversSinceStart();
  EXPECT_THAT(check.leftoversSinceStart(), ElementsAre("a hidden window (empty)"));
  EXPECT_FALSE(timer->isValid());
  EXPECT_FALSE(earlier->isHidden());
  EXPECT_NE(earlier->rootViewController(), nullptr);
  earlier->setHidden(true);
}

}  // namespace
}  // namespace kelvo
