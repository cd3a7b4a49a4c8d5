#include "platform/uikit/UIButton.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UILabel.h"
#include "support/GoldenPicture.h"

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
  button->setTitle("abcd", UIControlStateNormal);
  // The label's size, rounded up to whole points, 12 high.
  const CGFloat title = std::ceil(TextMetrics::widthOfString("abcd", UIFont::systemFontOfSize(10)));
  button->setContentEdgeInsets(UIEdgeInsetsMake(5, 10, 5, 10));
  button->sizeToFit();
  EXPECT_EQ(button->frame().size, (CGSize{title + 20, 22}));

  // Centred in 100 x 40 within the content insets, then moved by half the
  // difference of the title's left and right insets.
  button->setFrame(CGRectMake(0, 0, 100, 40));
  button->setTitleEdgeInsets(UIEdgeInsetsMake(0, 20, 0, 0));
  button->layoutIfNeeded();
  EXPECT_EQ(button->titleLabel()->frame(), CGRectMake((100 - title) / 2 + 10, 14, title, 12));
}

// A picture of one colour, `width` x `height` points at scale 1.
std::shared_ptr<UIImage> solidImage(std::size_t width, std::size_t height) {
  Bytes rgba(width * height * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 220;
    rgba[i + 3] = 255;
  }
  return UIImage::imageWithCGImage(CGImage::create(width, height, std::move(rgba)), 1);
}

struct FitCase {
  const char* name;
  std::size_t width, height;
  UIViewContentMode mode;
  // Where the picture is drawn in the 80 x 80 button, as a rectangle.
  CGRect drawn;
};

class UIButtonImageFit : public ::testing::TestWithParam<FitCase> {};

// The ask screen's camera button: 80 x 80 with a photo of any size.
TEST_P(UIButtonImageFit, ThePictureStaysInTheContentRectangle) {
  const FitCase& c = GetParam();
  auto root = UIView::create(CGRectMake(0, 0, 120, 120));
  root->setBackgroundColor(UIColor::whiteColor());
  auto button = UIButton::create(CGRectMake(20, 20, 80, 80));
  button->setImage(solidImage(c.width, c.height), UIControlStateNormal);
  button->imageView()->setContentMode(c.mode);
  root->addSubview(button);
  root->layoutIfNeeded();

  const CGRect content = button->contentRectForBounds(button->bounds());
  const CGRect box = button->imageRectForContentRect(content);
  EXPECT_TRUE(CGRectContainsRect(content, box)) << c.name;
  EXPECT_EQ(button->imageView()->frame(), box) << c.name;

  // The red pixels cover exactly the expected rectangle (edges may blend).
  const auto image = testing::renderView(root, 1);
  const auto red = [](const CGPixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  const CGRect drawn = CGRectOffset(c.drawn, 20, 20);
  const auto x0 = static_cast<std::size_t>(std::ceil(drawn.origin.x));
  const auto y0 = static_cast<std::size_t>(std::ceil(drawn.origin.y));
  const auto x1 = static_cast<std::size_t>(std::floor(CGRectGetMaxX(drawn)));
  const auto y1 = static_cast<std::size_t>(std::floor(CGRectGetMaxY(drawn)));
  EXPECT_EQ(testing::countPixels(image, x0, y0, x1, y1, red), (x1 - x0) * (y1 - y0)) << c.name;
  const auto outer = [](CGFloat v) { return static_cast<std::size_t>(std::max<CGFloat>(0, v)); };
  EXPECT_EQ(testing::countPixels(image, outer(std::floor(drawn.origin.x)), outer(std::floor(drawn.origin.y)),
                                 outer(std::ceil(CGRectGetMaxX(drawn))), outer(std::ceil(CGRectGetMaxY(drawn))), red,
                                 true),
            0u)
      << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UIButtonImageFit,
    ::testing::Values(
        // Smaller: kept at its size, centred, whatever the mode.
        FitCase{"smaller, fit", 40, 30, UIViewContentMode::ScaleAspectFit, CGRectMake(20, 25, 40, 30)},
        FitCase{"smaller, fill", 40, 30, UIViewContentMode::ScaleToFill, CGRectMake(20, 25, 40, 30)},
        // Larger, same aspect: shrunk to the rectangle.
        FitCase{"larger, fit", 160, 160, UIViewContentMode::ScaleAspectFit, CGRectMake(0, 0, 80, 80)},
        // Larger and wider (a landscape photo): whole, scaled to fit, or
        // stretched over the rectangle by the default mode.
        FitCase{"landscape, fit", 320, 240, UIViewContentMode::ScaleAspectFit, CGRectMake(0, 10, 80, 60)},
        FitCase{"landscape, fill", 320, 240, UIViewContentMode::ScaleToFill, CGRectMake(0, 0, 80, 80)},
        // Taller in one side only: that side is cut, the other kept.
        FitCase{"portrait strip, fit", 40, 200, UIViewContentMode::ScaleAspectFit, CGRectMake(32, 0, 16, 80)},
        FitCase{"portrait strip, fill", 40, 200, UIViewContentMode::ScaleToFill, CGRectMake(20, 0, 40, 80)}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(UIButton, TheTitleGetsWhatTheFittedImageLeaves) {
  auto button = UIButton::create(CGRectMake(0, 0, 100, 40));
  button->setImage(solidImage(200, 200), UIControlStateNormal);
  button->setTitle("拍照", UIControlStateNormal);
  button->layoutIfNeeded();
  // The image's box is the whole content, so the title, placed after it,
  // gets no room but stays inside the button.
  const CGRect image = button->imageView()->frame();
  EXPECT_LE(image.size.width, 100);
  EXPECT_LE(image.size.height, 40);
  EXPECT_LE(CGRectGetMaxX(button->titleLabel()->frame()), 100.0 + 1e-9);
}

}  // namespace
}  // namespace kelvo
