// A tap in a text input puts the caret where the finger lands: at the
// character boundary nearest to the point on the line at its height (the
// text's end below the last line), and the caret's line in sight, so a
// person who scrolls back to a typo and taps it types there.
#include "platform/uikit/TextPosition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

constexpr CGFloat kViewHeight = 60;
// Six lines in the 14-point font, of which the view shows three; the first
// lacks a character ("我觉得").
const std::string kLongText = "我觉这道题可以先设未知数\n再列方程\n解出来\n代回去检查\n看是否符合题意\n最后写到这里";
const std::string kFirstThreeLines = "我觉这道题可以先设未知数\n再列方程\n解出来\n";

class TextTap : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    view = UITextView::create(CGRectMake(20, 100, 200, kViewHeight));
    view->setFont(UIFont::systemFontOfSize(14));
    window->addSubview(view);
    view->layoutIfNeeded();
  }
  void TearDown() override {
    view->resignFirstResponder();
    RunLoop::main().advance(1);
    UIEventSimulator::resetForTesting();
  }

  // Taps `point` of the view's content as the screen shows it now.
  void tapContent(const std::shared_ptr<UIView>& target, CGPoint point) {
    UIEventSimulator::tapAtPoint(window, target->convertPointToView(point, window));
  }
  // The middle of the caret's rectangle before `position`.
  CGPoint caretMiddle(std::size_t position) const {
    const CGRect caret = view->caretRectForPosition(position);
    return CGPointMake(CGRectGetMidX(caret), CGRectGetMidY(caret));
  }
  ::testing::AssertionResult caretLineInSight() const {
    const CGRect caret = view->caretRectForPosition(view->selectedRange().location);
    const CGFloat top = view->contentOffset().y;
    const CGFloat bottom = top + view->bounds().size.height;
    if (caret.origin.y >= top && CGRectGetMaxY(caret) <= bottom) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "caret line " << caret.origin.y << ".." << CGRectGetMaxY(caret)
                                         << " outside the view's " << top << ".." << bottom;
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UITextView> view;
};

TEST_F(TextTap, ATypoOnTheFirstLineTappedAndCorrectedStaysInSight) {
  ASSERT_TRUE(UIEventSimulator::pasteText(view, kLongText));
  ASSERT_GT(view->contentOffset().y, 0) << "typing showed the end";
  // Scrolled back to the top by hand, then a tap after "我觉".
  view->setContentOffset(CGPointZero);
  tapContent(view, caretMiddle(2));
  EXPECT_EQ(view->selectedRange().location, 2u);
  EXPECT_EQ(view->contentOffset().y, 0);

  view->insertText("得");
  EXPECT_EQ(view->text(), "我觉得" + kLongText.substr(std::string("我觉").size()));
  EXPECT_EQ(view->selectedRange().location, 3u);
  EXPECT_EQ(view->contentOffset().y, 0) << "the first line stays in sight";
}

TEST_F(TextTap, EveryCaretPositionTappedIsTheOneTheTapGives) {
  // Wrapped lines, a line feed, a surrogate pair and a base with its mark.
  view->setText("一行字很长很长很长很长很长很长 and words\n😀e\u0301 end");
  view->setFrame(CGRectMake(20, 100, 200, 200));
  view->layoutIfNeeded();
  const std::string& text = view->text();
  std::size_t unit = 0;
  for (const auto& character : Text::composedCharacters(text)) {
    SCOPED_TRACE(unit);
    EXPECT_EQ(view->closestPositionToPoint(caretMiddle(unit)), unit);
    unit += Text::utf16Length(character);
  }
  EXPECT_EQ(view->closestPositionToPoint(caretMiddle(unit)), unit);
}

TEST_F(TextTap, PointsAroundTheTextGoToTheNearestLineOrTheEnd) {
  view->setText("一二三\n四五");
  view->setFrame(CGRectMake(20, 100, 200, 200));
  const CGRect first = view->caretRectForPosition(0);
  struct Row {
    const char* name;
    CGPoint point;
    std::size_t position;
  };
  const Row rows[] = {
      {"in the inset above the text", CGPointMake(36, 2), 2},
      {"left of a line", CGPointMake(0, CGRectGetMidY(first)), 0},
      {"right of a line ended by a line feed", CGPointMake(190, CGRectGetMidY(first)), 3},
      {"nearer the left of a character", CGPointMake(first.origin.x + 14 * 0.4, CGRectGetMidY(first)), 0},
      {"nearer the right of a character", CGPointMake(first.origin.x + 14 * 0.6, CGRectGetMidY(first)), 1},
      {"below the last line", CGPointMake(0, 150), 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(view->closestPositionToPoint(row.point), row.position);
  }
}

TEST_F(TextTap, AKeptDraftOpenedByATapShowsTheCaretsLine) {
  view->setText(kLongText);
  ASSERT_FALSE(view->isFirstResponder());
  ASSERT_EQ(view->contentOffset().y, 0);
  // The fourth line ("代回去检查") shows only its top at the view's bottom.
  const CGRect fourth = view->caretRectForPosition(Text::utf16Length(kFirstThreeLines));
  ASSERT_LT(fourth.origin.y, kViewHeight);
  ASSERT_GT(CGRectGetMaxY(fourth), kViewHeight);
  tapContent(view, CGPointMake(fourth.origin.x + 20, kViewHeight - 1));
  ASSERT_TRUE(view->isFirstResponder());
  EXPECT_EQ(view->selectedRange().location, Text::utf16Length(kFirstThreeLines + "代"));
  EXPECT_TRUE(caretLineInSight());
}

TEST_F(TextTap, AScrollOfTheTextMovesNoCaret) {
  ASSERT_TRUE(UIEventSimulator::pasteText(view, kLongText));
  const std::size_t end = view->selectedRange().location;
  const CGPoint middle = view->convertPointToView(CGPointMake(100, view->contentOffset().y + 40), window);
  UIEventSimulator::drag(window, middle, CGPointMake(middle.x, middle.y + 30));
  RunLoop::main().advance(1);
  EXPECT_LT(view->contentOffset().y, 30) << "the drag scrolled";
  EXPECT_EQ(view->selectedRange().location, end);
}

TEST_F(TextTap, ATapInATextFieldPutsTheCaretThere) {
  struct Row {
    const char* name;
    bool leftView;
    bool secure;
    std::string typed;
  };
  const Row rows[] = {
      {"plain", false, false, "hello, world"},
      {"beside a left view", true, false, "hello, world"},
      {"secure entry: at the end", false, true, "hello world,"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto field = UITextField::create(CGRectMake(20, 200, 200, 30));
    if (row.leftView) {
      field->setLeftView(UIView::create(CGRectMake(0, 0, 30, 30)));
      field->setLeftViewMode(UITextFieldViewMode::Always);
    }
    field->setSecureTextEntry(row.secure);
    field->setText("hello world");
    window->addSubview(field);
    const CGFloat left = field->textRectForBounds(field->bounds()).origin.x;
    // Just right of "hello".
    const CGFloat x = left + TextMetrics::widthOfString("hello", field->font()) + 1;
    tapContent(field, CGPointMake(x, 15));
    ASSERT_TRUE(field->isFirstResponder());
    field->insertText(",");
    EXPECT_EQ(field->text(), row.typed);
    field->resignFirstResponder();
    field->removeFromSuperview();
  }
}

// A screen's background tap folds the keyboard; a tap on a text box is the
// box's own all the same: it keeps or takes the keyboard and places the
// caret, while a tap beside it still folds.
TEST_F(TextTap, AScreensBackgroundTapLeavesATapOnATextBoxToTheBox) {
  enum class Box { EditableView, ReadOnlyView, Field };
  struct Row {
    const char* name;
    Box box;
    bool editingBefore;
    bool boxTakesTheTap;
  };
  const Row rows[] = {
      {"a text view being edited", Box::EditableView, true, true},
      {"a text view with the keyboard down", Box::EditableView, false, true},
      {"a text field being edited", Box::Field, true, true},
      {"a text field with the keyboard down", Box::Field, false, true},
      {"a read-only text view is the background's", Box::ReadOnlyView, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto screen = UIView::create(window->bounds());
    window->addSubview(screen);
    std::shared_ptr<UIView> box;
    std::shared_ptr<UIResponder> input;
    if (row.box == Box::Field) {
      auto field = UITextField::create(CGRectMake(20, 100, 200, 30));
      field->setText("hello world");
      box = field;
      input = field;
    } else {
      auto textView = UITextView::create(CGRectMake(20, 100, 200, kViewHeight));
      textView->setFont(UIFont::systemFontOfSize(14));
      textView->setText("hello world");
      textView->setEditable(row.box == Box::EditableView);
      box = textView;
      input = textView;
    }
    screen->addSubview(box);
    box->layoutIfNeeded();
    int folds = 0;
    auto fold = UITapGestureRecognizer::create(nullptr, [&](UIGestureRecognizer&) {
      ++folds;
      screen->endEditing(true);
    });
    screen->addGestureRecognizer(fold);
    if (row.editingBefore) {
      ASSERT_TRUE(input->becomeFirstResponder());
    }

    // On the box, just right of "hello".
    CGFloat left = UITextView::kLineFragmentPadding;
    UIFont font = UIFont::systemFontOfSize(14);
    if (auto field = std::dynamic_pointer_cast<UITextField>(box)) {
      left = field->textRectForBounds(field->bounds()).origin.x;
      font = field->font();
    }
    const CGFloat x = left + TextMetrics::widthOfString("hello", font) + 1;
    tapContent(box, CGPointMake(x, 15));
    if (row.boxTakesTheTap) {
      EXPECT_EQ(folds, 0) << "the background's tap recognised on the box";
      EXPECT_TRUE(input->isFirstResponder());
      EXPECT_TRUE(UIKeyboard::shared()->isVisible());
      ASSERT_TRUE(UIEventSimulator::typeText(input, ","));
      auto field = std::dynamic_pointer_cast<UITextField>(box);
      const std::string text = field ? field->text() : std::static_pointer_cast<UITextView>(box)->text();
      EXPECT_EQ(text, "hello, world") << "the key went where the tap put the caret";
    } else {
      EXPECT_EQ(folds, 1);
    }

    // Beside the box, the background's tap folds the keyboard.
    input->becomeFirstResponder();
    UIEventSimulator::tapAtPoint(window, CGPointMake(160, 300));
    EXPECT_EQ(folds, row.boxTakesTheTap ? 1 : 2);
    EXPECT_FALSE(input->isFirstResponder());
    screen->removeFromSuperview();
    RunLoop::main().advance(1);
  }
}

TEST(TextPosition, TheCharacterBoxesOfALaidOutFrameGiveTheSameBoundariesAsTheMeasuredWidths) {
  const std::string text = "写字 and 😀 more words to wrap onto the next line";
  const UIFont font = UIFont::systemFontOfSize(14);
  const TextLayout measured = TextMetrics::layout(text, font, 120, 0, NSLineBreakMode::ByWordWrapping);
  const TextLayout framed = TextMetrics::layoutFrame(NSAttributedString(text), font, 120);
  ASSERT_GT(measured.lines.size(), 1u);
  ASSERT_EQ(measured.lines.size(), framed.lines.size());
  for (CGFloat y = 1; y < measured.size.height + 20; y += 8) {
    for (CGFloat x = -5; x < 130; x += 3) {
      SCOPED_TRACE(testing::Message() << x << ", " << y);
      EXPECT_EQ(characterIndexAtPoint(framed, text, font, CGPointMake(x, y)),
                characterIndexAtPoint(measured, text, font, CGPointMake(x, y)));
    }
  }
}

}  // namespace
}  // namespace kelvo
