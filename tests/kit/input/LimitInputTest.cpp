/*
 * These tests cover the limit watcher on a text view with a limit of 300 and a recording delegate.
 * The tests show that Han characters count one each, an emoji as two UTF-16 units, and line feeds
 * not at all. When an edit exceeds the limit, the watcher cuts whole characters, shows one alert,
 * tells the delegate the limit and later scrolls toward the end. Marked text is cut only once it
 * is committed. TearDown dismisses every alert and resets the watcher and the simulator so no
 * state leaks between tests.
 */
#include "kit/input/LimitInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/input/LimitInputDelegate.h"
#include "kit/input/UITextViewLimitInput.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

class RecordingDelegate : public LimitInputDelegate {
 public:
  // Keeps each reported limit in order.
  void limitInput(UITextView&, std::int64_t limit) override { limits.push_back(limit); }
  std::vector<std::int64_t> limits;
};

// `n` characters, each a Han character (one UTF-16 unit), with a line feed
// after every tenth.
std::string text(std::size_t n) {
  // text(300) holds 30 line feeds, the last one at the very end.
  std::string out;
  for (std::size_t i = 1; i <= n; ++i) {
    out += "字";
    if (i % 10 == 0) out += "\n";
  }
  return out;
}

class LimitInputOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    // The shared watcher exists before the view and its limit are set.
    LimitInput::sharedInstance();
    window_ = UIWindow::create(UIScreen::mainScreen()->bounds());
    window_->makeKeyAndVisible();
    view_ = UITextView::create(CGRectMake(10, 10, 300, 100));
    window_->addSubview(view_);
    setLimit(view_, 300);
    delegate_ = std::make_shared<RecordingDelegate>();
    setLimitDelegate(view_, delegate_);
  }
  void TearDown() override {
    // A shown alert keeps itself alive until it is dismissed.
    while (auto alert = KXAlertViewManager::shareManager()->keyAlertView()) {
      // Advancing one second after each dismissal lets it finish before the stack is checked
      // again.
      alert->dismissWithButtonIndex(0);
      RunLoop::main().advance(1);
    }
    LimitInput::resetForTesting();
    UIEventSimulator::resetForTesting();
    view_->resignFirstResponder();
    testing::settleMainQueue();
  }

  static std::vector<std::string> alertTitles() {
    std::vector<std::string> titles;
    for (const auto& alert : KXAlertViewManager::shareManager()->alertViewsStack()) {
      titles.push_back(alert->titleLabel()->text());
    }
    return titles;
  }

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UITextView> view_;
  std::shared_ptr<RecordingDelegate> delegate_;
};

TEST_F(LimitInputOnScreen, ThreeHundredCharactersPlusLineFeedsPass) {
  // 300 characters plus 32 line feeds stay whole, since line feeds are not counted.
  ASSERT_TRUE(UIEventSimulator::pasteText(view_, text(300) + "\n\n"));
  EXPECT_EQ(view_->text(), text(300) + "\n\n");
  EXPECT_TRUE(alertTitles().empty());
  EXPECT_TRUE(delegate_->limits.empty());
}

TEST_F(LimitInputOnScreen, OneMoreCharacterIsCutAndAlertsOnce) {
  ASSERT_TRUE(UIEventSimulator::pasteText(view_, text(299)));
  // Only the first of the two typed characters fits, bringing the count to 300.
  ASSERT_TRUE(UIEventSimulator::typeText(view_, "末多"));
  EXPECT_EQ(view_->text(), text(299) + "末");
  EXPECT_EQ(view_->selectedRange().location, Text::utf16Length(view_->text())) << "the caret stays at the end";
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"输入的文字太长了，不要超过300字哦!"});
  // The alert has a single button.
  EXPECT_EQ(KXAlertViewManager::shareManager()->keyAlertView()->buttonsAry().size(), 1u);
  EXPECT_EQ(delegate_->limits, std::vector<std::int64_t>{300});

  EXPECT_FALSE(view_->lastScrolledRangeForTesting().has_value());
  // The scroll waits for kScrollDelay, and its range covers the text up to its last unit.
  RunLoop::main().advance(LimitInput::kScrollDelay);
  ASSERT_TRUE(view_->lastScrolledRangeForTesting().has_value());
  EXPECT_EQ(view_->lastScrolledRangeForTesting()->length, Text::utf16Length(view_->text()) - 1);
}

TEST_F(LimitInputOnScreen, ACutNeverSplitsAComposedCharacter) {
  struct Row {
    const char* name;
    std::string typed;
    std::string kept;
  };
  const Row rows[] = {
      // The emoji's two units would make 301: it goes whole, one under.
      {"an emoji across the limit", text(299) + "😀", text(299)},
      {"an emoji within the limit", text(298) + "😀x", text(298) + "😀"},
      {"an accented letter across the limit", text(299) + "e\u0301", text(299)},
      {"a joined family across the limit", text(295) + "👨‍👩‍👧", text(295)},
      // text(300) ends in a line feed, which goes with the rest.
      {"line feeds after the last character go", text(300) + "\n多", text(299) + "字"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the text so each row starts from empty.
    view_->setText("");
    ASSERT_TRUE(UIEventSimulator::pasteText(view_, row.typed));
    EXPECT_EQ(view_->text(), row.kept);
    // A cut never leaves part of a UTF-8 sequence behind.
    EXPECT_TRUE(Text::isValidUtf8(view_->text()));
  }
}

TEST_F(LimitInputOnScreen, ComposingTextIsNotCutUntilItIsCommitted) {
  ASSERT_TRUE(UIEventSimulator::pasteText(view_, text(299)));
  // Marked text past the limit stays, with no alert.
  view_->setMarkedText("zhong");
  EXPECT_EQ(view_->text(), text(299) + "zhong");
  EXPECT_TRUE(alertTitles().empty());
  // Committing the text cuts it back to 300 and shows the alert.
  view_->insertText("中文");
  EXPECT_EQ(view_->text(), text(299) + "中");
  EXPECT_EQ(alertTitles().size(), 1u);
}

TEST_F(LimitInputOnScreen, ViewsWithoutALimitAndASwitchedOffWatcherAreLeftAlone) {
  auto free = UITextView::create(CGRectMake(10, 200, 300, 100));
  window_->addSubview(free);
  // A view with no limit set keeps all 400 characters.
  ASSERT_TRUE(UIEventSimulator::pasteText(free, text(400)));
  EXPECT_EQ(free->text(), text(400));

  // With counting switched off, even the limited view is left alone.
  LimitInput::sharedInstance()->setEnableLimitCount(false);
  ASSERT_TRUE(UIEventSimulator::pasteText(view_, text(400)));
  EXPECT_EQ(view_->text(), text(400));
  EXPECT_TRUE(alertTitles().empty());
}

// No fixture here, so the view has no limit unless one is set.
TEST(LimitInput, ADelegateIsHeldWeakly) {
  auto view = UITextView::create();
  auto delegate = std::make_shared<RecordingDelegate>();
  setLimitDelegate(view, delegate);
  EXPECT_EQ(limitDelegate(view), delegate);
  delegate.reset();
  // Once the test's last shared owner resets it, the stored delegate reads null.
  EXPECT_EQ(limitDelegate(view), nullptr);
  // Setting only a delegate does not set a limit.
  EXPECT_FALSE(limit(view).has_value());
}

}  // namespace
}  // namespace kelvo
