#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PixelPatterns.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "support/PixelTesting.h"

namespace kelvo {
namespace {

using testing::imageOfLetters;
using testing::lettersOfImage;
using testing::pixelNear;

// Two wide, three tall, every pixel a different colour.
constexpr const char* kPattern = "RG/BY/MC";

std::shared_ptr<UIImage> patternImage(UIImageOrientation orientation = UIImageOrientation::Up) {
  return UIImage::imageWithCGImage(imageOfLetters(kPattern), 1, orientation);
}

TEST(CoreGraphics, RedrawingUprightTurnsThePixelsAsEachOrientationShowsThem) {
  // What each orientation shows of the stored "RG/BY/MC", from the EXIF
  // definitions (which stored edge becomes the shown top and left).
  struct Row {
    const char* name;
    UIImageOrientation orientation;
    const char* shown;
  };
  const Row rows[] = {
      {"up", UIImageOrientation::Up, "RG/BY/MC"},
      {"down", UIImageOrientation::Down, "CM/YB/GR"},
      {"left: stored top row becomes the left column, bottom up", UIImageOrientation::Left, "GYC/RBM"},
      {"right: stored top row becomes the right column, top down", UIImageOrientation::Right, "MBR/CYG"},
      {"up mirrored", UIImageOrientation::UpMirrored, "GR/YB/CM"},
      {"down mirrored", UIImageOrientation::DownMirrored, "MC/BY/RG"},
      {"left mirrored: a transpose", UIImageOrientation::LeftMirrored, "RBM/GYC"},
      {"right mirrored", UIImageOrientation::RightMirrored, "CYG/MBR"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto upright = patternImage(row.orientation)->imageByRedrawingUpright();
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(upright->imageOrientation(), UIImageOrientation::Up);
    EXPECT_EQ(lettersOfImage(upright->CGImage()), row.shown);
    EXPECT_EQ(upright->size(), patternImage(row.orientation)->size());
  }
}

TEST(CoreGraphics, RedrawingKeepsTheScale) {
  const auto image = UIImage::imageWithCGImage(imageOfLetters("RG/BY/MC/KW"), 2, UIImageOrientation::Right);
  const auto upright = image->imageByRedrawingUpright();
  ASSERT_NE(upright, nullptr);
  EXPECT_EQ(upright->scale(), 2);
  EXPECT_EQ(upright->size(), CGSizeMake(2, 1));
  EXPECT_EQ(lettersOfImage(upright->CGImage()), "KMBR/WCYG");
}

TEST(CoreGraphics, CropGrowsToWholePixelsAndClipsToTheImage) {
  struct Row {
    const char* name;
    CGRect rect;
    const char* expected;
  };
  const Row rows[] = {
      {"inside", CGRectMake(1, 1, 1, 2), "Y/C"},
      {"fractional edges grow outwards", CGRectMake(0.5, 0.5, 1, 1), "RG/BY"},
      {"negative size is standardised", CGRectMake(2, 1, -1, 1), "Y"},
      {"partly outside is clipped", CGRectMake(1, 2, 5, 5), "C"},
      {"wholly outside", CGRectMake(5, 5, 1, 1), "(null)"},
      {"empty", CGRectMake(0, 0, 0, 0), "(null)"},
  };
  // Straight RGBA, and drawn (the premultiplied pixels of a context).
  const CGImageRef drawn = patternImage()->imageByRedrawingUpright()->CGImage();
  ASSERT_TRUE(drawn->holdsPremultipliedPixels());
  for (const CGImageRef& pattern : {imageOfLetters(kPattern), drawn}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      EXPECT_EQ(lettersOfImage(CGImageCreateWithImageInRect(pattern, row.rect)), row.expected);
    }
  }
}

TEST(CoreGraphics, RotatesByQuarterTurnsClockwiseFromHowTheImageIsShown) {
  struct Row {
    const char* name;
    UIImageOrientation orientation;
    int turns;
    const char* expected;
  };
  const Row rows[] = {
      {"a quarter turn", UIImageOrientation::Up, 1, "MBR/CYG"},
      {"a half turn", UIImageOrientation::Up, 2, "CM/YB/GR"},
      {"three quarters", UIImageOrientation::Up, 3, "GYC/RBM"},
      {"negative turns go anticlockwise", UIImageOrientation::Up, -1, "GYC/RBM"},
      {"a full turn", UIImageOrientation::Up, 4, "RG/BY/MC"},
      // Shown as "MBR/CYG"; a further quarter turn shows it upside down.
      {"from a right-oriented image", UIImageOrientation::Right, 1, "CM/YB/GR"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto rotated = patternImage(row.orientation)->imageByRotatingQuarterTurns(row.turns);
    ASSERT_NE(rotated, nullptr);
    EXPECT_EQ(rotated->imageOrientation(), UIImageOrientation::Up);
    EXPECT_EQ(lettersOfImage(rotated->CGImage()), row.expected);
  }
}

TEST(CoreGraphics, ScalingInterpolatesBetweenPixelsAndClampsAtTheEdges) {
  const auto scaled = patternImage()->imageByScalingToSize(CGSizeMake(4, 6));
  ASSERT_NE(scaled, nullptr);
  const CGImageRef pixels = scaled->CGImage();
  ASSERT_EQ(pixels->width(), 4u);
  ASSERT_EQ(pixels->height(), 6u);
  EXPECT_EQ(pixels->pixelAt(0, 0), (CGPixel{255, 0, 0, 255}));
  EXPECT_EQ(pixels->pixelAt(3, 0), (CGPixel{0, 255, 0, 255}));
  EXPECT_EQ(pixels->pixelAt(0, 5), (CGPixel{255, 0, 255, 255}));
  EXPECT_EQ(pixels->pixelAt(3, 5), (CGPixel{0, 255, 255, 255}));
  // Its centre lies a quarter of the way from the red pixel's centre to the green's.
  EXPECT_TRUE(pixelNear(pixels->pixelAt(1, 0), {191, 64, 0, 255}, 1));

  EXPECT_EQ(patternImage()->imageByScalingToSize(CGSizeMake(0, 3)), nullptr);
}

TEST(CoreGraphics, ScalingASharperImageKeepsItsScale) {
  const auto image = UIImage::imageWithCGImage(imageOfLetters("RG/BY/MC/KW"), 2);
  const auto scaled = image->imageByScalingToSize(CGSizeMake(1, 1));
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->scale(), 2);
  EXPECT_EQ(scaled->CGImage()->width(), 2u);
  EXPECT_EQ(scaled->CGImage()->height(), 2u);
}

TEST(CoreGraphics, DrawingOverWhiteMakesEveryPixelOpaque) {
  const CGImageRef source = CGImage::create(3, 1, {255, 0, 0, 128, 10, 20, 30, 0, 0, 0, 255, 255});
  const auto flat = UIImage::imageWithCGImage(source)->imageByDrawingOverWhite();
  ASSERT_NE(flat, nullptr);
  const CGImageRef pixels = flat->CGImage();
  EXPECT_EQ(pixels->pixelAt(0, 0), (CGPixel{255, 127, 127, 255})) << "half-transparent red is pink";
  EXPECT_EQ(pixels->pixelAt(1, 0), (CGPixel{255, 255, 255, 255})) << "transparent is white";
  EXPECT_EQ(pixels->pixelAt(2, 0), (CGPixel{0, 0, 255, 255})) << "opaque is kept";
}

TEST(CoreGraphics, FillBlendsOverWhatIsThere) {
  const auto context = CGContext::createBitmap(2, 1, 1, false);
  ASSERT_NE(context, nullptr);
  context->setFillColor({1, 0, 0, 1});
  context->fillRect(CGRectMake(0, 0, 1, 1));
  context->setFillColor({0, 0, 1, 0.25});
  context->fillRect(CGRectMake(0, 0, 2, 1));
  const CGImageRef pixels = context->makeImage();
  EXPECT_EQ(pixels->pixelAt(0, 0), (CGPixel{191, 0, 64, 255}));
  // Over transparent, the colour keeps its own alpha.
  EXPECT_EQ(pixels->pixelAt(1, 0), (CGPixel{0, 0, 255, 64}));
}

TEST(CoreGraphics, TransformsAndScaleMapPointsToPixels) {
  UIGraphicsBeginImageContextWithOptions(CGSizeMake(2, 2), false, 2);
  const auto context = UIGraphicsGetCurrentContext();
  ASSERT_NE(context, nullptr);
  context->setFillColor({0, 1, 0, 1});
  context->saveGState();
  context->translateCTM(1, 0);
  context->setFillColor({1, 0, 0, 1});
  context->fillRect(CGRectMake(0, 0, 1, 1));
  context->restoreGState();
  context->fillRect(CGRectMake(0, 1.5, 0.5, 0.5));
  const auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->scale(), 2);
  EXPECT_EQ(image->size(), CGSizeMake(2, 2));
  EXPECT_EQ(lettersOfImage(image->CGImage()), "..RR/..RR/..../G...");
}

TEST(CoreGraphics, DrawingAnImageHonoursTheScalesOfImageAndContext) {
  // 2 × 3 pixels at scale 2 is 1 × 1.5 points: one pixel per pixel on a 2x canvas.
  const auto image = UIImage::imageWithCGImage(imageOfLetters(kPattern), 2);
  UIGraphicsBeginImageContextWithOptions(CGSizeMake(2, 1.5), true, 2);
  image->drawAtPoint(CGPointMake(1, 0));
  const auto drawn = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(lettersOfImage(drawn->CGImage()), "KKRG/KKBY/KKMC") << "an opaque context starts black";
}

TEST(CoreGraphics, ImageContextsStackPerThread) {
  EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
  EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);

  UIGraphicsBeginImageContext(CGSizeMake(10.2, 1));
  const auto outer = UIGraphicsGetCurrentContext();
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->width(), 11u) << "pixel sides round up";

  UIGraphicsBeginImageContextWithOptions(CGSizeMake(1.5, 1), false, 2);
  const auto inner = UIGraphicsGetCurrentContext();
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(inner, outer);
  EXPECT_EQ(inner->width(), 3u);
  EXPECT_EQ(inner->height(), 2u);

  std::shared_ptr<CGContext> seenOnAnotherThread = inner;
  std::thread([&] { seenOnAnotherThread = UIGraphicsGetCurrentContext(); }).join();
  EXPECT_EQ(seenOnAnotherThread, nullptr);

  // A begin that can make no context still takes a place on the stack.
  UIGraphicsBeginImageContextWithOptions(CGSizeMake(0, 5), false, 1);
  EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
  EXPECT_EQ(UIGraphicsGetImageFromCurrentImageContext(), nullptr);
  UIGraphicsEndImageContext();
  EXPECT_EQ(UIGraphicsGetCurrentContext(), inner);

  UIGraphicsEndImageContext();
  EXPECT_EQ(UIGraphicsGetCurrentContext(), outer);
  UIGraphicsEndImageContext();
  EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
  UIGraphicsEndImageContext();  // unbalanced: nothing happens
}

TEST(CoreGraphics, ScaleZeroMeansTheMainScreenScale) {
  UIGraphicsBeginImageContextWithOptions(CGSizeMake(1, 1), false, 0);
  const auto context = UIGraphicsGetCurrentContext();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->scale(), UIScreen::mainScreen()->scale());
  EXPECT_EQ(context->width(), static_cast<std::size_t>(UIScreen::mainScreen()->scale()));
  UIGraphicsEndImageContext();
}

TEST(CoreGraphics, DrawingWithoutAContextDoesNothing) {
  patternImage()->drawInRect(CGRectMake(0, 0, 2, 3));
  EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);
}

TEST(CoreGraphics, EdgesThroughAPixelCoverItPartly) {
  const auto context = CGContext::createBitmap(3, 1, 1, false);
  context->fillRect(CGRectMake(0, 0, 1.5, 1));
  const CGImageRef pixels = context->makeImage();
  EXPECT_TRUE(pixelNear(pixels->pixelAt(0, 0), {0, 0, 0, 255}));
  EXPECT_TRUE(pixelNear(pixels->pixelAt(1, 0), {0, 0, 0, 128}, 3)) << "half covered";
  EXPECT_EQ(pixels->pixelAt(2, 0).a, 0);
}

TEST(CoreGraphics, ClipsLastUntilTheStateIsRestored) {
  const auto context = CGContext::createBitmap(4, 1, 1, false);
  context->setFillColor({1, 0, 0, 1});
  context->saveGState();
  context->clipToRect(CGRectMake(1, 0, 2, 1));
  context->fillRect(CGRectMake(0, 0, 4, 1));
  context->restoreGState();
  EXPECT_EQ(lettersOfImage(context->makeImage()), ".RR.");
  context->fillRect(CGRectMake(3, 0, 1, 1));
  EXPECT_EQ(lettersOfImage(context->makeImage()), ".RRR") << "the clip is gone";
}

TEST(CoreGraphics, ASnapshotStaysAsTakenWhileTheContextDrawsOn) {
  // The context goes on with its transform, clip and the path it was
  // building when the snapshot was taken.
  struct Row {
    const char* name;
    bool opaque;
    bool throughTheStack;
  };
  for (const Row& row : {Row{"transparent", false, false}, Row{"opaque", true, false},
                         Row{"the image context", false, true}}) {
    SCOPED_TRACE(row.name);
    std::shared_ptr<CGContext> context;
    if (row.throughTheStack) {
      UIGraphicsBeginImageContextWithOptions(CGSizeMake(2, 1), row.opaque, 2);
      context = UIGraphicsGetCurrentContext();
    } else {
      context = CGContext::createBitmap(4, 2, 2, row.opaque);
    }
    ASSERT_NE(context, nullptr);
    context->translateCTM(1, 0);
    context->clipToRect(CGRectMake(-1, 0, 2, 0.5));
    context->setFillColor({1, 0, 0, 1});
    context->fillRect(CGRectMake(-1, 0, 1, 1));
    context->beginPath();
    context->addRect(CGRectMake(0, 0, 1, 1));
    const CGImageRef first = row.throughTheStack ? UIGraphicsGetImageFromCurrentImageContext()->CGImage()
                                                 : context->makeImage();
    const CGImageRef again = context->makeImage();
    context->setFillColor({0, 0, 1, 1});
    context->fillPath();
    const std::string empty = row.opaque ? "KK" : "..";
    EXPECT_EQ(lettersOfImage(first), "RR" + empty + "/" + empty + empty);
    EXPECT_EQ(lettersOfImage(again), lettersOfImage(first));
    EXPECT_EQ(lettersOfImage(context->makeImage()), "RRBB/" + empty + empty) << "clipped to the top row";
    if (row.throughTheStack) UIGraphicsEndImageContext();
  }
}

TEST(CoreGraphics, ASnapshotTakenInsideASavedStateStaysAsTaken) {
  const auto context = CGContext::createBitmap(3, 1, 1, false);
  context->saveGState();
  context->clipToRect(CGRectMake(0, 0, 1.5, 1));
  context->setFillColor({0, 1, 0, 1});
  context->fillRect(CGRectMake(0, 0, 1, 1));
  const CGImageRef inside = context->makeImage();
  context->fillRect(CGRectMake(0, 0, 3, 1));
  context->restoreGState();
  context->setFillColor({0, 0, 1, 1});
  context->fillRect(CGRectMake(2, 0, 1, 1));
  EXPECT_EQ(lettersOfImage(inside), "G..");
  const CGImageRef after = context->makeImage();
  EXPECT_EQ(after->pixelAt(0, 0), (CGPixel{0, 255, 0, 255}));
  EXPECT_TRUE(pixelNear(after->pixelAt(1, 0), {0, 255, 0, 128}, 3)) << "the half-pixel clip held";
  EXPECT_EQ(after->pixelAt(2, 0), (CGPixel{0, 0, 255, 255}));
}

TEST(CoreGraphics, ASnapshotDrawnBackIntoItsContextDrawsAsTaken) {
  const auto context = CGContext::createBitmap(4, 1, 1, false);
  context->setFillColor({1, 0, 0, 1});
  context->fillRect(CGRectMake(0, 0, 1, 1));
  context->setFillColor({0, 1, 0, 1});
  context->fillRect(CGRectMake(1, 0, 1, 1));
  const CGImageRef snapshot = context->makeImage();
  context->drawImage(CGRectMake(2, 0, 2, 1), snapshot, CGRectMake(0, 0, 2, 1));
  EXPECT_EQ(lettersOfImage(context->makeImage()), "RGRG");
  EXPECT_EQ(lettersOfImage(snapshot), "RG..");
}

TEST(CoreGraphics, AJpegOfADrawnImageIsTheJpegOfItsPixels) {
  // A drawn image goes to the encoder as the context's words; the same
  // pixels as straight RGBA make the same file.
  for (const bool opaque : {false, true}) {
    const auto context = CGContext::createBitmap(40, 24, 1, opaque);
    context->setFillColor({0.2, 0.8, 0.6, 1});
    context->fillRect(CGRectMake(0, 0, 30, 24));
    context->setFillColor({1, 0, 0, 0.5});
    context->fillEllipseInRect(CGRectMake(10, 4, 24, 16));
    const CGImageRef drawn = context->makeImage();
    ASSERT_TRUE(drawn->holdsPremultipliedPixels());
    const CGImageRef straight = CGImage::create(40, 24, drawn->bytes());
    EXPECT_EQ(UIImageJPEGRepresentation(UIImage::imageWithCGImage(drawn), 0.7),
              UIImageJPEGRepresentation(UIImage::imageWithCGImage(straight), 0.7))
        << opaque;
  }
}

TEST(CoreGraphics, ATransparencyLayerCompositesItsDrawingOnceAtItsAlpha) {
  // Two overlapping fills inside the layer: the overlap is no darker.
  const auto context = CGContext::createBitmap(3, 1, 1, true);
  context->setFillColor({1, 1, 1, 1});
  context->fillRect(CGRectMake(0, 0, 3, 1));
  context->setAlpha(0.5);
  context->beginTransparencyLayer();
  EXPECT_EQ(context->alpha(), 1) << "drawing inside starts opaque";
  context->setFillColor({0, 0, 0, 1});
  context->fillRect(CGRectMake(0, 0, 2, 1));
  context->fillRect(CGRectMake(1, 0, 2, 1));
  context->endTransparencyLayer();
  const CGImageRef pixels = context->makeImage();
  for (std::size_t x = 0; x < 3; ++x) EXPECT_TRUE(pixelNear(pixels->pixelAt(x, 0), {128, 128, 128, 255})) << x;
  EXPECT_EQ(context->alpha(), 0.5);
}

TEST(CoreGraphics, RoundedRectsAndEllipsesLeaveTheirCornersEmpty) {
  const auto context = CGContext::createBitmap(20, 20, 1, false);
  context->beginPath();
  context->addRoundedRect(CGRectMake(0, 0, 20, 20), 8);
  context->fillPath();
  const CGImageRef pixels = context->makeImage();
  EXPECT_EQ(pixels->pixelAt(0, 0).a, 0);
  EXPECT_EQ(pixels->pixelAt(19, 19).a, 0);
  EXPECT_EQ(pixels->pixelAt(10, 0).a, 255);
  EXPECT_EQ(pixels->pixelAt(10, 10).a, 255);
}

TEST(CoreGraphics, AnOpaqueContextStaysOpaqueWhateverIsDrawn) {
  const auto context = CGContext::createBitmap(2, 1, 1, true);
  context->setFillColor({1, 0, 0, 0.5});
  context->fillRect(CGRectMake(0, 0, 1, 1));
  context->clearRect(CGRectMake(1, 0, 1, 1));
  const CGImageRef pixels = context->makeImage();
  EXPECT_TRUE(pixelNear(pixels->pixelAt(0, 0), {128, 0, 0, 255}));
  EXPECT_EQ(pixels->pixelAt(1, 0), (CGPixel{0, 0, 0, 255}));
}

TEST(CoreGraphics, TextIsDrawnInsideTheBoxesTheMetricsGive) {
  // 20 points at scale 2: "中" is 20 wide, "i" and "W" as the face makes
  // them; the baseline at 20, glyphs between the ascender (19 above) and
  // the descender (5 below).
  const auto font = UIFont::systemFontOfSize(20);
  const double i = TextMetrics::widthOfString("i", font), W = TextMetrics::widthOfString("W", font);
  ASSERT_LT(i, W);
  const auto context = CGContext::createBitmap(140, 60, 2, false);
  context->setFillColor({0, 0, 0, 1});
  const CGFloat end = context->showTextAtPoint(10, 20, "中iW", font);
  EXPECT_DOUBLE_EQ(end, 10 + 20 + i + W);
  const CGImageRef pixels = context->makeImage();
  const auto ink = [](const CGPixel& p) { return p.a > 100; };
  // In pixels; a glyph's edge may blend into the pixel past its box.
  const auto px = [](double points) { return static_cast<std::size_t>(std::lround(points * 2)); };
  EXPECT_EQ(testing::countPixels(pixels, 20, 2, px(end) + 1, 50, ink, true), 0u);
  for (const auto& [from, to] : {std::pair{px(10), px(30)}, {px(30), px(30 + i)}, {px(30 + i), px(end)}}) {
    EXPECT_GT(testing::countPixels(pixels, from, 2, to, 50, ink), 10u) << from;
  }
  // A bold face lays down more ink in the same boxes.
  const auto bold = CGContext::createBitmap(140, 60, 2, false);
  bold->showTextAtPoint(10, 20, "中iW", UIFont::boldSystemFontOfSize(20));
  EXPECT_GT(testing::countPixels(bold->makeImage(), 0, 0, 140, 60, ink),
            testing::countPixels(pixels, 0, 0, 140, 60, ink) * 11 / 10);
}

}  // namespace
}  // namespace kelvo
