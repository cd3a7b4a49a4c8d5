// The small shared controls: tags, hairlines, the image switch and the
// copyable label.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/style/ColorStyle.h"
#include "kit/control/CustomSwitchButton.h"
#include "kit/control/CustomSwitchButtonDelegate.h"
#include "kit/control/KXExtIOS6Contraint.h"
#include "kit/control/KXHairlineView.h"
#include "kit/control/KXLabel.h"
#include "kit/control/KXTipViewDecorator.h"
#include "kit/control/LinearViewHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIMenuController.h"
#include "platform/uikit/UIPasteboard.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

TEST(KXTipViewDecorator, TagGrowsAroundItsTextInTheCodesColour) {
  struct Row {
    const char* name;
    std::int64_t code;
    const char* word;
    UIColor colour;
    bool keepsRight;
  };
  const Row rows[] = {
      {"yellow", 2, "yellow", UIColor::colorWithRed(251 / 255.0, 191 / 255.0, 28 / 255.0, 1), true},
      {"blue", 3, "blue", UIColor::colorWithRed(62 / 255.0, 168 / 255.0, 226 / 255.0, 1), true},
      {"green", 4, "green", UIColor::colorWithRed(80 / 255.0, 204 / 255.0, 181 / 255.0, 1), false},
      {"red", 5, "red", UIColor::colorWithRed(242 / 255.0, 96 / 255.0, 62 / 255.0, 1), true},
      {"zero is grey", 0, "gray", UIColor::colorWithRed(203 / 255.0, 203 / 255.0, 203 / 255.0, 1), true},
      {"one is grey", 1, "gray", UIColor::colorWithRed(203 / 255.0, 203 / 255.0, 203 / 255.0, 1), false},
      {"six is grey", 6, "gray", UIColor::colorWithRed(203 / 255.0, 203 / 255.0, 203 / 255.0, 1), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto label = UILabel::create(CGRectMake(0, 0, 10, 10));
    label->setFont(UIFont::systemFontOfSize(12));
    auto picture = UIImageView::create(CGRectMake(200, 30, 60, 20));
    const std::string text = "老师已解答";
    if (row.keepsRight) {
      KXTipViewDecorator::setTip(text, row.code, *label, *picture);
    } else {
      KXTipViewDecorator::setLeftTip(text, row.code, *label, *picture);
    }
    const CGSize measured = sizeWithFont(text, UIFont::systemFontOfSize(12));
    const CGRect p = picture->frame();
    EXPECT_DOUBLE_EQ(p.size.width, measured.width + 8);
    EXPECT_DOUBLE_EQ(p.size.height, measured.height + 4);
    EXPECT_DOUBLE_EQ(row.keepsRight ? p.origin.x + p.size.width : p.origin.x, row.keepsRight ? 260 : 200);
    EXPECT_DOUBLE_EQ(p.origin.y, 30);
    EXPECT_EQ(label->frame(), CGRectMake(p.origin.x + 4, 32, measured.width, measured.height));
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->textColor(), row.colour);
    ASSERT_NE(picture->image(), nullptr);
    EXPECT_EQ(picture->image()->name(), std::string("image_tip_") + row.word);
    EXPECT_EQ(picture->image()->capInsets(), UIEdgeInsetsMake(4, 4, 4, 4));
  }
}

TEST(KXHairlineView, OnePointBecomesOnePixel) {
  UIScreen::mainScreen()->setScale(2);
  struct Row {
    const char* name;
    CGRect frame;
    CGSize size;
  };
  const Row rows[] = {
      {"one high", CGRectMake(0, 0, 320, 1), CGSizeMake(320, 0.5)},
      {"two high", CGRectMake(0, 0, 320, 2), CGSizeMake(320, 2)},
      {"one wide", CGRectMake(0, 0, 1, 44), CGSizeMake(0.5, 44)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(KXHairlineView::create(row.frame, UIColor::grayColor())->frame().size, row.size);
  }
  // From an interface file: its own height constraint of 1 thins too; a
  // constraint to another view stays.
  auto parent = UIView::create(CGRectMake(0, 0, 320, 100));
  auto line = KXHairlineView::create(CGRectMake(0, 0, 320, 1));
  parent->addSubview(line);
  auto height = NSLayoutConstraint::constraintWithItem(line, NSLayoutAttribute::Height, NSLayoutRelation::Equal,
                                                       nullptr, NSLayoutAttribute::NotAnAttribute, 1, 1);
  line->addConstraint(height);
  line->awakeFromNib();
  EXPECT_DOUBLE_EQ(height->constant(), 0.5);
  UIScreen::mainScreen()->setScale(1);
}

class Listener : public CustomSwitchButtonDelegate {
 public:
  void switchButton(CustomSwitchButton&, bool on) override { told.push_back(on); }
  std::vector<bool> told;
};

class SwitchOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    window->makeKeyAndVisible();
    window->addSubview(button);
    const auto picture = UIImage::imageNamed("image_tip_gray");
    button->setStyleWithOffImage(picture, picture, picture, picture);
    button->setDelegate(listener);
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  // 80 wide: the strip travels 51 points, its middle at 25.5.
  std::shared_ptr<CustomSwitchButton> button = CustomSwitchButton::create(CGRectMake(100, 100, 80, 30));
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(SwitchOnScreen, SetOnMovesWithoutTellingTheDelegate) {
  button->setOn(true);
  EXPECT_TRUE(button->isOn());
  EXPECT_DOUBLE_EQ(button->scrollView()->contentOffset().x, 0);
  EXPECT_DOUBLE_EQ(button->midButton()->frame().origin.x, 51);
  button->setOn(false);
  EXPECT_DOUBLE_EQ(button->scrollView()->contentOffset().x, 51);
  EXPECT_DOUBLE_EQ(button->midButton()->frame().origin.x, 0);
  RunLoop::main().advance(1);
  EXPECT_TRUE(listener->told.empty());
}

TEST_F(SwitchOnScreen, ADragSettlesOnTheSideOfTheMiddleItEndsOn) {
  struct Row {
    const char* name;
    CGFloat fingerMove;  // positive: towards on
    bool on;
  };
  const Row rows[] = {{"past the middle", 30, true}, {"short of the middle", 20, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    button->setOn(false);
    listener->told.clear();
    auto touch = UIEventSimulator::touchDown(window, CGPointMake(120, 115));
    // The drag is recognised 10 points on; it counts from there.
    UIEventSimulator::touchMove({{touch, CGPointMake(130, 115)}});
    UIEventSimulator::touchMove({{touch, CGPointMake(130 + row.fingerMove, 115)}});
    // The knob trails the strip: 33 - offset.
    EXPECT_DOUBLE_EQ(button->midButton()->frame().origin.x, 33 - button->scrollView()->contentOffset().x);
    UIEventSimulator::touchUp({touch});
    RunLoop::main().advance(0.31);
    EXPECT_EQ(button->isOn(), row.on);
    EXPECT_EQ(listener->told, std::vector<bool>{row.on});
  }
}

TEST_F(SwitchOnScreen, ATapFlipsAndTellsTheDelegate) {
  button->setOn(true);
  UIEventSimulator::tapView(button);
  RunLoop::main().advance(0.29);
  EXPECT_TRUE(listener->told.empty());  // told when the move ends
  RunLoop::main().advance(0.02);
  EXPECT_FALSE(button->isOn());
  UIEventSimulator::tapView(button);
  RunLoop::main().advance(0.31);
  EXPECT_EQ(listener->told, (std::vector<bool>{false, true}));
}

TEST(KXLabel, CopyingAnEmptyLabelLeavesThePasteboard) {
  installManualClock();
  auto window = UIWindow::create();
  window->makeKeyAndVisible();
  auto label = KXLabel::create(CGRectMake(10, 10, 200, 30));
  window->addSubview(label);
  UIPasteboard::generalPasteboard()->setString("before");
  UIEventSimulator::longPress(window, CGPointMake(50, 20));
  EXPECT_TRUE(UIMenuController::sharedMenuController()->isMenuVisible());
  EXPECT_TRUE(UIMenuController::sharedMenuController()->performMenuItem(UIMenuController::kCopyTitle));
  EXPECT_FALSE(UIMenuController::sharedMenuController()->isMenuVisible());
  EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "before");
  label->setText("答案");
  label->copy();
  EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "答案");
  UIEventSimulator::resetForTesting();
}

TEST(LinearViewHelper, PlacesTheViewAfterTheText) {
  auto label = UILabel::create(CGRectMake(10, 5, 200, 20));
  label->setFont(UIFont::systemFontOfSize(14));
  label->setText("小明");
  auto badge = UIView::create(CGRectMake(0, 7, 13, 13));
  LinearViewHelper::sharedHelper()->layoutLabel(*label, *badge);
  const CGFloat width = sizeWithFont("小明", UIFont::systemFontOfSize(14)).width;
  EXPECT_EQ(label->frame(), CGRectMake(10, 5, width, 20));
  EXPECT_EQ(badge->frame(), CGRectMake(10 + width, 7, 13, 13));
}

TEST(KXExtIOS6Contraint, MovesTheTopTieUpByTwenty) {
  auto parent = UIView::create(CGRectMake(0, 0, 320, 480));
  auto child = UIView::create(CGRectMake(0, 64, 320, 40));
  parent->addSubview(child);
  auto top = NSLayoutConstraint::constraintWithItem(child, NSLayoutAttribute::Top, NSLayoutRelation::Equal, parent,
                                                    NSLayoutAttribute::Top, 1, 64);
  parent->addConstraint(top);
  adaptIOS6AtTopContraint(*child);
  EXPECT_DOUBLE_EQ(top->constant(), 44);
}

}  // namespace
}  // namespace kelvo
