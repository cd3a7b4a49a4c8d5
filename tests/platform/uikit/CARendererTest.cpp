/*
 * Renders views and layers into bitmaps and checks pixels to pin down how CARenderer composes a
 * tree. It covers backgrounds, hidden and faded views, group opacity, rounded masks, borders,
 * transforms, text, scrolling, images, custom drawing, z order and a slider. render() draws a
 * view's layer into a new transparent image context of the view's bounds at a chosen scale, so
 * untouched pixels stay clear. Tests then read single pixels with pixelAt or count matching pixels
 * in a rectangle with countPixels. Colours are compared within a small tolerance to allow for
 * blending.
 */
#include "platform/uikit/CARenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "PixelPatterns.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIView.h"
#include "support/PixelTesting.h"

namespace kelvo {
namespace {

using testing::countPixels;
using testing::imageOfLetters;
using testing::isDark;
using testing::pixelNear;

// Pixels as red, green, blue and alpha, each 0–255.
constexpr CGPixel kClear{0, 0, 0, 0};
constexpr CGPixel kRed{255, 0, 0, 255};
constexpr CGPixel kBlue{0, 0, 255, 255};
constexpr CGPixel kWhite{255, 255, 255, 255};

// A plain view filled with one colour, the building block of most trees here.
std::shared_ptr<UIView> box(CGRect frame, const UIColor& colour) {
  auto view = UIView::create(frame);
  view->setBackgroundColor(colour);
  return view;
}

// `root` rendered from its layer into a transparent image of its bounds.
CGImageRef render(const std::shared_ptr<UIView>& root, CGFloat scale = 1) {
  // Opaque false keeps undrawn pixels transparent, and scale multiplies the pixel size; for
  // example, 20 × 20 at scale 2 gives 40 × 40 pixels.
  UIGraphicsBeginImageContextWithOptions(root->bounds().size, false, scale);
  root->layer()->renderInContext(UIGraphicsGetCurrentContext());
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  // Returns nullptr when no image came back; several tests check for that before reading pixels.
  return image ? image->CGImage() : nullptr;
}

// A tolerance of 2 absorbs rounding in blending.
bool isColour(const CGPixel& p, const CGPixel& c) { return pixelNear(p, c, 2); }

TEST(CARenderer, BackgroundFillsTheFrameAndNothingOutside) {
  const auto root = UIView::create(CGRectMake(0, 0, 20, 20));
  root->addSubview(box(CGRectMake(4, 6, 8, 5), UIColor::redColor()));
  // At scale 2 the box (4, 6, 8, 5) covers pixels x 8..24 and y 12..22, which is 16 × 10 pixels.
  const CGImageRef pixels = render(root, 2);
  ASSERT_NE(pixels, nullptr);
  const auto red = [](const CGPixel& p) { return isColour(p, kRed); };
  EXPECT_EQ(countPixels(pixels, 8, 12, 24, 22, red), 16u * 10u);
  // With the trailing true, the count is taken outside that rectangle, where no pixel may have any
  // alpha.
  EXPECT_EQ(countPixels(pixels, 8, 12, 24, 22, [](const CGPixel& p) { return p.a > 0; }, true), 0u);
}

TEST(CARenderer, HiddenAndFaintViewsDrawNothingAndHalfAlphaBlends) {
  struct Row {
    const char* name;
    bool hidden;
    double alpha;
    CGPixel expected;
  };
  // Red at half alpha over white gives 255 red and about 128 green and blue. An alpha of 0.005 is
  // expected to draw nothing, as if hidden.
  const Row rows[] = {
      {"shown", false, 1, kRed},
      {"hidden", true, 1, kWhite},
      {"alpha 0", false, 0, kWhite},
      {"below the visible minimum", false, 0.005, kWhite},
      {"half", false, 0.5, {255, 128, 128, 255}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto root = box(CGRectMake(0, 0, 10, 10), UIColor::whiteColor());
    const auto child = box(CGRectMake(0, 0, 10, 10), UIColor::redColor());
    child->setHidden(row.hidden);
    child->setAlpha(row.alpha);
    root->addSubview(child);
    const CGImageRef pixels = render(root);
    EXPECT_TRUE(pixelNear(pixels->pixelAt(5, 5), row.expected));
  }
}

TEST(CARenderer, HalfAlphaAppliesToTheViewAndItsSubviewsAsOnePicture) {
  // Overlapping opaque children inside a faded parent: where they overlap
  // must not come out darker than where one is alone.
  const auto root = box(CGRectMake(0, 0, 30, 10), UIColor::whiteColor());
  const auto parent = UIView::create(CGRectMake(0, 0, 30, 10));
  parent->setAlpha(0.5);
  parent->addSubview(box(CGRectMake(0, 0, 20, 10), UIColor::blueColor()));
  parent->addSubview(box(CGRectMake(10, 0, 20, 10), UIColor::blueColor()));
  root->addSubview(parent);
  const CGImageRef pixels = render(root);
  // Blue at half alpha over white is about (128, 128, 255). Drawing each child separately would
  // darken the overlap to about (64, 64, 255), so equal values at x 5 and x 15 show the parent was
  // composited once.
  EXPECT_TRUE(pixelNear(pixels->pixelAt(5, 5), {128, 128, 255, 255}));
  EXPECT_TRUE(pixelNear(pixels->pixelAt(15, 5), {128, 128, 255, 255})) << "the overlap";
}

TEST(CARenderer, CornerRadiusWithMasksToBoundsLeavesTheCornersClear) {
  for (const bool masks : {true, false}) {
    SCOPED_TRACE(masks ? "masked" : "not masked");
    const auto root = UIView::create(CGRectMake(0, 0, 40, 40));
    const auto card = box(CGRectMake(0, 0, 40, 40), UIColor::whiteColor());
    card->layer()->setCornerRadius(10);
    card->layer()->setMasksToBounds(masks);
    // The red child covers the card right into its corners. With masking, the radius of 10 cuts
    // the corner pixels out, leaving them clear because root has no background; without masking
    // they stay red.
    card->addSubview(box(CGRectMake(0, 0, 40, 40), UIColor::redColor()));
    root->addSubview(card);
    const CGImageRef pixels = render(root);
    EXPECT_TRUE(pixelNear(pixels->pixelAt(20, 20), kRed));
    EXPECT_TRUE(pixelNear(pixels->pixelAt(20, 0), kRed)) << "the straight edge is inside";
    for (const auto& [x, y] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}}) {
      EXPECT_TRUE(pixelNear(pixels->pixelAt(x, y), masks ? kClear : kRed)) << x << ", " << y;
    }
  }
}

TEST(CARenderer, BorderIsDrawnInsideTheBoundsOverTheSubviews) {
  const auto root = UIView::create(CGRectMake(0, 0, 20, 20));
  const auto framed = box(CGRectMake(0, 0, 20, 20), UIColor::whiteColor());
  framed->addSubview(box(CGRectMake(0, 0, 20, 20), UIColor::redColor()));
  // The 2-point border covers pixels 0 and 1 from every edge and is drawn after the red subview,
  // which fills the whole view.
  framed->layer()->setBorderWidth(2);
  framed->layer()->setBorderColor(UIColor::blueColor());
  root->addSubview(framed);
  const CGImageRef pixels = render(root);
  EXPECT_TRUE(pixelNear(pixels->pixelAt(0, 10), kBlue));
  EXPECT_TRUE(pixelNear(pixels->pixelAt(1, 10), kBlue));
  EXPECT_TRUE(pixelNear(pixels->pixelAt(2, 10), kRed));
  EXPECT_TRUE(pixelNear(pixels->pixelAt(19, 19), kBlue));
}

TEST(CARenderer, ARotatedViewsPixelsAreWhereTheRotationPutsThem) {
  // A 30 × 6 bar, a quarter turn about its centre (20, 20), stands upright.
  const auto root = UIView::create(CGRectMake(0, 0, 40, 40));
  const auto bar = box(CGRectMake(5, 17, 30, 6), UIColor::redColor());
  // A quarter turn about the centre takes x 5..35 × y 17..23 to x 17..23 × y 5..35, giving 180 red
  // pixels. Outside that area no alpha above 2 is allowed, which leaves room for faint edge
  // smoothing.
  bar->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
  root->addSubview(bar);
  const CGImageRef pixels = render(root);
  const auto red = [](const CGPixel& p) { return isColour(p, kRed); };
  EXPECT_EQ(countPixels(pixels, 17, 5, 23, 35, red), 6u * 30u);
  EXPECT_EQ(countPixels(pixels, 17, 5, 23, 35, [](const CGPixel& p) { return p.a > 2; }, true), 0u);
}

TEST(CARenderer, ALabelDrawsDarkPixelsInsideItsTextRectOnly) {
  const auto root = box(CGRectMake(0, 0, 100, 40), UIColor::whiteColor());
  const auto label = UILabel::create(CGRectMake(10, 0, 80, 40));
  label->setFont(UIFont::systemFontOfSize(20));
  label->setText("中文Ab");
  label->setTextAlignment(NSTextAlignment::Center);
  root->addSubview(label);
  // Two wide characters of 20 and "Ab" as the face makes them, centred in
  // 80 from 10; one line of 24 centred in 40: from 8 to 32.
  const double a = TextMetrics::widthOfString("A", label->font());
  const double b = TextMetrics::widthOfString("b", label->font());
  // For example, if A and b were 12 and 11 wide, the text would be 63 wide and start at 10 + 17 /
  // 2 = 18.5.
  const double left = 10 + (80 - (40 + a + b)) / 2;
  // Rounds a position to the nearest pixel column.
  const auto at = [](double x) { return static_cast<std::size_t>(std::lround(x)); };
  const CGImageRef pixels = render(root);
  // One column of slack on each side; no dark pixel may appear outside the text box.
  EXPECT_EQ(countPixels(pixels, at(left) - 1, 8, at(left + 40 + a + b) + 1, 32, isDark, true), 0u);
  // Every character's box has ink of its own.
  for (const auto& [from, to] : {std::pair{left, left + 20}, {left + 20, left + 40}, {left + 40, left + 40 + a},
                                 {left + 40 + a, left + 40 + a + b}}) {
    // Each character's box must hold more than 3 dark pixels.
    EXPECT_GT(countPixels(pixels, at(from), 8, at(to), 32, isDark), 3u) << from;
  }
}

TEST(CARenderer, ATruncatedLabelEndsWithTheEllipsisAtTheBaseline) {
  // 10-point letters are 5 wide, the ellipsis 3: "ABCDE…" is 28 of 30.
  const auto root = box(CGRectMake(0, 0, 30, 12), UIColor::whiteColor());
  const auto label = UILabel::create(CGRectMake(0, 0, 30, 12));
  label->setFont(UIFont::systemFontOfSize(10));
  // Ten 5-point letters need 50 points, more than the 30 available, so the text is cut short.
  label->setText("ABCDEFGHIJ");
  root->addSubview(label);
  const CGImageRef pixels = render(root, 4);
  // At scale 4 the ellipsis box is x 100..112: small dots there (a letter
  // would reach across 20 pixels and up 28), nothing after it.
  EXPECT_GT(countPixels(pixels, 100, 0, 112, 48, isDark), 3u);
  // top starts at the last row and bottom at the first, so the first dark row found sets both.
  int top = 48, bottom = 0;
  for (int y = 0; y < 48; ++y) {
    // Rows with no dark pixel inside the ellipsis box don't affect the span.
    if (countPixels(pixels, 100, y, 112, y + 1, isDark) == 0) continue;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_LE(bottom - top, 6) << "the dots are one low row";
  EXPECT_EQ(countPixels(pixels, 113, 0, 120, 48, isDark), 0u) << "nothing after the ellipsis";
  // E sits at points 20..25, which are pixels 80..100 at scale 4.
  EXPECT_GT(countPixels(pixels, 80, 0, 100, 48, isDark), 10u) << "the E";
}

TEST(CARenderer, AScrollViewShowsTheContentAtItsOffsetAndClipsTheRest) {
  const auto root = box(CGRectMake(0, 0, 60, 60), UIColor::whiteColor());
  const auto scroll = UIScrollView::create(CGRectMake(0, 0, 40, 40));
  // The content is 80 × 80 in a 40 × 40 window, with red on content y 0..40 and blue on 40..80.
  scroll->setContentSize(CGSizeMake(80, 80));
  scroll->addSubview(box(CGRectMake(0, 0, 80, 40), UIColor::redColor()));
  scroll->addSubview(box(CGRectMake(0, 40, 80, 40), UIColor::blueColor()));
  // An offset of 20 brings content y 20..60 into view, so red shows at y 0..20 and blue at 20..40;
  // for example, pixel y 30 is content y 50.
  scroll->setContentOffset(CGPointMake(0, 20));
  root->addSubview(scroll);
  const CGImageRef pixels = render(root);
  EXPECT_TRUE(pixelNear(pixels->pixelAt(10, 10), kRed));
  EXPECT_TRUE(pixelNear(pixels->pixelAt(10, 30), kBlue)) << "content from y 40 shows at 20";
  EXPECT_TRUE(pixelNear(pixels->pixelAt(50, 10), kWhite)) << "clipped at the scroll view's width";
  EXPECT_TRUE(pixelNear(pixels->pixelAt(10, 50), kWhite)) << "clipped at its height";

  // Rendered on its own, the visible part lands at the origin.
  const CGImageRef alone = render(scroll);
  EXPECT_TRUE(pixelNear(alone->pixelAt(10, 10), kRed));
  EXPECT_TRUE(pixelNear(alone->pixelAt(10, 30), kBlue));
}

TEST(CARenderer, AResizableImageKeepsItsCapsAndStretchesTheMiddle) {
  // Caps of one pixel round a green middle, drawn 8 × 6 at scale 1.
  const auto image = UIImage::imageWithCGImage(imageOfLetters("RYB/YGC/BCR"))
                         ->resizableImageWithCapInsets(UIEdgeInsetsMake(1, 1, 1, 1), UIImageResizingMode::Stretch);
  const auto view = UIImageView::create(CGRectMake(0, 0, 8, 6));
  view->setImage(image);
  // Caps of 1 keep the four corner pixels, stretch the edge pixels along their edge, and stretch
  // the middle both ways. The 3 × 3 image becomes 8 × 6, with 6 middle columns and 4 middle rows.
  EXPECT_EQ(testing::lettersOfImage(render(view)), "RYYYYYYB/YGGGGGGC/YGGGGGGC/YGGGGGGC/YGGGGGGC/BCCCCCCR");
}

TEST(CARenderer, ImageViewsPlaceTheirImageByContentMode) {
  // A 2 × 1 picture in a 6 × 6 view.
  struct Row {
    const char* name;
    UIViewContentMode mode;
    std::string expected;
  };
  // Scale to fill stretches each source pixel to 3 × 6.
  const std::string fill = "RRRGGG/RRRGGG/RRRGGG/RRRGGG/RRRGGG/RRRGGG";
  // Aspect fit scales the 2:1 picture by 3 to 6 × 3, centred with 1.5 rows above and below, so
  // rows 2 and 3 are full. Centre places the 2 × 1 picture at x 2, y 2.5; bottom right places it
  // at x 4..6, y 5..6.
  const Row rows[] = {
      {"scale to fill", UIViewContentMode::ScaleToFill, fill},
      {"aspect fit", UIViewContentMode::ScaleAspectFit, "....../....../RRRGGG/RRRGGG/....../......"},
      {"centre", UIViewContentMode::Center, "....../....../....../..RG../....../......"},
      {"bottom right", UIViewContentMode::BottomRight, "....../....../....../....../....../....RG"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto view = UIImageView::create(CGRectMake(0, 0, 6, 6));
    view->setImage(UIImage::imageWithCGImage(imageOfLetters("RG")));
    view->setContentMode(row.mode);
    const CGImageRef pixels = render(view);
    // Stretched pixels blend where the two colours meet; compare away from it.
    std::string letters = testing::lettersOfImage(pixels);
    for (std::size_t i = 0; i < letters.size(); ++i) {
      // A '?' marks a pixel lettersOfImage couldn't name; it takes the expected letter, so only
      // named pixels are compared.
      if (letters[i] == '?') letters[i] = row.expected[i];
    }
    EXPECT_EQ(letters, row.expected);
  }
}

TEST(CARenderer, AnEmptyTextFieldShowsItsPlaceholderInGreyWithoutACaret) {
  // A manual clock makes time move only when advance is called.
  installManualClock();
  const auto root = box(CGRectMake(0, 0, 100, 30), UIColor::whiteColor());
  const auto field = UITextField::create(CGRectMake(0, 0, 100, 30));
  field->setFont(UIFont::systemFontOfSize(14));
  field->setPlaceholder("请输入");
  root->addSubview(field);
  const CGImageRef placeholder = render(root);
  // Grey means equal channels strictly between 120 and 220.
  const auto grey = [](const CGPixel& p) { return p.r < 220 && p.r > 120 && p.r == p.g && p.g == p.b; };
  // Three 14-point characters: 42 wide; a line of 16.8 centred in 30.
  EXPECT_GT(countPixels(placeholder, 0, 6, 42, 24, grey), 20u);
  EXPECT_EQ(countPixels(placeholder, 0, 6, 42, 24, isDark), 0u) << "placeholder ink is light";
  // Past the placeholder's 42 points, no pixel may have red below 250.
  EXPECT_EQ(countPixels(placeholder, 42, 0, 100, 30, [](const CGPixel& p) { return p.r < 250; }), 0u);

  field->setText("12");
  field->becomeFirstResponder();
  const CGImageRef typed = render(root);
  // Two 14-point digits: 15.4 wide.
  EXPECT_GT(countPixels(typed, 0, 6, 16, 24, isDark), 3u);
  // 15.4 points is two 7.7-wide digits. Although the field is first responder, nothing short of
  // near-white may appear to their right.
  EXPECT_EQ(countPixels(typed, 16, 0, 100, 30, [](const CGPixel& p) { return p.r < 250; }), 0u)
      << "no caret after the text";
  field->resignFirstResponder();
  // Resigns the field and turns the run loop so the editing state ends within this test.
  RunLoop::main().advance(1);
}

TEST(CARenderer, DrawViewHierarchyStretchesTheViewIntoTheRect) {
  const auto view = box(CGRectMake(50, 50, 10, 10), UIColor::redColor());
  view->addSubview(box(CGRectMake(5, 0, 5, 10), UIColor::blueColor()));
  UIGraphicsBeginImageContextWithOptions(CGSizeMake(40, 20), false, 1);
  // The 10 × 10 view is drawn into a 20 × 20 rect at x 20, a scale of 2, and its own frame origin
  // is ignored. Red fills x 20..30, the blue right half fills 30..40, and x 0..20 stays clear.
  EXPECT_TRUE(view->drawViewHierarchyInRect(CGRectMake(20, 0, 20, 20), true));
  const CGImageRef pixels = UIGraphicsGetImageFromCurrentImageContext()->CGImage();
  UIGraphicsEndImageContext();
  EXPECT_TRUE(pixelNear(pixels->pixelAt(10, 10), kClear));
  EXPECT_TRUE(pixelNear(pixels->pixelAt(25, 10), kRed));
  EXPECT_TRUE(pixelNear(pixels->pixelAt(35, 10), kBlue));
  // After UIGraphicsEndImageContext no context is current, so the call returns false.
  EXPECT_FALSE(view->drawViewHierarchyInRect(CGRectMake(0, 0, 10, 10), true)) << "no current context";
}

// A view that draws itself: a cross through its bounds.
class CrossView : public UIView {
 public:
  // Fills two 2-point bars through the rect's middle in opaque blue; for a 20 × 20 rect that is
  // the vertical bar at x 9..11 and the horizontal bar at y 9..11.
  void drawRect(CGRect rect) override {
    const auto context = UIGraphicsGetCurrentContext();
    context->setFillColor({0, 0, 1, 1});
    context->fillRect(CGRectMake(CGRectGetMidX(rect) - 1, rect.origin.y, 2, rect.size.height));
    context->fillRect(CGRectMake(rect.origin.x, CGRectGetMidY(rect) - 1, rect.size.width, 2));
  }
};

TEST(CARenderer, AViewsOwnDrawingGoesOverItsBackgroundAndUnderItsSubviews) {
  const auto cross = UIView::make<CrossView>(CGRectMake(0, 0, 20, 20));
  cross->setBackgroundColor(UIColor::whiteColor());
  cross->addSubview(box(CGRectMake(0, 0, 10, 10), UIColor::redColor()));
  const CGImageRef pixels = render(cross);
  // (10, 15) is on the vertical bar below the subview, (15, 5) is on neither bar, and (9, 9) is on
  // both bars and inside the red subview.
  EXPECT_TRUE(pixelNear(pixels->pixelAt(10, 15), kBlue));
  EXPECT_TRUE(pixelNear(pixels->pixelAt(15, 5), kWhite));
  EXPECT_TRUE(pixelNear(pixels->pixelAt(9, 9), kRed)) << "the subview covers the cross";
}

// A higher z position draws over a lower one added after it; equal ones keep
// the order they were added in.
TEST(CARenderer, SublayersDrawBackToFrontByTheirZPosition) {
  const auto root = box(CGRectMake(0, 0, 20, 10), UIColor::whiteColor());
  // Each square is a bare sublayer of root's layer, 10 × 10 at x, with the given z position.
  const auto square = [&](CGFloat x, const UIColor& colour, double z) {
    auto layer = CALayer::layer();
    layer->setFrame(CGRectMake(x, 0, 10, 10));
    layer->setBackgroundColor(colour);
    layer->setZPosition(z);
    root->layer()->addSublayer(layer);
  };
  // Left: red at z 4 is added before blue at z 2. Right: both are at z 0 and red is added last.
  // Both halves must show red.
  square(0, UIColor::redColor(), 4);
  square(0, UIColor::blueColor(), 2);
  square(10, UIColor::blueColor(), 0);
  square(10, UIColor::redColor(), 0);
  const CGImageRef pixels = render(root);
  ASSERT_NE(pixels, nullptr);
  EXPECT_TRUE(isColour(pixels->pixelAt(5, 5), kRed)) << "the higher layer, added first";
  EXPECT_TRUE(isColour(pixels->pixelAt(15, 5), kRed)) << "the later of two equal layers";
}

// A slider without pictures: the tinted line up to the thumb, the grey one
// after it, the white disc at the value's place with its whole inside the
// bounds, at either end too.
TEST(CARenderer, ASliderDrawsItsTrackSplitAtTheThumbWhichStaysInside) {
  // A black root lets white, grey and red be told apart; the slider is 100 wide starting at x 10.
  const auto root = box(CGRectMake(0, 0, 120, 30), UIColor::blackColor());
  const auto slider = UISlider::create(CGRectMake(10, 0, 100, 30));
  slider->setTintColor(UIColor::redColor());
  root->addSubview(slider);
  const auto red = [](const CGPixel& p) { return isColour(p, kRed); };
  // Grey means opaque, with equal channels strictly between 150 and 200.
  const auto grey = [](const CGPixel& p) { return p.a == 255 && p.r > 150 && p.r < 200 && p.r == p.g && p.g == p.b; };
  const auto white = [](const CGPixel& p) { return isColour(p, kWhite); };
  struct Row {
    float value;
    std::size_t thumbFrom;  // the disc's left edge in the root
  };
  // The thumbFrom values fit a 28-wide disc that travels 72 points: 10 + 72 × 0.5 = 46 and 10 + 72
  // = 82.
  for (const Row row : {Row{0, 10}, Row{0.5f, 46}, Row{1, 82}}) {
    SCOPED_TRACE(row.value);
    slider->setValue(row.value);
    const CGImageRef pixels = render(root);
    ASSERT_NE(pixels, nullptr);
    // The disc's middle, from its left edge + 4 to + 24, must be mostly white.
    EXPECT_GT(countPixels(pixels, row.thumbFrom + 4, 0, row.thumbFrom + 24, 30, white), 100u);
    // Nothing white or red appears outside the slider's x 10..110.
    EXPECT_EQ(countPixels(pixels, 0, 0, 10, 30, white) + countPixels(pixels, 110, 0, 120, 30, white), 0u);
    EXPECT_EQ(countPixels(pixels, 0, 0, 10, 30, red) + countPixels(pixels, 110, 0, 120, 30, red), 0u);
    // No red appears right of the disc, and no grey appears left of it.
    EXPECT_EQ(countPixels(pixels, row.thumbFrom + 28, 0, 120, 30, red), 0u);
    EXPECT_EQ(countPixels(pixels, 0, 0, row.thumbFrom, 30, grey), 0u);
    // Red shows before the disc only when the value is above 0, and grey after it only when the
    // value is below 1, so at either end one side is empty.
    EXPECT_EQ(countPixels(pixels, 10, 0, row.thumbFrom, 30, red) > 0, row.value > 0);
    EXPECT_EQ(countPixels(pixels, row.thumbFrom + 28, 0, 110, 30, grey) > 0, row.value < 1);
  }
}

}  // namespace
}  // namespace kelvo
