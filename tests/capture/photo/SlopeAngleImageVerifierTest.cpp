/*
 * Tests the static functions of SlopeAngleImageVerifier: how a skew angle in degrees becomes a
 * rotation in radians, and how a rotation is measured from a page image. Rotating a page by that
 * measured rotation should level it, as judged by KXSlopeAngleEvaluator.
 */
#include "capture/photo/SlopeAngleImageVerifier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "capture/photo/ImageRotate.h"
#include "capture/photo/KXSlopeAngleEvaluator.h"
#include "CaptureTestSupport.h"

namespace kelvo {
namespace {

using testing::qualityFixture;

TEST(SlopeAngleImageVerifier, TurnsBackSkewsUpTo45Degrees) {
  struct Row {
    std::int64_t degrees;
    double radians;
  };
  // Each angle maps to its negated value in radians, so 30 becomes −π/6. The values 46 and −46 map
  // to 0, so only skews within ±45 are turned back.
  const std::vector<Row> rows = {
      {30, -0.5235987755982988}, {45, -std::numbers::pi / 4}, {-45, std::numbers::pi / 4},
      {0, 0},                    {46, 0},                     {-46, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.degrees);
    EXPECT_DOUBLE_EQ(SlopeAngleImageVerifier::rotationWithangle(row.degrees), row.radians);
  }
}

TEST(SlopeAngleImageVerifier, ItsRotationLevelsTurnedPages) {
  for (const std::string name : {"page-plus7.png", "page-minus7.png"}) {
    SCOPED_TRACE(name);
    auto page = qualityFixture(name);
    const double rotation = SlopeAngleImageVerifier::verifySlopeAngleOfImage(page, UIImageOrientation::Up);
    // Only the magnitude is checked here: 7° is about 0.1222 rad, with a tolerance of just over
    // 1°.
    EXPECT_NEAR(std::abs(rotation), 7 * std::numbers::pi / 180, 1.01 * std::numbers::pi / 180);
    // The evaluator must find the rotated page within 1 of level, which also checks that the sign
    // undoes the skew.
    EXPECT_NEAR(KXSlopeAngleEvaluator::slopeAngleOfImage(imageWithRotate(page, rotation)), 0, 1);
  }
  // A null image yields no rotation.
  EXPECT_EQ(SlopeAngleImageVerifier::verifySlopeAngleOfImage(nullptr, UIImageOrientation::Up), 0);
}

TEST(SlopeAngleImageVerifier, ReadsTheBitmapWithTheGivenOrientation) {
  // The page turned by +7° read as tagged Down (the phone held
  // landscape-right): the measure reads the same stored pixels, so the
  // rotation is that of the stored bitmap whatever the tag.
  auto page = qualityFixture("page-plus7.png");
  EXPECT_DOUBLE_EQ(SlopeAngleImageVerifier::verifySlopeAngleOfImage(page, UIImageOrientation::Down),
                   SlopeAngleImageVerifier::verifySlopeAngleOfImage(page, UIImageOrientation::Up));
  // The negative result follows the sign rule of the table, which turns back a positive skew.
  EXPECT_LT(SlopeAngleImageVerifier::verifySlopeAngleOfImage(page, UIImageOrientation::Down), 0);
}

}  // namespace
}  // namespace kelvo
