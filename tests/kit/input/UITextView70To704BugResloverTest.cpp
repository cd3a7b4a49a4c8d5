/*
 * Checks that a shared helper keeps a text view's caret kCaretMargin above the visible bottom on
 * system versions 7.0 and 7.1.2, but leaves 8.0 and 6.1 to the text view alone. Each row sets the
 * version and creates the helper. It then pastes six lines into a 60-point view so the caret falls
 * out of sight and compares the caret's bottom with the view's visible bottom. At the end of the
 * row it resets the helper and the event simulator.
 */
#include "kit/input/UITextView70To704BugReslover.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

TEST(UITextView70To704BugReslover, KeepsTheCaretInSightOnSevenOnly) {
  struct Row {
    const char* version;
    bool scrolls;
  };
  const Row rows[] = {{"7.0", true}, {"7.1.2", true}, {"8.0", false}, {"6.1", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    installManualClock();
    UIDevice::currentDevice()->setSystemVersion(row.version);
    // The helper is created after the version is set, so it sees this row's version.
    UITextView70To704BugReslover::sharedInstance();
    auto window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    auto view = UITextView::create(CGRectMake(0, 0, 200, 60));
    view->setFont(UIFont::systemFontOfSize(14));
    window->addSubview(view);

    ASSERT_TRUE(UIEventSimulator::pasteText(view, "一\n二\n三\n四\n五\n六"));
    const CGRect caret = view->caretRectForPosition(view->selectedRange().location);
    ASSERT_GT(caret.origin.y + caret.size.height, 60) << "the caret starts out of sight";
    // The lowest visible y: how far the view has scrolled plus its own height.
    const CGFloat bottom = view->contentOffset().y + view->bounds().size.height;
    if (row.scrolls) {
      EXPECT_DOUBLE_EQ(bottom - (caret.origin.y + caret.size.height), UITextView70To704BugReslover::kCaretMargin);
    } else {
      // Left to the text view, which brings the caret's line just into sight.
      EXPECT_DOUBLE_EQ(bottom, caret.origin.y + caret.size.height);
    }
    view->resignFirstResponder();
    testing::settleMainQueue();
    UITextView70To704BugReslover::resetForTesting();
    UIEventSimulator::resetForTesting();
  }
}

}  // namespace
}  // namespace kelvo
