/*
 * Checks modal alerts that each sit in their own alert-level window over the whole screen, with a
 * dim layer behind a panel built from an optional picture, title, message and row of buttons. A
 * shared manager keeps a stack of open alerts. Showing one hides the window of the one below,
 * closing the top one shows the next one down again with a pop-in, and closing one lower down
 * leaves the top as it is. Closing by a button or by code runs the alert's block with that index
 * at once; when no alert is left, the closing one fades before its window is released. Further
 * tests cover the content label's sizing, highlighting a substring, turning with the device, and
 * restyling a button by index.
 */
#include "kit/modal/KXAlertView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/modal/KXAlertContentLabel.h"
#include "kit/modal/KXAlertViewManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

class KXAlertViewOnScreen : public ::testing::Test {
 protected:
  void SetUp() override { installManualClock(); }
  void TearDown() override { UIEventSimulator::resetForTesting(); }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  // The shared manager, whose stack holds the open alerts with the visible one on top.
  static std::shared_ptr<KXAlertViewManager> manager() { return KXAlertViewManager::shareManager(); }
  // True only when the alert's window exists and is shown, and the alert sits directly in it.
  static bool showing(const std::shared_ptr<KXAlertView>& alert) {
    return alert->alertWindow() && !alert->alertWindow()->isHidden() && alert->superview() == alert->alertWindow();
  }
  // Whether the alert was just popped in: its dim layer fading in from
  // nothing and its panel growing from a tenth of its size.
  static bool poppingIn(const std::shared_ptr<KXAlertView>& alert) {
    auto fade = std::dynamic_pointer_cast<CABasicAnimation>(alert->alphaView()->layer()->animationForKey("opacity"));
    auto grow = std::dynamic_pointer_cast<CABasicAnimation>(alert->contentView()->layer()->animationForKey("transform"));
    return fade && grow && fade->fromValue() == CAAnimationValue{0.0} &&
           grow->fromValue() == CAAnimationValue{CGAffineTransformMakeScale(0.1, 0.1)} &&
           grow->toValue() == CAAnimationValue{CGAffineTransformIdentity} && grow->duration() == 0.1 &&
           grow->timingFunction() == kCAMediaTimingFunctionEaseOut;
  }
};

TEST_F(KXAlertViewOnScreen, LaysOutItsPanelFromTheTextsThePictureAndTheButtons) {
  // The mascot pictures are 80 points high. A 17-point title line is 21
  // points high, a 14-point message line 17; 30 ideographs of 14 points
  // wrap to two lines (34) at 240.
  const std::string longMessage = "这是一条很长的提示文字用来检查提示框按字符换行的效果是否都正确";
  struct Row {
    const char* name;
    std::function<std::shared_ptr<KXAlertView>()> make;
    CGFloat textTop;  // of the text part, in the panel
    CGFloat textHeight;
    std::optional<CGRect> title;
    std::optional<CGRect> message;
    std::vector<CGRect> buttons;
    std::vector<std::string> buttonTitles;
  };
  // Text heights are margins plus lines: 15 + 21 + 10 + 17 + 15 = 78 for title and message, 15 +
  // 34 + 15 = 64 for the wrapped message, 15 + 21 + 15 = 51 for a title alone, and 15 + 15 = 30
  // for nothing.
  const std::vector<Row> rows = {
      {"title, message and two buttons",
       [] { return KXAlertView::initWithTitle("提示", "确定要删除这条回答吗？", "取消", "确定", nullptr); }, 70,
       78, CGRectMake(10, 15, 240, 21), CGRectMake(10, 46, 240, 17),
       {CGRectMake(0, 0, 131, 40), CGRectMake(130, 0, 130, 40)}, {"取消", "确定"}},
      {"a wrapping message and the okay button",
       [&] { return KXAlertView::initWithTitle("", longMessage, 1, "知道了", nullptr); }, 70, 64, std::nullopt,
       CGRectMake(10, 15, 240, 34), {CGRectMake(0, 0, 260, 40)}, {"知道了"}},
      {"only a cancel title", [] { return KXAlertView::initWithTitle("提示", "", 0, "取消", "", nullptr); }, 70,
       51, CGRectMake(10, 15, 240, 21), std::nullopt, {CGRectMake(0, 0, 260, 40)}, {"取消"}},
      {"no texts and no buttons", [] { return KXAlertView::initWithTitle("", "", ""); }, 70, 30, std::nullopt,
       std::nullopt, {}, {}},
      // Without its picture the text part starts 10 points above the panel.
      {"an emotion without a picture",
       [] { return KXAlertView::initWithTitle("提示", "", 42, "确定", nullptr); }, -10, 51,
       CGRectMake(10, 15, 240, 21), std::nullopt, {CGRectMake(0, 0, 260, 40)}, {"确定"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto alert = row.make();
    ASSERT_NE(alert->alertWindow(), nullptr);
    EXPECT_EQ(alert->alertWindow()->windowLevel(), UIWindowLevelAlert);
    EXPECT_EQ(alert->alertWindow()->frame(), CGRectMake(0, 0, 320, 568));
    EXPECT_EQ(alert->frame(), CGRectMake(0, 0, 320, 568));
    EXPECT_EQ(alert->alphaView()->frame(), CGRectMake(0, 0, 320, 568));

    // The panel: picture, text part and a 40-point row 5 below it, its
    // centre 50 points above the screen's.
    const CGFloat panelHeight = row.textTop + row.textHeight + 5 + 40;
    // For the first row 70 + 78 + 5 + 40 = 193, so y = 234 − 96.5 = 137.5; 234 is the screen's
    // centre, 284, less 50.
    EXPECT_EQ(alert->contentView()->frame(), CGRectMake(30, 234 - panelHeight / 2, 260, panelHeight));
    const auto& parts = alert->contentView()->subviews();
    ASSERT_EQ(parts.size(), 3u);  // text part, picture over it, buttons
    EXPECT_EQ(parts[0]->frame(), CGRectMake(0, row.textTop, 260, row.textHeight));
    EXPECT_EQ(parts[2]->frame(), CGRectMake(0, row.textTop + row.textHeight + 5, 260, 40));

    // A label exists only for a non-empty text.
    ASSERT_EQ(alert->titleLabel() != nullptr, row.title.has_value());
    if (row.title) {
      EXPECT_EQ(alert->titleLabel()->frame(), *row.title);
    }
    ASSERT_EQ(alert->messageLabel() != nullptr, row.message.has_value());
    if (row.message) {
      EXPECT_EQ(alert->messageLabel()->frame(), *row.message);
    }

    // One button per non-empty title, none when all are empty.
    ASSERT_EQ(alert->buttonsAry().size(), row.buttons.size());
    for (std::size_t i = 0; i < row.buttons.size(); ++i) {
      const auto& button = alert->buttonsAry()[i];
      EXPECT_EQ(button->frame(), row.buttons[i]);
      EXPECT_EQ(button->currentTitle(), row.buttonTitles[i]);
      // Each button's tag is its place in the row, counting from 0.
      EXPECT_EQ(button->tag(), static_cast<std::int64_t>(i));
      // Buttons sit in the row view, not straight in the panel.
      EXPECT_EQ(button->superview(), parts[2]);
    }
  }
}

TEST_F(KXAlertViewOnScreen, TheContentLabelKeepsItsWidthAndFitsTheHeightOfItsText) {
  auto label = KXAlertContentLabel::create(CGRectMake(0, 0, 100, 500));
  label->setFont(UIFont::systemFontOfSize(10));
  // 25 letters of 5 points: 20 to a 100-point line, by character.
  label->setText("abcdefghijklmnopqrstuvwxy");
  label->sizeToFit();
  // 25 letters at 20 to a line make two lines, 24 points high at this font; the width stays 100.
  EXPECT_EQ(label->frame(), CGRectMake(0, 0, 100, 24));
  label->setText("");
  // With no text the fit keeps the width asked for and gives height 0.
  EXPECT_EQ(label->sizeThatFits(CGSizeMake(70, 0)), CGSizeMake(70, 0));
}

TEST_F(KXAlertViewOnScreen, ANewAlertHidesTheVisibleOneWhichReturnsWhenItCloses) {
  std::vector<std::int64_t> aIndexes, bIndexes;
  auto a = KXAlertView::initWithTitle("A", "", "确定", [&](std::int64_t i) { aIndexes.push_back(i); });
  auto b = KXAlertView::initWithTitle("B", "", "取消", "确定", [&](std::int64_t i) { bIndexes.push_back(i); });
  std::weak_ptr<KXAlertView> weakB = b;
  a->show();
  advance(0.2);
  EXPECT_TRUE(showing(a));
  EXPECT_TRUE(a->alertWindow()->isKeyWindow());
  b->show();
  b.reset();  // the stack keeps it
  advance(0.2);
  ASSERT_FALSE(weakB.expired());
  EXPECT_TRUE(a->alertWindow()->isHidden());
  EXPECT_TRUE(showing(weakB.lock()));
  // The manager's key alert is the top of the stack, now B.
  EXPECT_EQ(manager()->keyAlertView(), weakB.lock());
  // A is still open, though its window is hidden.
  EXPECT_TRUE(a->isVisible());

  // Only B's buttons take the tap; the right one is 1.
  ASSERT_TRUE(UIScreenProbe::tapView(weakB.lock()->buttonsAry()[1]));
  // Tapping runs B's block with the button's tag, 1.
  EXPECT_EQ(bIndexes, std::vector<std::int64_t>{1});
  EXPECT_TRUE(aIndexes.empty());
  // B goes at once and lets go of its window; A pops in again.
  EXPECT_TRUE(weakB.expired());
  EXPECT_TRUE(showing(a));
  EXPECT_TRUE(a->alertWindow()->isKeyWindow());
  EXPECT_TRUE(poppingIn(a));
  EXPECT_EQ(manager()->keyAlertView(), a);

  // The last alert fades out over 0.1 s, then leaves the screen.
  a->dismissWithButtonIndex(0);
  EXPECT_EQ(aIndexes, std::vector<std::int64_t>{0});
  // The block has run and A counts as closed at once, before its fade.
  EXPECT_FALSE(a->isVisible());
  EXPECT_EQ(manager()->keyAlertView(), nullptr);
  advance(0.05);
  // Halfway through the fade the window still shows; by 0.15 s it is released and the alert is out
  // of it.
  EXPECT_TRUE(showing(a));
  advance(0.1);
  EXPECT_EQ(a->alertWindow(), nullptr);
  EXPECT_EQ(a->superview(), nullptr);
  EXPECT_TRUE(manager()->alertViewsStack().empty());
}

TEST_F(KXAlertViewOnScreen, ABlockThatOpensAnotherAlertLeavesThatOneVisible) {
  std::shared_ptr<KXAlertView> c;
  auto a = KXAlertView::initWithTitle("A", "", "确定");
  auto b = KXAlertView::initWithTitle("B", "", "确定", [&](std::int64_t) {
    c = KXAlertView::initWithTitle("C", "", "确定");
    c->show();
  });
  a->show();
  b->show();
  advance(0.2);
  // B's block runs inside the tap, while B is closing, and shows C on top.
  ASSERT_TRUE(UIScreenProbe::tapView(b->buttonsAry()[0]));
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(showing(c));
  EXPECT_EQ(manager()->keyAlertView(), c);
  // B counts as closed, though C was opened from inside its block.
  EXPECT_FALSE(b->isVisible());
  EXPECT_TRUE(b->alertWindow()->isHidden());
  EXPECT_TRUE(a->alertWindow()->isHidden());
  // B left the stack before C joined it, so the stack holds A then C.
  EXPECT_EQ(manager()->alertViewsStack(), (std::vector<std::shared_ptr<KXAlertView>>{a, c}));

  // Closing C brings back A, not B.
  c->dismissWithButtonIndex(0);
  EXPECT_TRUE(showing(a));
  // B, closed before C opened, does not come back.
  EXPECT_FALSE(showing(b));
  a->dismissWithButtonIndex(0);
  advance(0.2);
}

TEST_F(KXAlertViewOnScreen, ClosingAnAlertHiddenBehindAnotherLeavesTheVisibleOneAsItIs) {
  int aBlocks = 0;
  auto a = KXAlertView::initWithTitle("A", "", "确定", [&](std::int64_t) { ++aBlocks; });
  auto b = KXAlertView::initWithTitle("B", "", "确定");
  a->show();
  b->show();
  advance(0.2);
  // Closing A from under B: its block runs, its window stays hidden, and B stays as shown.
  a->dismissWithButtonIndex(0);
  EXPECT_EQ(aBlocks, 1);
  EXPECT_FALSE(a->isVisible());
  EXPECT_TRUE(a->alertWindow()->isHidden());
  EXPECT_TRUE(showing(b));
  EXPECT_EQ(manager()->alertViewsStack(), std::vector<std::shared_ptr<KXAlertView>>{b});

  // Neither opening an open alert again nor closing a closed one does
  // anything; the closed one's block does not run again.
  b->show();
  EXPECT_EQ(manager()->alertViewsStack().size(), 1u);
  a->dismissWithButtonIndex(0);
  EXPECT_EQ(aBlocks, 1);
  b->dismissWithButtonIndex(0);
  advance(0.2);
  EXPECT_TRUE(manager()->alertViewsStack().empty());
}

TEST_F(KXAlertViewOnScreen, WithoutButtonsOnlyCodeOrAnEnabledDimTapClosesIt) {
  int blocks = 0;
  // Empty cancel and other titles give an alert with no buttons.
  auto alert = KXAlertView::initWithTitle("", "正在处理", "", "", [&](std::int64_t) { ++blocks; });
  alert->show();
  advance(0.2);
  const CGPoint outsidePanel = CGPointMake(10, 10);
  // The tap lands on the dim layer but does nothing while user dismiss is off.
  EXPECT_EQ(UIScreenProbe::tapAtScreenPoint(outsidePanel), alert->alphaView());
  advance(0.5);
  // Without buttons, the alert stays open after the tap.
  EXPECT_TRUE(alert->isVisible());
  // A tap on the panel never closes it.
  alert->setUserDismissEnabled(true);
  // Turning user dismiss on enables the alert's dismiss recogniser.
  EXPECT_TRUE(alert->userDismissGestureRecognizer()->isEnabled());
  UIScreenProbe::tapView(alert->contentView());
  advance(0.5);
  EXPECT_TRUE(alert->isVisible());

  // Now a dim tap closes it at once without running its block.
  UIScreenProbe::tapAtScreenPoint(outsidePanel);
  EXPECT_FALSE(alert->isVisible());
  EXPECT_EQ(blocks, 0);
  advance(0.2);
  EXPECT_EQ(alert->alertWindow(), nullptr);
}

TEST_F(KXAlertViewOnScreen, HighlightsTheFirstOccurrenceOnlyWhenThereIsOne) {
  auto alert = KXAlertView::initWithTitle("悬赏 20 金币", "花费 20 金币，剩余 20 金币", "取消", "确定", nullptr);
  const UIColor red = UIColor::redColor();
  const CGRect titleFrame = alert->titleLabel()->frame();
  const CGRect messageFrame = alert->messageLabel()->frame();

  // A substring that is not there leaves the label plain.
  alert->highlightSubTitle("银币", red);
  EXPECT_FALSE(alert->titleLabel()->attributedText().has_value());
  EXPECT_EQ(alert->titleLabel()->text(), "悬赏 20 金币");

  struct Row {
    const char* name;
    std::shared_ptr<UILabel> label;
    std::function<void()> highlight;
    std::size_t from, length;  // UTF-16 units
    NSTextAlignment alignment;
    CGRect frame;
  };
  // '20' starts at index 3 in both strings, after two ideographs and a space of one UTF-16 unit
  // each; only the first one in the message turns red, and the later one keeps the label's colour.
  const std::vector<Row> rows = {
      {"title", alert->titleLabel(), [&] { alert->highlightSubTitle("20", red); }, 3, 2, NSTextAlignment::Center,
       titleFrame},
      {"message", alert->messageLabel(), [&] { alert->highlightSubMessage("20", red); }, 3, 2,
       NSTextAlignment::Left, messageFrame},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each label's own colour is taken before highlighting, to check that the text outside the
    // match keeps it.
    const UIColor ownColour = row.label->textColor();
    row.highlight();
    // Highlighting sets attributed text whose string matches the plain text.
    ASSERT_TRUE(row.label->attributedText().has_value());
    const auto& text = *row.label->attributedText();
    EXPECT_EQ(text.string(), row.label->text());
    // Highlighting keeps the label's frame as laid out.
    EXPECT_EQ(row.label->frame(), row.frame);
    for (std::size_t i = 0; i < text.length(); ++i) {
      const auto attributes = text.attributesAtIndex(i);
      const bool inside = i >= row.from && i < row.from + row.length;
      EXPECT_EQ(attributes.foregroundColor, inside ? red : ownColour) << "at " << i;
      ASSERT_TRUE(attributes.paragraphStyle.has_value());
      // Title centred, message left-aligned, both wrapping by character, with every character in
      // the label's own font.
      EXPECT_EQ(attributes.paragraphStyle->alignment, row.alignment);
      EXPECT_EQ(attributes.paragraphStyle->lineBreakMode, NSLineBreakMode::ByCharWrapping);
      EXPECT_EQ(attributes.font, row.label->font());
    }
  }
}

TEST_F(KXAlertViewOnScreen, TurnsThePanelWithTheDeviceOnlyForTheFourOrientations) {
  auto alert = KXAlertView::initWithTitle("提示", "", "确定");
  struct Row {
    std::int64_t orientation;
    double angle;
  };
  // 0, 5 and 6 keep the turn before them.
  const std::vector<Row> rows = {{0, 0},  {3, std::numbers::pi / 2}, {5, std::numbers::pi / 2},
                                 {2, std::numbers::pi}, {6, std::numbers::pi}, {4, -std::numbers::pi / 2},
                                 {1, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.orientation);
    alert->setOrientation(row.orientation);
    const CGAffineTransform turned = alert->contentView()->transform();
    const CGAffineTransform expected = CGAffineTransformMakeRotation(row.angle);
    // The four linear entries are compared within 1e-9, since a rotation by pi / 2 leaves cosines
    // near 0 but not at it.
    EXPECT_NEAR(turned.a, expected.a, 1e-9);
    EXPECT_NEAR(turned.b, expected.b, 1e-9);
    EXPECT_NEAR(turned.c, expected.c, 1e-9);
    EXPECT_NEAR(turned.d, expected.d, 1e-9);
  }
}

TEST_F(KXAlertViewOnScreen, RestylesTheButtonAtAnIndexAndIgnoresAnIndexWithoutOne) {
  auto alert = KXAlertView::initWithTitle("提示", "", "取消", "确定", nullptr);
  std::vector<std::shared_ptr<UIButton>> handed;
  // Index 1, then 0, hand over buttons 1 and 0 in call order; 2 and −1 fall outside the two
  // buttons and hand over nothing.
  for (std::int64_t index : {1, 2, -1, 0}) {
    alert->setButtonStyleWihtIndex(index, [&](const std::shared_ptr<UIButton>& b) { handed.push_back(b); });
  }
  EXPECT_EQ(handed, (std::vector<std::shared_ptr<UIButton>>{alert->buttonsAry()[1], alert->buttonsAry()[0]}));
  // An alert without buttons hands nothing over.
  auto bare = KXAlertView::initWithTitle("提示", "", "");
  bare->setButtonStyleWihtIndex(0, [&](const std::shared_ptr<UIButton>& b) { handed.push_back(b); });
  // Still the two from before.
  EXPECT_EQ(handed.size(), 2u);
}

}  // namespace
}  // namespace kelvo
