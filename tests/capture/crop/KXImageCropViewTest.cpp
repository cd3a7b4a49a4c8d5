#include "capture/crop/KXImageCropView.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "support/PixelTesting.h"
#include "support/TestSandbox.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {
namespace kx_image_crop_view_test {

// The photo's turn is kept in single precision.
void expectRectNear(CGRect actual, CGRect expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
  EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
  EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

std::shared_ptr<UIImage> plainPhoto(CGSize size) {
  UIGraphicsBeginImageContextWithOptions(size, true, 1);
  UIGraphicsGetCurrentContext()->setFillColor({0.5, 0.5, 0.5, 1});
  UIGraphicsGetCurrentContext()->fillRect(CGRectMake(0, 0, size.width, size.height));
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image;
}

std::shared_ptr<UIImage> fixturePhoto(const std::string& name) {
  auto image = UIImage::imageWithContentsOfFile(testing::fixturePath("crop/" + name));
  EXPECT_TRUE(image) << name;
  return image;
}

// A 320 × 480 crop view on a root view of the same size. With the 400 × 300
// photo the layout area is (0, 20, 320, 420), the photo is fitted at
// (0, 110, 320, 240) and the rectangle starts at (15, 170, 290, 120).
class CropViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    root_->addSubview(cropView_);
  }
  // The view's animations end, and its layers' stop calls are told, with
  // the test.
  void TearDown() override {
    UIEventSimulator::resetForTesting();
    cropView_.reset();
    root_.reset();
    testing::settleMainQueue();
  }

  std::shared_ptr<UIView> root_ = UIView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<KXImageCropView> cropView_ = KXImageCropView::create(CGRectMake(0, 0, 320, 480));
};

TEST_F(CropViewTest, InitialBandFollowsThePhotosShape) {
  struct Row {
    const char* name;
    CGSize photo;
    CGRect expected;
  };
  const Row rows[] = {
      // Fitted at (0, 110, 320, 240): 15 in from the sides, the middle half
      // of the height.
      {"landscape", {400, 300}, CGRectMake(15, 170, 290, 120)},
      // Fitted at (2.5, 20, 315, 420): the middle half of the width, 15 in
      // from top and bottom.
      {"portrait", {300, 400}, CGRectMake(81.25, 35, 157.5, 390)},
      // Fitted at (0, 70, 320, 320).
      {"square", {300, 300}, CGRectMake(80, 85, 160, 290)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cropView_->setImage(plainPhoto(row.photo));
    expectRectNear(cropView_->cropRect(), row.expected);
    EXPECT_EQ(cropView_->cropRectView()->frameLimit(), CGRectMake(0, 20, 320, 420));
  }
}

TEST_F(CropViewTest, DraggingHandlesMovesTheEdgesAPersonExpects) {
  struct Row {
    const char* name;
    CGPoint from;
    CGPoint to;
    CGRect expected;
  };
  const Row rows[] = {
      {"top edge down", {160, 170}, {160, 200}, CGRectMake(15, 200, 290, 90)},
      {"top edge past the minimum", {160, 170}, {160, 270}, CGRectMake(15, 255, 290, 35)},
      {"left edge out of the photo shrinks", {15, 230}, {-15, 230}, CGRectMake(0, 170, 305, 120)},
      {"bottom right corner out", {305, 290}, {315, 310}, CGRectMake(15, 170, 300, 140)},
      {"bottom edge below the photo stops at it", {160, 290}, {160, 470}, CGRectMake(15, 170, 290, 180)},
      {"centre against the left edge slides", {160, 230}, {120, 230}, CGRectMake(0, 170, 290, 120)},
      {"centre against the top edge slides", {160, 230}, {160, 130}, CGRectMake(15, 110, 290, 120)},
      {"left edge past the minimum", {15, 230}, {300, 230}, CGRectMake(270, 170, 35, 120)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cropView_->setImage(plainPhoto({400, 300}));
    UIEventSimulator::drag(root_, row.from, row.to);
    expectRectNear(cropView_->cropRect(), row.expected);
    EXPECT_FALSE(cropView_->cropRectView()->isUnderControl());
  }
}

TEST_F(CropViewTest, ASecondFingerOnAnotherHandleIsIgnoredForItsWholeTouch) {
  cropView_->setImage(plainPhoto({400, 300}));
  auto first = UIEventSimulator::touchDown(root_, {160, 230});
  UIEventSimulator::touchMove({{first, {170, 240}}});
  expectRectNear(cropView_->cropRect(), CGRectMake(25, 180, 290, 120));
  // On the top-left corner while the first finger drives; it must neither
  // take over nor reset where the first drag measures from.
  auto second = UIEventSimulator::touchDown(root_, {25, 180});
  UIEventSimulator::touchUp({first});
  UIEventSimulator::touchMove({{second, {100, 200}}});
  expectRectNear(cropView_->cropRect(), CGRectMake(25, 180, 290, 120));
  UIEventSimulator::touchUp({second});
  EXPECT_FALSE(cropView_->cropRectView()->isUnderControl());
  // A new touch drives again.
  UIEventSimulator::drag(root_, {170, 240}, {170, 250});
  expectRectNear(cropView_->cropRect(), CGRectMake(25, 190, 290, 120));
}

TEST_F(CropViewTest, ASecondFingerDoesNotDisturbTheDragUnderWay) {
  cropView_->setImage(plainPhoto({400, 300}));
  auto first = UIEventSimulator::touchDown(root_, {160, 230});
  UIEventSimulator::touchMove({{first, {170, 240}}});
  auto second = UIEventSimulator::touchDown(root_, {25, 180});
  UIEventSimulator::touchUp({second});
  // Still measured from where the first finger went down.
  UIEventSimulator::touchMove({{first, {170, 260}}});
  expectRectNear(cropView_->cropRect(), CGRectMake(25, 200, 290, 120));
  UIEventSimulator::touchUp({first});
}

TEST_F(CropViewTest, SurroundLightensOnTouchAndDarkensWhenTheDragEnds) {
  cropView_->setImage(plainPhoto({400, 300}));
  EXPECT_DOUBLE_EQ(cropView_->leftView()->alpha(), KXImageCropView::kAroundHiddenAlpha);
  auto finger = UIEventSimulator::touchDown(root_, {160, 230});
  UIEventSimulator::wait(0.3);
  for (const auto& view : {cropView_->topView(), cropView_->leftView(), cropView_->rightView(), cropView_->bottomView()}) {
    EXPECT_DOUBLE_EQ(view->alpha(), KXImageCropView::kAroundShownAlpha);
  }
  UIEventSimulator::touchMove({{finger, {170, 235}}});
  // The surround follows the rectangle, its right and bottom parts one
  // point inside the rectangle's edge.
  const CGRect c = cropView_->cropRect();
  EXPECT_EQ(cropView_->leftView()->frame(), CGRectMake(0, 0, c.origin.x, 480));
  EXPECT_EQ(cropView_->rightView()->frame().origin.x, 314);
  EXPECT_EQ(cropView_->bottomView()->frame().origin.y, 294);
  UIEventSimulator::touchUp({finger});
  UIEventSimulator::wait(0.3);
  EXPECT_DOUBLE_EQ(cropView_->leftView()->alpha(), KXImageCropView::kAroundHiddenAlpha);
}

TEST_F(CropViewTest, SurroundEdgesSitOnWholePoints) {
  // The portrait band ends at x 238.75 and y 425.
  cropView_->setImage(plainPhoto({300, 400}));
  EXPECT_EQ(cropView_->rightView()->frame(), CGRectMake(237, 0, 83, 480));
  EXPECT_EQ(cropView_->topView()->frame(), CGRectMake(81.25, 0, 237 - 81.25, 35));
  EXPECT_EQ(cropView_->bottomView()->frame(), CGRectMake(81.25, 424, 237 - 81.25, 56));
}

TEST_F(CropViewTest, QuarterTurnShrinksTheRectangleIntoThePhoto) {
  cropView_->setImage(plainPhoto({400, 300}));
  cropView_->rotateImage(std::numbers::pi / 2);
  // Turned about its centre (160, 230), the photo covers x 40..280.
  expectRectNear(cropView_->cropRect(), CGRectMake(40, 170, 240, 120), 1e-4);
  EXPECT_NEAR(cropView_->imageRotation(), std::numbers::pi / 2, 1e-6);
  EXPECT_EQ(cropView_->leftView()->frame().size.width, cropView_->cropRect().origin.x);
}

TEST_F(CropViewTest, ZoomingOutWithAPinchStopsWhereTheRectangleStillFits) {
  cropView_->setImage(plainPhoto({400, 300}));
  // Below the band, in the scroll view: zoom in well beyond 2.
  UIEventSimulator::pinch(root_, {160, 400}, 40, 120);
  const CGFloat zoomed = cropView_->scrollView()->zoomScale();
  ASSERT_GT(zoomed, 2.5);
  // A rectangle taller than the whole photo at zoom 1 (240 points).
  UIEventSimulator::drag(root_, {160, 170}, {160, 40});
  UIEventSimulator::drag(root_, {160, cropView_->cropRect().origin.y + cropView_->cropRect().size.height},
                         {160, 440});
  const CGRect tall = cropView_->cropRect();
  ASSERT_GT(tall.size.height, 300);

  UIEventSimulator::pinch(root_, {160, 460}, 200, 20);
  const CGFloat scale = cropView_->scrollView()->zoomScale();
  EXPECT_LT(scale, zoomed);
  EXPECT_GE(scale, tall.size.height / 240);
  EXPECT_EQ(cropView_->scaleValid(), scale);
  EXPECT_EQ(cropView_->cropRect(), tall);
  EXPECT_FALSE(cropView_->cropRectView()->isTouchImageBounds());
  EXPECT_TRUE(cropView_->hideAroundWhenCropRectEndChanging());
}

TEST_F(CropViewTest, CropsTheQuarterUnderTheRectangle) {
  struct Row {
    const char* name;
    const char* file;
    CGFloat rotation;
    CGSize size;  // in the bitmap's own axes
    CGPixel colour;
  };
  const Row rows[] = {
      {"upright", "quadrants.png", 0, {150, 100}, {255, 0, 0, 255}},
      // Stored sideways: the cut comes back in the stored axes, tagged up.
      {"stored sideways", "quadrants-right.jpg", 0, {100, 150}, {255, 0, 0, 255}},
      // Shown upside down, the top-left of the screen holds the yellow
      // quarter: the cut is taken from the turned bitmap.
      {"half turn", "quadrants.png", std::numbers::pi, {150, 100}, {255, 255, 0, 255}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cropView_->setImage(fixturePhoto(row.file));
    cropView_->rotateImage(row.rotation);
    // Over the photo's top-left quarter as shown: (25, 25, 150, 100) in
    // photo units (1.25 per point).
    cropView_->layoutCropRectViewWithRect(CGRectMake(20, 130, 120, 80));
    auto cropped = cropView_->croppedImage();
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->imageOrientation(), UIImageOrientation::Up);
    const auto& bitmap = cropped->CGImage();
    ASSERT_EQ(bitmap->width(), static_cast<std::size_t>(row.size.width));
    ASSERT_EQ(bitmap->height(), static_cast<std::size_t>(row.size.height));
    const std::size_t off = testing::countPixels(
        bitmap, 2, 2, bitmap->width() - 2, bitmap->height() - 2,
        [&](const CGPixel& p) { return !testing::pixelNear(p, row.colour, 24); });
    EXPECT_EQ(off, 0U);
    // One photo, one crop.
    EXPECT_FALSE(cropView_->croppedImage());
  }
}

}  // namespace kx_image_crop_view_test
}  // namespace
}  // namespace kelvo
