#include "capture/crop/KXCropViewBoundsCheckHelper.h"

#include <gtest/gtest.h>

#include <numbers>

namespace kelvo {
namespace {

void expectRectNear(CGRect actual, CGRect expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

TEST(KXCropViewBoundsCheckHelper, BringsTheFrameInsideThePhoto) {
  // A 200 × 100 photo; every expected frame is worked out by hand.
  const CGRect photo = CGRectMake(0, 0, 200, 100);
  struct Row {
    const char* name;
    CGRect frame;
    CGFloat rotation;
    bool holdSize;
    CGRect expected;
    bool touched;
  };
  const Row rows[] = {
      {"inside, sliding", CGRectMake(10, 10, 50, 50), 0, true, CGRectMake(10, 10, 50, 50), false},
      {"inside, shrinking", CGRectMake(10, 10, 50, 50), 0, false, CGRectMake(10, 10, 50, 50), false},
      {"out left, slides", CGRectMake(-20, 10, 50, 50), 0, true, CGRectMake(0, 10, 50, 50), true},
      {"out left, shrinks", CGRectMake(-20, 10, 50, 50), 0, false, CGRectMake(0, 10, 30, 50), true},
      {"out bottom right, slides", CGRectMake(180, 80, 50, 50), 0, true, CGRectMake(150, 50, 50, 50), true},
      {"out bottom right, shrinks", CGRectMake(180, 80, 50, 50), 0, false, CGRectMake(180, 80, 20, 20), true},
      {"larger than the photo, shrinks", CGRectMake(-10, -10, 220, 120), 0, false, photo, true},
      // Each corner's shift moves the figure before the next corner is
      // checked, so the last corners win: the frame ends up hanging out at
      // the top left.
      {"larger than the photo, slides", CGRectMake(-10, -10, 220, 120), 0, true, CGRectMake(-20, -20, 220, 120),
       true},
      // Turned a quarter, the photo covers x 50..150 only: the 160-wide
      // frame is cut to it, keeping its height inside the turned photo.
      {"quarter turn, shrinks", CGRectMake(20, 10, 160, 80), std::numbers::pi / 2, false,
       CGRectMake(50, 10, 100, 80), true},
      {"quarter turn, inside", CGRectMake(60, 0, 80, 100), std::numbers::pi / 2, false, CGRectMake(60, 0, 80, 100),
       false},
  };
  const KXCropViewBoundsCheckHelper helper;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bool touched = !row.touched;
    const CGRect result =
        helper.validFrameCheckByBoundsWithOriginalFrameToImage(row.frame, photo, row.rotation, row.holdSize, &touched);
    expectRectNear(result, row.expected);
    EXPECT_EQ(touched, row.touched);
  }
}

TEST(KXCropViewBoundsCheckHelper, AFrameInsideComesBackExactly) {
  // Turning there and back would leave rounding noise in a frame that
  // never needed to move.
  const KXCropViewBoundsCheckHelper helper;
  const CGRect frame = CGRectMake(70.3, 20.1, 60.7, 40.9);
  bool touched = true;
  EXPECT_EQ(helper.validFrameCheckByBoundsWithOriginalFrameToImage(frame, CGRectMake(0, 0, 200, 100), 0.3, true,
                                                                   &touched),
            frame);
  EXPECT_FALSE(touched);
}

TEST(KXCropViewBoundsCheckHelper, RectangleCornersAndBackToARect) {
  const Rectangle r = KXCropViewBoundsCheckHelper::RectangleFromCGRect(CGRectMake(1, 2, 10, 20));
  EXPECT_EQ(r.topLeft, CGPointMake(1, 2));
  EXPECT_EQ(r.topRight, CGPointMake(11, 2));
  EXPECT_EQ(r.bottomLeft, CGPointMake(1, 22));
  EXPECT_EQ(r.bottomRight, CGPointMake(11, 22));
  // A skewed figure gives the largest rectangle its inner edges bound.
  const Rectangle skewed{{0, 5}, {10, 3}, {2, 20}, {12, 18}};
  EXPECT_EQ(KXCropViewBoundsCheckHelper::CGRectFromRectangle(skewed), CGRectMake(2, 5, 8, 13));
}

}  // namespace
}  // namespace kelvo
