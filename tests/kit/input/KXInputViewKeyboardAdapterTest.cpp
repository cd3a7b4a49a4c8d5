/*
 * These tests cover the keyboard adapter, which keeps the focused input above the keyboard by
 * changing the form's top constraint constant. The fixture builds a full-screen window with a
 * parent view and a form pinned to it by that constraint. It registers two inputs and a label,
 * attaches the adapter's background recognizer and starts the adapter. The tests focus inputs,
 * change the keyboard height and tap. They then read the constraint, the adapter's state and the
 * input positions in window coordinates.
 */
#include "kit/input/KXInputViewKeyboardAdapter.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// A full-screen form placed by its top spacing, with a field whose bottom
// is 100 points above the screen's bottom and a text view 300 points above.
class KeyboardAdapterOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    height_ = screen.size.height;
    window_ = UIWindow::create(screen);
    window_->makeKeyAndVisible();
    parent_ = UIView::create(screen);
    window_->addSubview(parent_);
    form_ = UIView::create(screen);
    parent_->addSubview(form_);
    // The constraint must exist and be added before the adapter is given it, and startAdapter
    // comes last.
    top_ = NSLayoutConstraint::constraintWithItem(form_, NSLayoutAttribute::Top, NSLayoutRelation::Equal, parent_,
                                                  NSLayoutAttribute::Top, 1, 0);
    parent_->addConstraint(top_);
    // The field is 30 tall and the text view 60 tall, so their bottoms sit 100 and 300 above the
    // screen's bottom.
    low_ = UITextField::create(CGRectMake(10, height_ - 100 - 30, 300, 30));
    high_ = UITextView::create(CGRectMake(10, height_ - 300 - 60, 300, 60));
    form_->addSubview(low_);
    form_->addSubview(high_);

    adapter_ = KXInputViewKeyboardAdapter::create();
    adapter_->setTopVerticalSpaceConstraint(top_);
    adapter_->setParentView(parent_);
    adapter_->addInputView(low_);
    adapter_->addInputView(high_);
    // The label is offered too, and the first test checks that it is left out.
    adapter_->addInputView(UILabel::create());
    // Attached to the parent, the recognizer sees taps anywhere on the form.
    parent_->addGestureRecognizer(adapter_->backgroundRecognizer());
    adapter_->startAdapter();
  }
  // The keyboard goes down and its notifications are heard with the test.
  void TearDown() override {
    UIEventSimulator::resetForTesting();
    low_->resignFirstResponder();
    high_->resignFirstResponder();
    // Restores the 216 height, since one test raises it to 252, then lets queued notifications
    // run.
    UIKeyboard::shared()->setHeight(216);
    testing::settleMainQueue();
  }

  CGFloat bottomOnScreen(const std::shared_ptr<UIView>& view) const {
    // Applies any pending constraint change before measuring.
    parent_->layoutIfNeeded();
    const CGRect frame = view->convertRectToView(view->bounds(), window_);
    return frame.origin.y + frame.size.height;
  }

  CGFloat height_ = 0;
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UIView> parent_;
  std::shared_ptr<UIView> form_;
  std::shared_ptr<NSLayoutConstraint> top_;
  std::shared_ptr<UITextField> low_;
  std::shared_ptr<UITextView> high_;
  std::shared_ptr<KXInputViewKeyboardAdapter> adapter_;
};

TEST_F(KeyboardAdapterOnScreen, OnlyTextFieldsAndTextViewsAreWatched) {
  EXPECT_EQ(adapter_->inputViews().size(), 2u);
  EXPECT_EQ(adapter_->getFirstResponder(), nullptr);
}

TEST_F(KeyboardAdapterOnScreen, AKeyboardOverAFieldLiftsTheFormByTheCoveredPart) {
  ASSERT_TRUE(low_->becomeFirstResponder());
  EXPECT_TRUE(adapter_->isKeyboardShowing());
  EXPECT_EQ(adapter_->currentKeyboardHeight(), 216);
  // A 216 keyboard over a field 100 above the bottom covers 116, so the form moves up by 116 and
  // the constant becomes -116.
  EXPECT_EQ(adapter_->topVerticalSpaceConstanceUp(), 116);
  EXPECT_EQ(top_->constant(), -116);
  EXPECT_EQ(bottomOnScreen(low_), height_ - 216) << "the field sits right on the keyboard";
  EXPECT_TRUE(adapter_->backgroundRecognizer()->isEnabled());
}

TEST_F(KeyboardAdapterOnScreen, AFieldWithRoomBelowBringsTheFormBackToRest) {
  ASSERT_TRUE(low_->becomeFirstResponder());
  // Focus moves straight from the field to the text view without the keyboard going down.
  ASSERT_TRUE(high_->becomeFirstResponder());
  // The text view's keyboard has a candidate bar.
  UIKeyboard::shared()->setHeight(252);
  // The text view's bottom is 300 above, more than the 252 keyboard, so the lift drops to 0.
  EXPECT_EQ(adapter_->responderTextViewButtomHeight(), 300);
  EXPECT_EQ(adapter_->topVerticalSpaceConstanceUp(), 0);
  EXPECT_EQ(top_->constant(), 0);
  EXPECT_EQ(bottomOnScreen(high_), height_ - 300);
}

TEST_F(KeyboardAdapterOnScreen, HidingTheKeyboardPutsTheFormBack) {
  ASSERT_TRUE(low_->becomeFirstResponder());
  ASSERT_EQ(top_->constant(), -116);
  // Nothing editable sits at (160, 20), so the tap lands on the background.
  UIEventSimulator::tapAtPoint(window_, CGPointMake(160, 20));
  EXPECT_FALSE(low_->isFirstResponder()) << "a tap on the background folds the keyboard";
  EXPECT_FALSE(adapter_->isKeyboardShowing());
  EXPECT_EQ(top_->constant(), 0);
  EXPECT_EQ(adapter_->topVerticalSpaceConstanceUp(), 0);
  EXPECT_EQ(adapter_->currentKeyboardHeight(), 0);
  EXPECT_FALSE(adapter_->backgroundRecognizer()->isEnabled());
  EXPECT_EQ(bottomOnScreen(low_), height_ - 100);
}

TEST_F(KeyboardAdapterOnScreen, ATapOnAnotherFieldMovesTheEditingAndButtonsKeepTheirTaps) {
  auto button = UIButton::create(CGRectMake(10, 100, 100, 40));
  int pressed = 0;
  // Counts the button's touch-up-inside presses.
  button->addTarget(static_cast<const void*>(&pressed), [&](UIControl&, UIEvent*) { ++pressed; },
                    UIControlEventTouchUpInside);
  form_->addSubview(button);
  ASSERT_TRUE(low_->becomeFirstResponder());
  ASSERT_TRUE(adapter_->backgroundRecognizer()->isEnabled());
  // Even with the background recognizer on, a tap on another input moves the focus there.
  ASSERT_TRUE(UIEventSimulator::tapView(high_));
  EXPECT_TRUE(high_->isFirstResponder());
  ASSERT_TRUE(UIEventSimulator::tapView(button));
  EXPECT_EQ(pressed, 1);
}

TEST_F(KeyboardAdapterOnScreen, AStoppedAdapterMovesNothing) {
  // Once stopped, the adapter records no keyboard and leaves the constraint untouched.
  adapter_->stopAdapter();
  ASSERT_TRUE(low_->becomeFirstResponder());
  EXPECT_EQ(top_->constant(), 0);
  EXPECT_FALSE(adapter_->isKeyboardShowing());
}

}  // namespace
}  // namespace kelvo
