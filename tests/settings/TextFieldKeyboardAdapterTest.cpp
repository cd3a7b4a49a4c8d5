#include "settings/screen/form/TextFieldKeyboardAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

// A full-screen form hanging 10 points below its parent's top, with fields
// whose bottoms are 300, 100 and 50 points above the screen's bottom (the
// keyboard is 216 points tall), and one field the adapter does not know.
class TextFieldAdapterOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat height = screen.size.height;
    window_ = UIWindow::create(screen);
    window_->makeKeyAndVisible();
    parent_ = UIView::create(screen);
    window_->addSubview(parent_);
    auto form = UIView::create(screen);
    parent_->addSubview(form);
    top_ = NSLayoutConstraint::constraintWithItem(form, NSLayoutAttribute::Top, NSLayoutRelation::Equal, parent_,
                                                  NSLayoutAttribute::Top, 1, 10);
    parent_->addConstraint(top_);
    parent_->layoutIfNeeded();
    for (CGFloat above : {300.0, 100.0, 50.0}) {
      auto field = UITextField::create(CGRectMake(10, height - 10 - above - 30, 300, 30));
      form->addSubview(field);
      fields_.push_back(field);
    }
    stranger_ = UITextField::create(CGRectMake(10, height - 10 - 20 - 30, 300, 30));
    form->addSubview(stranger_);
    adapter_ = TextFieldKeyboardAdapter::create();
    adapter_->setTopVerticalSpaceConstraint(top_);
    adapter_->setParentView(parent_);
    for (const auto& field : fields_) adapter_->addTextField(field);
    parent_->addGestureRecognizer(adapter_->backgroundRecognizer());
    adapter_->startAdapter();
  }
  // A field left editing would leave the keyboard up for the next test,
  // whose first field then never sees it come up.
  void TearDown() override {
    if (auto editing = UIResponder::currentFirstResponder()) editing->resignFirstResponder();
    RunLoop::main().advance(1);
    UIEventSimulator::resetForTesting();
  }

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UIView> parent_;
  std::shared_ptr<NSLayoutConstraint> top_;
  std::vector<std::shared_ptr<UITextField>> fields_;
  std::shared_ptr<UITextField> stranger_;
  std::shared_ptr<TextFieldKeyboardAdapter> adapter_;
};

TEST_F(TextFieldAdapterOnScreen, TheFormRisesExactlyAsFarAsTheEditedFieldNeeds) {
  struct Row {
    const char* name;
    // The fields that take the focus in turn (by index); -1 resigns it.
    std::vector<int> focus;
    CGFloat constant;
    CGFloat lift;
  };
  const Row rows[] = {
      {"a field with room below causes no movement", {0}, 10, 0},
      {"a low field lifts the form by the overlap", {2}, 10 - 166, 166},
      {"a higher field while the keyboard stays lowers the lift", {2, 1}, 10 - 116, 116},
      {"a field with room returns the form to rest", {2, 0}, 10, 0},
      {"hiding the keyboard restores the constant", {2, 1, -1}, 10, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::shared_ptr<UITextField> focused;
    for (int index : row.focus) {
      if (index < 0) {
        focused->resignFirstResponder();
      } else {
        focused = fields_[static_cast<std::size_t>(index)];
        focused->becomeFirstResponder();
      }
    }
    RunLoop::main().advance(1);
    EXPECT_EQ(top_->constant(), row.constant);
    EXPECT_EQ(adapter_->topVerticalSpaceConstanceUp(), row.lift);
    for (const auto& field : fields_) field->resignFirstResponder();
    RunLoop::main().advance(1);
    EXPECT_EQ(top_->constant(), 10);
  }
}

TEST_F(TextFieldAdapterOnScreen, AnUnknownFieldIsIgnored) {
  ASSERT_TRUE(fields_[0]->becomeFirstResponder());
  ASSERT_TRUE(stranger_->becomeFirstResponder());
  RunLoop::main().advance(1);
  EXPECT_EQ(top_->constant(), 10);
}

TEST_F(TextFieldAdapterOnScreen, ABackgroundTapFoldsOnlyWhileTheKeyboardShows) {
  EXPECT_FALSE(adapter_->backgroundRecognizer()->isEnabled());
  ASSERT_TRUE(fields_[0]->becomeFirstResponder());
  EXPECT_TRUE(adapter_->backgroundRecognizer()->isEnabled());
  ASSERT_NE(UIEventSimulator::tapAtPoint(window_, CGPointMake(160, 40)), nullptr);
  RunLoop::main().advance(1);
  EXPECT_FALSE(fields_[0]->isFirstResponder());
  EXPECT_FALSE(UIKeyboard::shared()->isVisible());
  EXPECT_FALSE(adapter_->backgroundRecognizer()->isEnabled());
}

}  // namespace
}  // namespace kelvo
