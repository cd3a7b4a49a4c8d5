#include "platform/uikit/UIButton.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {
namespace {

TEST(UIButton, StatesWithoutTheirOwnValuesFallBackToNormal) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setTitle("关注", UIControlStateNormal);
  button->setTitle("已关注", UIControlStateSelected);
  button->setTitleColor(UIColor::grayColor(), UIControlStateDisabled);
  EXPECT_EQ(button->currentTitle(), "关注");
  EXPECT_EQ(button->titleLabel()->text(), "关注");
  button->setSelected(true);
  EXPECT_EQ(button->currentTitle(), "已关注");
  EXPECT_EQ(button->titleLabel()->text(), "已关注");
  // Selected and highlighted together take the selected title.
  button->setHighlighted(true);
  EXPECT_EQ(button->currentTitle(), "已关注");
  EXPECT_EQ(button->titleForState(UIControlStateHighlighted), "关注");
  // A custom button's unset title colour is white.
  EXPECT_EQ(button->currentTitleColor(), UIColor::whiteColor());
  button->setEnabled(false);
  EXPECT_EQ(button->currentTitleColor(), UIColor::grayColor());
  EXPECT_EQ(button->inspectionText(), "已关注");
}

TEST(UIButton, TheTitleFollowsTheHighlightDuringATouch) {
  installManualClock();
  auto root = UIView::create(CGRectMake(0, 0, 320, 480));
  auto button = UIButton::create(CGRectMake(0, 0, 100, 40));
  root->addSubview(button);
  button->setTitle("Send", UIControlStateNormal);
  button->setTitle("Sending", UIControlStateHighlighted);
  std::string seenOnDown;
  button->addTarget(nullptr, [&](UIControl&, UIEvent*) { seenOnDown = button->titleLabel()->text(); },
                    UIControlEventTouchDown);
  UIEventSimulator::tapView(button);
  EXPECT_EQ(seenOnDown, "Sending");
  EXPECT_EQ(button->titleLabel()->text(), "Send");
  UIEventSimulator::resetForTesting();
}

TEST(UIButton, SizeAndLayoutUseTheInsets) {
  auto button = UIButton::create();
  button->titleLabel()->setFont(UIFont::systemFontOfSize(10));
  button->setTitle("abcd", UIControlStateNormal);  // 20 x 12
  button->setContentEdgeInsets(UIEdgeInsetsMake(5, 10, 5, 10));
  button->sizeToFit();
  EXPECT_EQ(button->frame().size, (CGSize{40, 22}));

  // Centred in 100 x 40 within the content insets, then moved by half the
  // difference of the title's left and right insets.
  button->setFrame(CGRectMake(0, 0, 100, 40));
  button->setTitleEdgeInsets(UIEdgeInsetsMake(0, 20, 0, 0));
  button->layoutIfNeeded();
  EXPECT_EQ(button->titleLabel()->frame(), CGRectMake(50, 14, 20, 12));
}

}  // namespace
}  // namespace kelvo
