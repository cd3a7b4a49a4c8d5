#include "capture/photo/KXSlopeAngleEvaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/uikit/UIImage.h"
#include "CaptureTestSupport.h"

namespace kelvo {
namespace {

using testing::qualityFixture;

int angle(const std::string& name, double scale = 1) {
  return KXSlopeAngleEvaluator::slopeAngleOfImage(qualityFixture(name, scale));
}

TEST(KXSlopeAngleEvaluator, MeasuresTurnedPagesByTheirTurn) {
  // Turned clockwise, the lines fall towards the right: positive.
  EXPECT_NEAR(angle("page-plus7.png"), 7, 1);
  EXPECT_NEAR(angle("page-minus7.png"), -7, 1);
  EXPECT_NEAR(angle("page-sharp.png"), 0, 1);
  EXPECT_EQ(angle("blank.png"), -45);  // no ink: θ = 45 stands
  EXPECT_EQ(KXSlopeAngleEvaluator::slopeAngleOfImage(nullptr), 0);
}

TEST(KXSlopeAngleEvaluator, PinnedAnglesOfTheFixtures) {
  struct Row {
    std::string name;
    int angle;
  };
  const std::vector<Row> rows = {
      {"page-sharp.png", 0},  {"page-blurred.png", -4}, {"page-plus7.png", 7},
      {"page-minus7.png", -7}, {"black.png", -45},      {"tiny.png", -45},
      {"photo-1920x1080.jpg", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(angle(row.name), row.angle);
  }
}

TEST(KXSlopeAngleEvaluator, NeverReadsPastTheBitmap) {
  // At scale 0.5 the page claims twice its pixels: measured at the bitmap's.
  EXPECT_EQ(angle("page-plus7.png", 0.5), angle("page-plus7.png"));
}

}  // namespace
}  // namespace kelvo
