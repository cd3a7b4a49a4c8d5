/*
 * Checks a text view that shows a grey placeholder while it is empty and not being edited, yet
 * reports itself as holding no text. Each test gets one view in a key window, with black text and
 * the placeholder set last. The helper greyPlaceholderShown reads the base view's text through a
 * qualified call, which skips the view's own override, so it sees the placeholder string that
 * callers of text() never see. Editing clears the placeholder, ending an edit with no text brings
 * it back, and the text and colour setters act on whatever is showing.
 */
#include "kit/input/PlaceholderTextView.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

class PlaceholderTextViewOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = UIWindow::create(UIScreen::mainScreen()->bounds());
    window_->makeKeyAndVisible();
    view_ = PlaceholderTextView::create(CGRectMake(10, 10, 300, 100));
    // Black is the colour real text must come back in, so the tests can tell it apart from the
    // placeholder colour.
    view_->setTextColor(UIColor::blackColor());
    window_->addSubview(view_);
    view_->setPlaceholder("说点什么吧");
  }
  // The keyboard goes down and its notifications are heard with the test.
  void TearDown() override {
    UIEventSimulator::resetForTesting();
    view_->resignFirstResponder();
    testing::settleMainQueue();
  }

  // True only when all three agree: the view says the placeholder is up, the base view really
  // holds the placeholder string, and the colour in use is the placeholder colour.
  bool greyPlaceholderShown() const {
    return view_->isShowingPlaceholder() && view_->UITextView::text() == "说点什么吧" &&
           view_->textColor() == view_->placeholderColor();
  }

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<PlaceholderTextView> view_;
};

TEST_F(PlaceholderTextViewOnScreen, AnEmptyViewShowsThePlaceholderAsNoTextWithTheCaretAtTheStart) {
  EXPECT_TRUE(greyPlaceholderShown());
  // Code that holds it as a plain text view reads the same.
  const UITextView& plain = *view_;
  EXPECT_EQ(plain.text(), "");
  EXPECT_FALSE(plain.hasText());
  // The selection is empty at 0 rather than spanning the placeholder's characters.
  EXPECT_EQ(plain.selectedRange(), NSMakeRange(0, 0));
  EXPECT_EQ(plain.selectedTextRange(), NSMakeRange(0, 0));

  view_->setText("已有内容");
  view_->setSelectedRange(NSMakeRange(1, 2));
  EXPECT_EQ(plain.text(), "已有内容");
  EXPECT_EQ(plain.selectedTextRange(), NSMakeRange(1, 2));
}

TEST_F(PlaceholderTextViewOnScreen, EditingClearsThePlaceholderAndAnEmptyEndBringsItBack) {
  ASSERT_TRUE(view_->becomeFirstResponder());
  EXPECT_FALSE(view_->isShowingPlaceholder());
  // Becoming first responder alone empties the view and puts black back, before any typing.
  EXPECT_EQ(view_->UITextView::text(), "");
  EXPECT_EQ(view_->textColor(), UIColor::blackColor());
  ASSERT_TRUE(view_->resignFirstResponder());
  EXPECT_TRUE(greyPlaceholderShown());

  ASSERT_TRUE(UIEventSimulator::typeText(view_, "答案"));
  ASSERT_TRUE(view_->resignFirstResponder());
  EXPECT_FALSE(view_->isShowingPlaceholder());
  EXPECT_EQ(view_->text(), "答案");
  // The caret stays after the two typed characters: location 2, length 0.
  EXPECT_EQ(view_->selectedRange(), NSMakeRange(2, 0));
}

TEST_F(PlaceholderTextViewOnScreen, SettingTextFollowsWhetherTheViewIsBeingEdited) {
  view_->setText("已有内容");
  EXPECT_FALSE(view_->isShowingPlaceholder());
  EXPECT_EQ(view_->textColor(), UIColor::blackColor());
  // On a view that is not being edited, empty text brings the placeholder back.
  view_->setText("");
  EXPECT_TRUE(greyPlaceholderShown());

  ASSERT_TRUE(view_->becomeFirstResponder());
  view_->setText("");
  EXPECT_FALSE(view_->isShowingPlaceholder()) << "an edited view stays empty";
  EXPECT_EQ(view_->UITextView::text(), "");
  view_->setPlaceholder("别的提示");
  EXPECT_EQ(view_->UITextView::text(), "") << "no placeholder under the caret";
}

TEST_F(PlaceholderTextViewOnScreen, ColoursApplyToWhatShows) {
  const UIColor red = UIColor::redColor();
  view_->setTextColor(red);
  EXPECT_EQ(view_->textColor(), view_->placeholderColor()) << "the placeholder keeps its grey";
  view_->setPlaceholderColor(UIColor::blueColor());
  EXPECT_EQ(view_->textColor(), UIColor::blueColor());
  view_->setPlaceholder("新的提示");
  EXPECT_EQ(view_->UITextView::text(), "新的提示");
  // Real text takes the red set earlier, not the colour that showed with the placeholder.
  view_->setText("内容");
  EXPECT_EQ(view_->textColor(), red);
}

}  // namespace
}  // namespace kelvo
