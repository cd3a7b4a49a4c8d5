// A text view keeps what is typed in sight: after each keystroke, insertion
// or move of the selection the caret's line is wholly inside the view, and a
// view that grows or a text that shrinks leaves no offset past the content.
#include "platform/uikit/UITextView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

constexpr CGFloat kViewHeight = 60;

class TextViewCaret : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    view = UITextView::create(CGRectMake(0, 0, 200, kViewHeight));
    view->setFont(UIFont::systemFontOfSize(14));
    window->addSubview(view);
  }
  void TearDown() override {
    view->resignFirstResponder();
    RunLoop::main().advance(1);
    UIEventSimulator::resetForTesting();
  }

  // The line of the caret at `position` lies wholly between the view's top
  // and bottom edges.
  ::testing::AssertionResult caretLineInSight(std::size_t position) const {
    const CGRect caret = view->caretRectForPosition(position);
    const CGFloat top = view->contentOffset().y;
    const CGFloat bottom = top + view->bounds().size.height;
    if (caret.origin.y >= top && CGRectGetMaxY(caret) <= bottom) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "caret line " << caret.origin.y << ".." << CGRectGetMaxY(caret)
                                         << " outside the view's " << top << ".." << bottom;
  }

  std::size_t end() const { return Text::utf16Length(view->text()); }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UITextView> view;
};

TEST_F(TextViewCaret, TypingPastTheBottomShowsTheLastLineAndGoingBackToTheStartShowsTheFirst) {
  struct Row {
    const char* name;
    std::string text;
    bool typed;  // key by key, or all at once
  };
  const Row rows[] = {
      {"words wrapped into lines, typed", "we keep writing a long answer that wraps over many lines of the box, and then some more words to be "
       "sure it runs well past the bottom", true},
      {"line feeds, typed", "一\n二\n三\n四\n五\n六", true},
      {"pasted at once", "一\n二\n三\n四\n五\n六\n七", false},
      {"ending in a line feed", "一\n二\n三\n四\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    view->setText("");
    view->setContentOffset(CGPointZero);
    ASSERT_TRUE(row.typed ? UIEventSimulator::typeText(view, row.text) : UIEventSimulator::pasteText(view, row.text));
    ASSERT_GT(view->contentSize().height, kViewHeight) << "the text outgrows the view";
    EXPECT_GT(view->contentOffset().y, 0);
    EXPECT_TRUE(caretLineInSight(end()));

    view->setSelectedRange(NSMakeRange(0, 0));
    EXPECT_EQ(view->contentOffset().y, 0) << "the first line with the inset above it";

    // Back to the end by moving the selection.
    view->setSelectedRange(NSMakeRange(end(), 0));
    EXPECT_TRUE(caretLineInSight(end()));
  }
}

TEST_F(TextViewCaret, InsertingInTheMiddleShowsTheCaretThere) {
  ASSERT_TRUE(UIEventSimulator::pasteText(view, "一\n二\n三\n四\n五\n六\n七\n八"));
  view->setSelectedRange(NSMakeRange(0, 0));
  ASSERT_EQ(view->contentOffset().y, 0);
  // After "四\n": the fifth line, below the view's bottom.
  view->setSelectedRange(NSMakeRange(8, 0));
  ASSERT_TRUE(caretLineInSight(8));
  view->setContentOffset(CGPointZero);
  view->insertText("x");
  EXPECT_TRUE(caretLineInSight(9));
}

// A box hardly taller than its line, under a wide inset: the first line and
// the inset above it do not fit together, and the line someone types on
// comes before the blank above it.
TEST_F(TextViewCaret, OnAFirstLineThatFitsOnlyWithoutTheInsetAboveTheLineIsShownWhole) {
  view->setFont(UIFont::systemFontOfSize(40));
  view->setTextContainerInset(UIEdgeInsets{30, 0, 8, 0});
  const CGFloat line = view->caretRectForPosition(0).size.height;
  ASSERT_LE(line, kViewHeight);
  ASSERT_GT(30 + line, kViewHeight);

  ASSERT_TRUE(UIEventSimulator::typeText(view, "ab"));
  EXPECT_TRUE(caretLineInSight(end())) << "typed";
  view->setContentOffset(CGPointZero);
  view->setSelectedRange(NSMakeRange(1, 0));
  EXPECT_TRUE(caretLineInSight(1)) << "selected";
  // Shrunk to that height while being edited.
  view->setFrame(CGRectMake(0, 0, 200, 200));
  view->layoutIfNeeded();
  ASSERT_EQ(view->contentOffset().y, 0);
  view->setFrame(CGRectMake(0, 0, 200, kViewHeight));
  view->layoutIfNeeded();
  EXPECT_TRUE(caretLineInSight(1)) << "shrunk";
}

// A carriage return typed before a line feed joins it into one line break;
// the caret then stands between its halves, at the end of the line that
// break ends, not below the text.
TEST_F(TextViewCaret, ACaretInsideACarriageReturnAndLineFeedStandsAtItsLinesEnd) {
  struct Row {
    const char* name;
    std::string text;
    std::size_t before;  // where "\r" is typed, just before a "\n"
  };
  const Row rows[] = {
      {"in the middle", "一\n二\n三\n四\n五\n六\n七\n八", 3},
      {"at the end", "一\n二\n三\n四\n五\n六\n七\n八\n", 15},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    view->setText(row.text);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setSelectedRange(NSMakeRange(row.before, 0));
    const CGRect lineEnd = view->caretRectForPosition(row.before);
    view->insertText("\r");
    ASSERT_EQ(view->selectedRange().location, row.before + 1);
    const CGRect inside = view->caretRectForPosition(row.before + 1);
    EXPECT_EQ(inside.origin.y, lineEnd.origin.y);
    EXPECT_EQ(inside.origin.x, lineEnd.origin.x);
    EXPECT_TRUE(caretLineInSight(row.before + 1));
    ASSERT_TRUE(view->resignFirstResponder());
  }
}

// Its first layout measures it whatever the size, even none: a view folded
// to nothing before it was ever laid out is measured at that size, and its
// caret's line shows its top there.
TEST_F(TextViewCaret, AViewFoldedToNothingBeforeItsFirstLayoutIsMeasuredAtThatSize) {
  auto folded = UITextView::create(CGRectMake(0, 0, 200, kViewHeight));
  window->addSubview(folded);
  folded->setText("一\n二\n三\n四\n五\n六\n七\n八");
  ASSERT_TRUE(folded->becomeFirstResponder());
  folded->setFrame(CGRectZero);
  folded->layoutIfNeeded();
  EXPECT_EQ(folded->contentSize().width, 0);
  EXPECT_EQ(folded->contentOffset().y, folded->caretRectForPosition(Text::utf16Length(folded->text())).origin.y);
  folded->resignFirstResponder();
  folded->removeFromSuperview();
}

TEST_F(TextViewCaret, AShorterTextOrATallerViewLeavesNoOffsetPastTheContent) {
  ASSERT_TRUE(UIEventSimulator::pasteText(view, "一\n二\n三\n四\n五\n六"));
  ASSERT_GT(view->contentOffset().y, 0);
  // Deleting back to one line: the content fits and nothing stays scrolled.
  ASSERT_TRUE(UIEventSimulator::pressDelete(view, 10));
  EXPECT_EQ(view->text(), "一");
  EXPECT_EQ(view->contentOffset().y, 0);

  // A view that grows to hold the whole text (a reply box growing line by
  // line) shows it from its start.
  ASSERT_TRUE(UIEventSimulator::pasteText(view, "\n二\n三\n四"));
  ASSERT_GT(view->contentOffset().y, 0);
  view->setFrame(CGRectMake(0, 0, 200, view->contentSize().height));
  view->layoutIfNeeded();
  EXPECT_EQ(view->contentOffset().y, 0);
  EXPECT_TRUE(caretLineInSight(end()));
}

TEST_F(TextViewCaret, TextSetFromCodeDoesNotScroll) {
  view->setText("一\n二\n三\n四\n五\n六");
  EXPECT_EQ(view->contentOffset().y, 0);
  EXPECT_GT(view->contentSize().height, kViewHeight) << "but it can be scrolled";
}

// A view scrolled to the end of a long text, changed from code: a new text
// shows from its top unless the view is being edited; no change leaves the
// offset past the content (where only blank shows), nor moves it further
// than that needs.
TEST_F(TextViewCaret, ChangesFromCodeShowANewTextFromItsTopAndLeaveNoOffsetPastTheContent) {
  const std::string eightLines = "一\n二\n三\n四\n五\n六\n七\n八";
  struct Row {
    const char* name;
    bool editing;
    std::function<void(UITextView&)> change;
    bool fromTop;  // otherwise as far down as the content now goes
  };
  const Row rows[] = {
      {"a shorter text", false, [](UITextView& v) { v.setText("甲\n乙\n丙\n丁"); }, true},
      {"another long text", false, [](UITextView& v) { v.setText("甲\n乙\n丙\n丁\n戊\n己\n庚\n辛"); }, true},
      {"attributed text", false,
       [](UITextView& v) { v.setAttributedText(NSAttributedString("甲\n乙\n丙\n丁\n戊\n己\n庚\n辛")); }, true},
      {"no text", false, [](UITextView& v) { v.setText(""); }, true},
      // The editor's own text (a limit cutting it) stays where it is typed.
      {"a shorter text while editing", true, [](UITextView& v) { v.setText("甲\n乙\n丙\n丁"); }, false},
      {"a smaller font", false, [](UITextView& v) { v.setFont(UIFont::systemFontOfSize(10)); }, false},
      {"no inset", false, [](UITextView& v) { v.setTextContainerInset(UIEdgeInsetsZero); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto shown = UITextView::create(CGRectMake(0, 0, 200, kViewHeight));
    shown->setFont(UIFont::systemFontOfSize(14));
    window->addSubview(shown);
    if (row.editing) {
      ASSERT_TRUE(shown->becomeFirstResponder());
    }
    shown->setText(eightLines);
    const CGFloat end = shown->contentSize().height - kViewHeight;
    ASSERT_GT(end, 60) << "scrolled well past a short text's end";
    shown->setContentOffset(CGPointMake(0, end));

    row.change(*shown);
    const CGFloat lowest = std::max<CGFloat>(0, shown->contentSize().height - kViewHeight);
    EXPECT_EQ(shown->contentOffset().y, row.fromTop ? 0 : lowest);
    shown->resignFirstResponder();
    shown->removeFromSuperview();
  }
}

}  // namespace
}  // namespace kelvo
