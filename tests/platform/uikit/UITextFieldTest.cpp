/*
 * Tests that a text field asks its delegate before each edit, tells listeners about each change it
 * accepts and about its editing in a fixed order, and brings the shared keyboard up and down as it
 * begins and ends editing. A few cases check a text view in the same ways. The fixture installs a
 * manual clock, so keyboard animations finish only when the main run loop is advanced. It gives
 * one field a LimitingDelegate that records what it was asked. NotificationLog observes the named
 * notifications on the default center for as long as it lives, and tests clear or read its entries
 * between steps.
 */
#include "platform/uikit/UITextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSValue.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

// Refuses spaces, line breaks and anything past `limit` UTF-16 units, as the
// client's nickname fields do; records what it was asked.
class LimitingDelegate : public UITextFieldDelegate {
 public:
  // Decides whether becomeFirstResponder succeeds; ARefusedBeginLeavesNoKeyboard turns it off to
  // check that a refused begin shows no keyboard and accepts no typing.
  bool textFieldShouldBeginEditing(UITextField&) override { return allowBegin; }
  void textFieldDidBeginEditing(UITextField&) override { calls.push_back("didBegin"); }
  void textFieldDidEndEditing(UITextField&) override { calls.push_back("didEnd"); }
  // Each proposed change is recorded before it is judged, so refused keys also show up in `asked`.
  bool textField(UITextField& field, NSRange range, const std::string& replacement) override {
    asked.push_back({range, replacement});
    if (replacement == " ") return false;
    // The length the text would have after the change, in UTF-16 units: with "题目" (2 units) and
    // limit 4, an emoji typed at the end gives 2 - 0 + 2 = 4 and is accepted, while a further "x"
    // gives 4 - 0 + 1 = 5 and is refused.
    return Text::utf16Length(field.text()) - range.length + Text::utf16Length(replacement) <= limit;
  }
  bool textFieldShouldReturn(UITextField&) override {
    calls.push_back("shouldReturn");
    return true;
  }
  bool allowBegin = true;
  std::size_t limit = 15;
  std::vector<std::pair<NSRange, std::string>> asked;
  std::vector<std::string> calls;
};

// Records the notifications of interest, in order.
class NotificationLog {
 public:
  // Every name gets its own observer on `this`, with no object given. Entries and infos are pushed
  // together, so infos[i] is the user info of entries[i].
  explicit NotificationLog(std::vector<std::string> names) {
    for (const auto& name : names) {
      NotificationCenter::defaultCenter()->addObserver(this, name, nullptr, [this](const Notification& n) {
        entries.push_back(n.name);
        infos.push_back(n.userInfo());
      });
    }
  }
  // One removal by `this` drops every name's observer. The blocks capture `this`, so without it a
  // later notification would write into a destroyed log.
  ~NotificationLog() { NotificationCenter::defaultCenter()->removeObserver(this); }
  std::vector<std::string> entries;
  std::vector<Value> infos;
};

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    field_->setDelegate(delegate_);
  }
  // The keyboard goes down and its animation ends with the test.
  void TearDown() override {
    field_->resignFirstResponder();
    RunLoop::main().advance(1);
    UIEventSimulator::resetForTesting();
  }

  // The field is in no window in most tests; becomeFirstResponder and the simulator still work on
  // it.
  std::shared_ptr<UITextField> field_ = UITextField::create(CGRectMake(10, 10, 200, 30));
  std::shared_ptr<LimitingDelegate> delegate_ = std::make_shared<LimitingDelegate>();
};

// Four keys are asked about. The refused space leaves the caret at 2, so "c" is asked for at (2,
// 0). Only the three accepted keys notify and fire EditingChanged.
TEST_F(TextFieldTest, TypingAsksTheDelegatePerKeyAndNotifiesEachChange) {
  NotificationLog log({UITextFieldTextDidChangeNotification});
  int editingChanged = 0;
  field_->addTarget(nullptr, [&](UIControl&, UIEvent*) { ++editingChanged; }, UIControlEventEditingChanged);
  ASSERT_TRUE(UIEventSimulator::typeText(field_, "ab c"));
  EXPECT_EQ(field_->text(), "abc");
  ASSERT_EQ(delegate_->asked.size(), 4u);
  EXPECT_EQ(delegate_->asked[2], (std::pair<NSRange, std::string>{NSMakeRange(2, 0), " "}));
  EXPECT_EQ(delegate_->asked[3], (std::pair<NSRange, std::string>{NSMakeRange(2, 0), "c"}));
  EXPECT_EQ(log.entries.size(), 3u);
  EXPECT_EQ(editingChanged, 3);
}

// EditingChanged fires after the marked range is updated, so a handler reading markedTextRange
// sees the new composition.
TEST_F(TextFieldTest, ComposingTextIsMarkedWhenTheChangeIsHeardAndARefusedOneKeepsTheMarkAsItWas) {
  std::vector<bool> markedWhenChanged;
  auto heard = [&](UIControl&, UIEvent*) { markedWhenChanged.push_back(bool(field_->markedTextRange())); };
  field_->addTarget(nullptr, heard, UIControlEventEditingChanged);
  field_->setMarkedText("wen");
  EXPECT_EQ(markedWhenChanged, std::vector<bool>{true});
  EXPECT_EQ(field_->markedTextRange(), NSMakeRange(0, 3));
  // A refused composition leaves the earlier one marked.
  field_->setMarkedText(" ");
  EXPECT_EQ(field_->text(), "wen");
  EXPECT_EQ(field_->markedTextRange(), NSMakeRange(0, 3));
  // Committing replaces the marked "wen" and clears the mark, so this second EditingChanged sees
  // no marked range.
  field_->insertText("文");
  EXPECT_EQ(field_->text(), "文");
  EXPECT_EQ(markedWhenChanged, (std::vector<bool>{true, false}));
}

TEST_F(TextFieldTest, ALengthCapCountsUtf16UnitsAndRefusesThePaste) {
  delegate_->limit = 4;
  UIEventSimulator::typeText(field_, "题目");
  // An emoji is two units: 2 + 2 fits, a third character does not.
  UIEventSimulator::typeText(field_, "\U0001F600");
  UIEventSimulator::typeText(field_, "x");
  EXPECT_EQ(field_->text(), "题目\U0001F600");
  // A paste is one change of two units: 4 + 2 exceeds the cap, so it is refused whole, not cut to
  // fit.
  UIEventSimulator::pasteText(field_, "yz");
  EXPECT_EQ(field_->text(), "题目\U0001F600");
  // Delete takes the whole emoji.
  UIEventSimulator::pressDelete(field_);
  EXPECT_EQ(field_->text(), "题目");
}

TEST_F(TextFieldTest, SettingTheTextFromCodeNotifiesNobody) {
  NotificationLog log({UITextFieldTextDidChangeNotification});
  field_->setText("hello");
  EXPECT_TRUE(log.entries.empty());
  EXPECT_TRUE(delegate_->asked.empty());
  // Setting the text puts the caret after it, at 5.
  EXPECT_EQ(field_->selectedRange(), NSMakeRange(5, 0));
}

TEST_F(TextFieldTest, BeginAndEndEditingInOrderWithTheKeyboard) {
  NotificationLog log({UITextFieldTextDidBeginEditingNotification, UIKeyboardWillChangeFrameNotification,
                       UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                       UITextFieldTextDidEndEditingNotification, UIKeyboardWillHideNotification,
                       UIKeyboardDidHideNotification});
  // Begin-editing is posted before the keyboard's notifications, and only will-show comes at once.
  ASSERT_TRUE(field_->becomeFirstResponder());
  EXPECT_TRUE(field_->isEditing());
  EXPECT_EQ(log.entries, (std::vector<std::string>{UITextFieldTextDidBeginEditingNotification,
                                                   UIKeyboardWillChangeFrameNotification,
                                                   UIKeyboardWillShowNotification}));
  // Did-show waits for the animation, which the manual clock ends only when the run loop is
  // advanced by its duration.
  RunLoop::main().advance(UIKeyboard::kAnimationDuration);
  EXPECT_EQ(log.entries.back(), UIKeyboardDidShowNotification);

  log.entries.clear();
  ASSERT_TRUE(field_->resignFirstResponder());
  EXPECT_EQ(log.entries, (std::vector<std::string>{UITextFieldTextDidEndEditingNotification,
                                                   UIKeyboardWillChangeFrameNotification,
                                                   UIKeyboardWillHideNotification}));
  RunLoop::main().advance(UIKeyboard::kAnimationDuration);
  EXPECT_EQ(log.entries.back(), UIKeyboardDidHideNotification);
  EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"didBegin", "didEnd"}));
}

// Neither step advances the clock, so both infos come from the will-notifications alone.
TEST_F(TextFieldTest, KeyboardNotificationsCarryTheEndFrameAndDuration) {
  NotificationLog log({UIKeyboardWillShowNotification, UIKeyboardWillHideNotification});
  field_->becomeFirstResponder();
  field_->resignFirstResponder();
  ASSERT_EQ(log.infos.size(), 2u);
  // The 320 x 568 screen: the 216-point keyboard comes up from below it.
  EXPECT_EQ(CGRectValue(log.infos[0][UIKeyboardFrameEndUserInfoKey]), CGRectMake(0, 352, 320, 216));
  EXPECT_EQ(CGRectValue(log.infos[0][UIKeyboardFrameBeginUserInfoKey]), CGRectMake(0, 568, 320, 216));
  EXPECT_EQ(log.infos[0][UIKeyboardAnimationDurationUserInfoKey].get<double>(), 0.25);
  EXPECT_EQ(CGRectValue(log.infos[1][UIKeyboardFrameEndUserInfoKey]), CGRectMake(0, 568, 320, 216));
}

// The log starts after the field took the keyboard, so only a hide or a new show caused by the
// switch would be recorded.
TEST_F(TextFieldTest, MovingBetweenInputsKeepsTheKeyboardUp) {
  auto other = UITextView::create(CGRectMake(0, 100, 200, 100));
  field_->becomeFirstResponder();
  NotificationLog log({UIKeyboardWillShowNotification, UIKeyboardWillHideNotification});
  ASSERT_TRUE(other->becomeFirstResponder());
  EXPECT_FALSE(field_->isFirstResponder());
  EXPECT_FALSE(field_->isEditing());
  EXPECT_TRUE(log.entries.empty());
  EXPECT_TRUE(UIKeyboard::shared()->isVisible());
  other->resignFirstResponder();
}

TEST_F(TextFieldTest, ARefusedBeginLeavesNoKeyboard) {
  delegate_->allowBegin = false;
  EXPECT_FALSE(field_->becomeFirstResponder());
  EXPECT_FALSE(UIKeyboard::shared()->isVisible());
  EXPECT_FALSE(UIEventSimulator::typeText(field_, "a"));
  EXPECT_EQ(field_->text(), "");
}

// Return asks shouldReturn, then fires EditingDidEndOnExit and resigns, which calls didEnd. The
// text is kept.
TEST_F(TextFieldTest, ReturnAsksTheDelegateThenEndsOnExit) {
  int onExit = 0;
  field_->addTarget(nullptr, [&](UIControl&, UIEvent*) { ++onExit; }, UIControlEventEditingDidEndOnExit);
  UIEventSimulator::typeText(field_, "ok");
  UIEventSimulator::pressReturn(field_);
  EXPECT_EQ(onExit, 1);
  EXPECT_FALSE(field_->isFirstResponder());
  EXPECT_EQ(field_->text(), "ok");
  EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"didBegin", "shouldReturn", "didEnd"}));
}

TEST_F(TextFieldTest, ATapStartsEditing) {
  auto root = UIView::create(CGRectMake(0, 0, 320, 480));
  root->addSubview(field_);
  EXPECT_TRUE(UIEventSimulator::tapView(field_));
  EXPECT_TRUE(field_->isFirstResponder());
  // Leaving the screen gives the keyboard up.
  field_->removeFromSuperview();
  EXPECT_FALSE(field_->isFirstResponder());
  EXPECT_FALSE(UIKeyboard::shared()->isVisible());
}

// The pixel the screen's picture shows at a point.
CGPixel screenPixel(CGPoint point) {
  auto shot = UIScreen::mainScreen()->snapshotImage();
  const CGFloat scale = UIScreen::mainScreen()->scale();
  return shot->CGImage()->pixelAt(static_cast<std::size_t>(point.x * scale), static_cast<std::size_t>(point.y * scale));
}

TEST_F(TextFieldTest, TheScreenShowsTheKeyboardWhileAFieldEditsAndOnlyThen) {
  auto window = UIWindow::create();
  window->setBackgroundColor(UIColor::whiteColor());
  window->addSubview(field_);
  window->makeKeyAndVisible();
  // The view tree's dump before editing, compared after the keyboard appears to show that it adds
  // no view.
  const std::string dumped = UIScreenProbe::dump(true);
  constexpr CGPixel kWhite{255, 255, 255, 255};
  constexpr CGPixel kPlate{209, 213, 219, 255};
  constexpr CGPixel kShiftCap{172, 179, 188, 255};
  // The plate's edge beside the first key, and the shift cap's corner: the
  // phone's 216-point keyboard at the screen's bottom (568 - 216 = 352).
  const CGPoint plate = CGPointMake(1, 356);
  // 352 + 120 + 6 = 478 points down: inside the keyboard, at the shift cap's corner.
  const CGPoint shift = CGPointMake(10, 352 + 120 + 6);
  // Four points above the keyboard's top at 352, which must stay the window's white.
  const CGPoint above = CGPointMake(1, 348);
  EXPECT_EQ(screenPixel(plate), kWhite);

  ASSERT_TRUE(field_->becomeFirstResponder());
  EXPECT_EQ(screenPixel(plate), kPlate);
  EXPECT_EQ(screenPixel(shift), kShiftCap);
  EXPECT_EQ(screenPixel(above), kWhite) << "the screen above the keyboard shows as it is";
  EXPECT_EQ(UIScreenProbe::dump(true), dumped) << "the keyboard is no view of the application";

  field_->resignFirstResponder();
  EXPECT_EQ(screenPixel(plate), kWhite);
  EXPECT_EQ(screenPixel(shift), kWhite);
  window->setHidden(true);
}

// Caps a text view at 5 UTF-16 units by the same arithmetic as LimitingDelegate, and counts
// accepted changes.
class CappedTextViewDelegate : public UITextViewDelegate {
 public:
  bool textView(UITextView& view, NSRange range, const std::string& text) override {
    return Text::utf16Length(view.text()) - range.length + Text::utf16Length(text) <= 5;
  }
  void textViewDidChange(UITextView&) override { ++changes; }
  int changes = 0;
};

TEST(UITextView, NewlinesAreTextAndTheDelegateCapsTheLength) {
  installManualClock();
  auto view = UITextView::create(CGRectMake(0, 0, 200, 100));
  auto delegate = std::make_shared<CappedTextViewDelegate>();
  view->setDelegate(delegate);
  // Seven keys: a, b, the line feed, c and d fill the five units, and e and f are refused. That is
  // why there are five changes: textViewDidChange is called only for accepted keys.
  UIEventSimulator::typeText(view, "ab\ncdef");
  EXPECT_EQ(view->text(), "ab\ncd");
  EXPECT_EQ(delegate->changes, 5);
  view->resignFirstResponder();
  RunLoop::main().advance(1);
}

// Typing over a selection replaces those units and no more, even where they
// are part of a composed character.
TEST(UITextView, TypingOverASelectionInsideAComposedCharacterReplacesJustIt) {
  installManualClock();
  auto view = UITextView::create(CGRectMake(0, 0, 200, 100));
  auto field = UITextField::create(CGRectMake(0, 0, 200, 30));
  // "e" followed by a combining acute accent: selecting (0, 1) takes only the "e" unit, and typing
  // keeps the accent.
  view->setText("e\u0301x");
  field->setText("e\u0301x");
  view->setSelectedRange(NSMakeRange(0, 1));
  field->setSelectedRange(NSMakeRange(0, 1));
  view->insertText("a");
  field->insertText("a");
  EXPECT_EQ(view->text(), "a\u0301x");
  EXPECT_EQ(field->text(), "a\u0301x");
  // The caret lands just after the one inserted unit.
  EXPECT_EQ(view->selectedRange(), NSMakeRange(1, 0));
}

TEST(UITextView, SizeThatFitsAddsTheInsetsAndPadding) {
  auto view = UITextView::create();
  view->setFont(UIFont::systemFontOfSize(10));
  view->setText("aaa bbb ccc");
  // 50 wide less 10 of padding leaves 40: "aaa bbb" and "ccc", 24 high, plus 8 + 8.
  EXPECT_EQ(view->sizeThatFits({50, 0}), (CGSize{50, 40}));
}

TEST(UITextView, TheCaretStandsAfterTheTextBeforeItOnItsLine) {
  auto view = UITextView::create(CGRectMake(0, 0, 200, 60));
  view->setFont(UIFont::systemFontOfSize(14));
  // Position 3 follows the first line feed, 5 follows "d", and 6 follows the final line feed,
  // which starts an empty third line.
  view->setText("ab\ncd\n");
  const CGRect start = view->caretRectForPosition(0);
  const CGRect secondLine = view->caretRectForPosition(3);
  const CGRect afterD = view->caretRectForPosition(5);
  const CGRect last = view->caretRectForPosition(6);
  EXPECT_EQ(start.origin.x, secondLine.origin.x);
  EXPECT_GT(secondLine.origin.y, start.origin.y);
  EXPECT_EQ(afterD.origin.y, secondLine.origin.y);
  EXPECT_GT(afterD.origin.x, secondLine.origin.x);
  // A text ending in a line feed still gives the caret a line of its own below the last visible
  // line.
  EXPECT_GT(last.origin.y, afterD.origin.y) << "after the final line feed, on the empty line";
  EXPECT_EQ(last.origin.x, start.origin.x);
}

}  // namespace
}  // namespace kelvo
