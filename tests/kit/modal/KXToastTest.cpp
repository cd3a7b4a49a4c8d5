#include "kit/modal/KXToast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/style/ColorStyle.h"
#include "kit/modal/KXToastBaseView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "support/PixelTesting.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

class KXToastOnScreen : public ::testing::Test {
 protected:
  void SetUp() override { installManualClock(); }
  // The toasts a test left showing leave at once, and their windows with
  // them once their animations have stopped.
  void TearDown() override {
    KXToast::dismissAllToast();
    testing::settleMainQueue(KXToast::kLongVisibleSeconds + 3 * KXToast::kAnimationSeconds);
  }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  // Every living window at status-bar level, back to front.
  static std::vector<std::shared_ptr<UIWindow>> toastWindows() {
    std::vector<std::shared_ptr<UIWindow>> found;
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
      if (window->windowLevel() == UIWindowLevelStatusBar) found.push_back(window);
    }
    return found;
  }
  static std::shared_ptr<KXToastBaseView> toastViewOf(const std::shared_ptr<UIWindow>& window) {
    if (window->subviews().empty()) return nullptr;
    return std::dynamic_pointer_cast<KXToastBaseView>(window->subviews().front());
  }
  // A short toast of each style, by name.
  static std::vector<std::pair<const char*, std::function<void()>>> eachStyle() {
    return {
        {"strip", [] { KXToast::makeToast("已收藏", 0); }},
        {"bubble", [] { KXToast::makeToastAtCenter("已收藏", 0); }},
        {"wide", [] { KXToast::makeToastAtCenterPosition("已收藏", CGPointMake(160, 101.5), 0); }},
    };
  }
  static std::shared_ptr<UILabel> labelOf(const std::shared_ptr<KXToastBaseView>& toast) {
    if (!toast || toast->subviews().empty()) return nullptr;
    return std::dynamic_pointer_cast<UILabel>(toast->subviews().front());
  }
};

TEST_F(KXToastOnScreen, AppearsOnTheNextTurnAsAStripBelowTheBarsInTheToastColours) {
  KXToast::makeToast("已收藏", 0);
  // Queued to the main queue: nothing shows inside the caller's turn.
  for (const auto& window : toastWindows()) EXPECT_TRUE(window->isHidden());
  advance(0);

  auto windows = toastWindows();
  ASSERT_EQ(windows.size(), 1u);
  const auto& window = windows[0];
  EXPECT_FALSE(window->isHidden());
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(window->frame(), CGRectMake(0, 64, 320, 75));
  auto toast = toastViewOf(window);
  ASSERT_NE(toast, nullptr);
  // One line of 14-point text is 17 points high, padded by 10.
  EXPECT_EQ(toast->frame(), CGRectMake(0, 0, 320, 27));
  EXPECT_EQ(toast->alpha(), 1);
  auto label = labelOf(toast);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "已收藏");
  EXPECT_EQ(label->frame(), CGRectMake(10, 0, 300, 27));
  EXPECT_EQ(label->font().pointSize(), 14);

  double hue = 0, saturation = 0, brightness = 0, alpha = 0;
  ASSERT_TRUE(label->textColor().getHue(&hue, &saturation, &brightness, &alpha));
  EXPECT_NEAR(hue * 360, 34, 0.01);
  // The strip's amber, darkened so that it reads on the pale yellow.
  EXPECT_NEAR(saturation, 0.86, 0.001);
  EXPECT_NEAR(brightness, 0.55, 0.001);
  EXPECT_EQ(alpha, 1);
  ASSERT_TRUE(toast->backgroundColor().has_value());
  ASSERT_TRUE(toast->backgroundColor()->getHue(&hue, &saturation, &brightness, &alpha));
  EXPECT_NEAR(hue * 360, 51, 0.01);
  EXPECT_NEAR(saturation, 0.25, 0.001);
  EXPECT_NEAR(brightness, 1.0, 0.001);
  EXPECT_NEAR(alpha, 0.9, 0.001);
}

TEST_F(KXToastOnScreen, StaysForItsDurationBetweenTwoAnimationsThenIsGone) {
  struct Row {
    std::int64_t flag;
    double onScreen;  // unrolling + visible + fading out
  };
  // Every flag but 0 is long.
  const std::vector<Row> rows = {{0, 1.6}, {1, 3.6}, {2, 3.6}, {-1, 3.6}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.flag);
    KXToast::makeToast("t", row.flag);
    advance(0);
    ASSERT_EQ(toastWindows().size(), 1u);
    advance(row.onScreen - 0.05);
    ASSERT_EQ(toastWindows().size(), 1u);
    EXPECT_FALSE(toastWindows()[0]->isHidden());
    EXPECT_NE(toastViewOf(toastWindows()[0]), nullptr);
    advance(0.1);
    // Hidden and released: nothing keeps the window once the toast ends.
    EXPECT_TRUE(toastWindows().empty());
  }
}

TEST_F(KXToastOnScreen, TwoToastsOfOneTurnShowTogetherEachWithItsOwnTiming) {
  KXToast::makeToast("first", 1);
  KXToast::makeToast("second", 0);
  advance(0);
  auto windows = toastWindows();
  ASSERT_EQ(windows.size(), 2u);
  // The later lies on top.
  EXPECT_EQ(labelOf(toastViewOf(windows[0]))->text(), "first");
  EXPECT_EQ(labelOf(toastViewOf(windows[1]))->text(), "second");
  windows.clear();  // only the toasts themselves may keep their windows

  advance(1.65);
  windows = toastWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(labelOf(toastViewOf(windows[0]))->text(), "first");
  windows.clear();
  advance(2);
  EXPECT_TRUE(toastWindows().empty());
}

TEST_F(KXToastOnScreen, DismissingAllTakesEveryToastAwayAtOnce) {
  KXToast::makeToast("first", 0);
  KXToast::makeToast("second", 1);
  advance(0.5);
  KXToast::dismissAllToast();
  auto windows = toastWindows();
  ASSERT_EQ(windows.size(), 2u);
  for (const auto& window : windows) EXPECT_TRUE(window->subviews().empty());
  windows.clear();  // only the toasts themselves may keep their windows

  // A toast asked for afterwards is not affected.
  KXToast::makeToast("later", 0);
  advance(0);
  windows = toastWindows();
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(labelOf(toastViewOf(windows[2]))->text(), "later");
  windows.clear();

  // The emptied windows stay, empty, until their own fade-out has ended.
  advance(1.05);
  windows = toastWindows();
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_FALSE(windows[0]->isHidden());
  EXPECT_TRUE(windows[0]->subviews().empty());
  windows.clear();
  advance(0.1);
  EXPECT_EQ(toastWindows().size(), 2u);
  advance(2);
  EXPECT_TRUE(toastWindows().empty());
}

TEST_F(KXToastOnScreen, TheStripGrowsWithItsTextAndShowsItWhole) {
  KXToast::makeToast("", 0);
  KXToast::makeToast(std::string(400, 'w'), 0);
  advance(0);
  auto windows = toastWindows();
  ASSERT_EQ(windows.size(), 2u);
  // No text: an empty strip of its padding.
  EXPECT_EQ(toastViewOf(windows[0])->frame(), CGRectMake(0, 0, 320, 10));

  // A text taller than the window: the strip extends below it, and the label
  // is high enough for every line at its width.
  auto tall = toastViewOf(windows[1]);
  auto label = labelOf(tall);
  ASSERT_NE(label, nullptr);
  EXPECT_GT(tall->frame().size.height, 75);
  EXPECT_EQ(label->frame().size.height, tall->frame().size.height);
  EXPECT_GE(label->frame().size.height, label->sizeThatFits(CGSizeMake(300, 0)).height);
}

bool sameColour(UIColor a, UIColor b) {
  double ar = 0, ag = 0, ab = 0, aa = 0, br = 0, bg = 0, bb = 0, ba = 0;
  return a.getRed(&ar, &ag, &ab, &aa) && b.getRed(&br, &bg, &bb, &ba) && std::abs(ar - br) < 1e-6 &&
         std::abs(ag - bg) < 1e-6 && std::abs(ab - bb) < 1e-6 && std::abs(aa - ba) < 1e-6;
}

TEST_F(KXToastOnScreen, EachStyleSizesItselfToItsTextAndStandsWhereItIsAskedTo) {
  const UIColor red = UIColor::redColor();
  const UIColor white = UIColor::whiteColor();
  // 30 ideographs of 14 points: two lines (34 points) at every wrapping
  // width here; the bubble's lines are 15 ideographs (210 points) wide.
  const std::string longText = "这是一条很长的提示文字用来检查气泡按字符换行的效果是否都正确";
  const CGPoint point = CGPointMake(160, 101.5);
  struct Row {
    const char* name;
    std::function<void()> make;
    CGRect window;
    CGRect toast;
    CGRect label;
    std::optional<UIColor> textColour;        // null: the kit's own
    std::optional<UIColor> backgroundColour;  // null: the kit's own
  };
  // A bubble is its text's width (whole points, 14-point system font) and
  // 10 points either side; its label stands 5 in.
  const CGFloat plusFive = sizeWithFont("经验+5", UIFont::systemFontOfSize(14)).width;
  const std::vector<Row> rows = {
      {"strip, no text", [] { KXToast::makeToast("", 0); }, CGRectMake(0, 64, 320, 75), CGRectMake(0, 0, 320, 10),
       CGRectMake(10, 0, 300, 10), {}, {}},
      // The strip takes the text colour first.
      {"strip, one line, own colours", [&] { KXToast::makeToast("已收藏", red, white, 0); },
       CGRectMake(0, 64, 320, 75), CGRectMake(0, 0, 320, 27), CGRectMake(10, 0, 300, 27), red, white},
      {"strip, wrapping", [&] { KXToast::makeToast(longText, 0); }, CGRectMake(0, 64, 320, 75),
       CGRectMake(0, 0, 320, 44), CGRectMake(10, 0, 300, 44), {}, {}},
      // The window's centre goes to the screen's centre (160, 284).
      {"bubble at the centre, no text", [] { KXToast::makeToastAtCenter("", 0); }, CGRectMake(0, 246.5, 320, 75),
       CGRectMake(150, 0, 20, 10), CGRectMake(5, 0, 10, 10), {}, {}},
      // Every other style takes the background colour first.
      {"bubble at the centre, own colours", [&] { KXToast::makeToastAtCenter("经验+5", red, white, 0); },
       CGRectMake(0, 246.5, 320, 75), CGRectMake(160 - (plusFive + 20) / 2, 0, plusFive + 20, 27),
       CGRectMake(5, 0, plusFive + 10, 27), white, red},
      {"bubble at a point, one line", [&] { KXToast::makeToastAtPosition("已收藏", point, 0); },
       CGRectMake(0, 64, 320, 75), CGRectMake(129, 0, 62, 27), CGRectMake(5, 0, 52, 27), {}, {}},
      {"bubble at a point, wrapping, own colours",
       [&] { KXToast::makeToastAtPosition(longText, CGPointMake(100, 300), red, white, 0); },
       CGRectMake(-60, 262.5, 320, 75), CGRectMake(45, 0, 230, 44), CGRectMake(5, 0, 220, 44), white, red},
      {"wide, no text", [&] { KXToast::makeToastAtCenterPosition("", point, 0); }, CGRectMake(0, 64, 320, 75),
       CGRectMake(0, 0, 320, 10), CGRectMake(5, 0, 310, 10), {}, {}},
      {"wide, wrapping", [&] { KXToast::makeToastAtCenterPosition(longText, point, 0); },
       CGRectMake(0, 64, 320, 75), CGRectMake(0, 0, 320, 44), CGRectMake(5, 0, 310, 44), {}, {}},
      {"wide, own colours", [&] { KXToast::makeToastAtCenterPosition("已收藏", point, red, white, 0); },
       CGRectMake(0, 64, 320, 75), CGRectMake(0, 0, 320, 27), CGRectMake(5, 0, 310, 27), white, red},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.make();
    advance(0);
    auto windows = toastWindows();
    ASSERT_EQ(windows.size(), 1u);
    const auto& window = windows[0];
    EXPECT_EQ(window->frame(), row.window);
    EXPECT_EQ(window->windowLevel(), UIWindowLevelStatusBar);
    EXPECT_FALSE(window->isHidden());
    auto toast = toastViewOf(window);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->frame(), row.toast);
    auto label = labelOf(toast);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->frame(), row.label);
    EXPECT_EQ(label->lineBreakMode(), NSLineBreakMode::ByCharWrapping);
    EXPECT_TRUE(sameColour(label->textColor(), row.textColour.value_or(ColorStyle::answerViewToastFontColor())));
    ASSERT_TRUE(toast->backgroundColor().has_value());
    EXPECT_TRUE(sameColour(*toast->backgroundColor(),
                           row.backgroundColour.value_or(ColorStyle::answerViewToastBackgroundColor())));
    windows.clear();
    advance(2);
    ASSERT_TRUE(toastWindows().empty());
  }
}

TEST_F(KXToastOnScreen, IsFullyShownAfterItsFirstAnimationAndKeptSoUntilItFades) {
  const auto rows = eachStyle();
  for (const auto& [name, make] : rows) {
    SCOPED_TRACE(name);
    make();
    advance(0.29);
    auto toast = toastViewOf(toastWindows().at(0));
    ASSERT_NE(toast, nullptr);
    auto opacity = std::dynamic_pointer_cast<CABasicAnimation>(toast->layer()->animationForKey("opacity"));
    ASSERT_NE(opacity, nullptr) << "still fading in";
    EXPECT_EQ(opacity->toValue(), CAAnimationValue{1.0});

    advance(0.02);
    // Shown whole: the fade-out is set up, from full opacity, to begin only
    // after the visible second.
    opacity = std::dynamic_pointer_cast<CABasicAnimation>(toast->layer()->animationForKey("opacity"));
    ASSERT_NE(opacity, nullptr);
    EXPECT_EQ(opacity->fromValue(), CAAnimationValue{1.0});
    EXPECT_EQ(opacity->toValue(), CAAnimationValue{0.0});
    EXPECT_NEAR(opacity->beginTime() - toast->layer()->localTime(), 0.99, 1e-6);
    toast.reset();
    advance(2);
    ASSERT_TRUE(toastWindows().empty());
  }
}

// The toast's plate is the pale yellow at 0.9: in every style, over a dark
// bar (the board tabs under the title bar) and over a white screen, its
// corner clear of its words shows that yellow at 0.9 over what lies beneath.
TEST_F(KXToastOnScreen, ItsPlateIsThePaleYellowAtNinetyPercentOverWhatLiesBeneath) {
  auto screen = UIWindow::create(UIScreen::mainScreen()->bounds());
  screen->setBackgroundColor(UIColor::whiteColor());
  screen->makeKeyAndVisible();
  const CGPixel dark{38, 50, 56, 255};
  const CGPixel white{255, 255, 255, 255};
  auto bar = UIView::create(CGRectMake(0, 64, 320, 40));
  bar->setBackgroundColor(UIColor::colorWithRed(dark.r / 255.0, dark.g / 255.0, dark.b / 255.0, 1));
  screen->addSubview(bar);
  // Hue 51, saturation 0.25, brightness 1, in bytes.
  const double pale[3] = {255, 255 * (1 - 0.25 * (1 - 51.0 / 60)), 255 * 0.75};
  const auto over = [&](const CGPixel& beneath) {
    const auto mix = [](double top, int below) { return static_cast<std::uint8_t>(std::lround(0.9 * top + 0.1 * below)); };
    return CGPixel{mix(pale[0], beneath.r), mix(pale[1], beneath.g), mix(pale[2], beneath.b), 255};
  };
  const CGPoint overTheBar = CGPointMake(160, 101.5);
  const std::vector<std::pair<const char*, std::function<void()>>> rows = {
      {"strip", [] { KXToast::makeToast("回复成功！", 0); }},
      {"bubble", [&] { KXToast::makeToastAtPosition("回复成功！", overTheBar, 0); }},
      {"wide", [&] { KXToast::makeToastAtCenterPosition("回复成功！", overTheBar, 0); }},
  };
  for (const auto& [name, make] : rows) {
    SCOPED_TRACE(name);
    make();
    advance(KXToast::kAnimationSeconds + 0.01);
    // The plate's corner on the screen, clear of the toast's words.
    CGPoint corner;
    {
      const auto windows = toastWindows();
      ASSERT_EQ(windows.size(), 1u);
      const auto label = labelOf(toastViewOf(windows[0]));
      ASSERT_NE(label, nullptr);
      const CGRect plate = label->convertRectToView(label->bounds(), nullptr);
      corner = CGPointMake(plate.origin.x + windows[0]->frame().origin.x + 3,
                           plate.origin.y + windows[0]->frame().origin.y + 3);
    }
    ASSERT_TRUE(CGRectContainsPoint(bar->frame(), corner));
    const CGFloat scale = UIScreen::mainScreen()->scale();
    const auto x = static_cast<std::size_t>(corner.x * scale);
    const auto y = static_cast<std::size_t>(corner.y * scale);
    testing::expectNear(UIScreen::mainScreen()->snapshotImage()->CGImage()->pixelAt(x, y), over(dark));
    bar->setHidden(true);
    testing::expectNear(UIScreen::mainScreen()->snapshotImage()->CGImage()->pixelAt(x, y), over(white));
    bar->setHidden(false);
    advance(2);
    ASSERT_TRUE(toastWindows().empty());
  }
  screen->setHidden(true);
}

// A toast takes no answer: a person's tap where one shows, on its text or
// on the clear rest of its window, reaches the screen below it, whichever
// style it has.
TEST_F(KXToastOnScreen, ATapWhereAToastShowsReachesTheScreenBelow) {
  auto screen = UIWindow::create(UIScreen::mainScreen()->bounds());
  screen->makeKeyAndVisible();
  auto button = UIButton::create(UIScreen::mainScreen()->bounds());
  int taps = 0;
  button->addTarget(nullptr, [&](UIControl&, UIEvent*) { ++taps; }, UIControlEventTouchUpInside);
  screen->addSubview(button);
  const auto rows = eachStyle();
  for (const auto& [name, make] : rows) {
    SCOPED_TRACE(name);
    make();
    advance(KXToast::kAnimationSeconds);
    // The middle of its text, and the window's clear part below the toast,
    // on the screen.
    std::vector<CGPoint> points;
    {
      const auto windows = toastWindows();
      ASSERT_EQ(windows.size(), 1u);
      const auto toast = toastViewOf(windows[0]);
      ASSERT_NE(toast, nullptr);
      const CGPoint middle{CGRectGetMidX(toast->bounds()), CGRectGetMidY(toast->bounds())};
      points.push_back(windows[0]->convertPointToWindow(toast->convertPointToView(middle, nullptr), nullptr));
      const CGRect window = windows[0]->frame();
      points.push_back({CGRectGetMidX(window), CGRectGetMaxY(window) - 5});
    }
    for (const CGPoint point : points) {
      const int before = taps;
      EXPECT_EQ(UIScreenProbe::tapAtScreenPoint(point), button) << point.x << " " << point.y;
      EXPECT_EQ(taps, before + 1);
    }
    advance(2);
    ASSERT_TRUE(toastWindows().empty());
  }
  screen->setHidden(true);
}

}  // namespace
}  // namespace kelvo
