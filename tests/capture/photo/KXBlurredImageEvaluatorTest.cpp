#include "capture/photo/KXBlurredImageEvaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/photo/ImagePixelData.h"
#include "capture/quality/blur.h"
#include "capture/quality/imgOper.h"
#include "capture/quality/slope_angel.h"
#include "platform/uikit/UIImage.h"
#include "CaptureTestSupport.h"

namespace kelvo {
namespace {

using testing::qualityFixture;

int score(const std::string& name) { return KXBlurredImageEvaluator::blurScoreOfImage(qualityFixture(name)); }

TEST(KXBlurredImageEvaluator, ScoresPagesAsAPersonWould) {
  EXPECT_GT(score("page-sharp.png"), score("page-blurred.png"));
  EXPECT_GT(score("page-plus7.png"), score("page-blurred.png"));
  EXPECT_EQ(score("blank.png"), 2);  // no text lines
  EXPECT_EQ(score("black.png"), 0);  // mean grey under 13
  EXPECT_EQ(score("tiny.png"), 0);   // 7 × 7
  EXPECT_EQ(KXBlurredImageEvaluator::blurScoreOfImage(nullptr), 0);
}

// The exact figures of each fixture: a slip of precision, rounding or order
// anywhere in the measure changes one of them.
TEST(KXBlurredImageEvaluator, PinnedScoresOfTheFixtures) {
  struct Row {
    std::string name;
    int score;
  };
  const std::vector<Row> rows = {
      {"page-sharp.png", 100}, {"page-blurred.png", 31}, {"page-plus7.png", 100}, {"page-minus7.png", 100},
      {"blank.png", 2},        {"black.png", 0},         {"tiny.png", 0},        {"photo-1920x1080.jpg", 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(score(row.name), row.score);
  }
}

TEST(KXBlurredImageEvaluator, PinnedCharacterSizeAndEdgeEnergyOfTheFixtures) {
  // Scores of sharp pages saturate at 100; the character size S (single
  // precision) and the edge energy G behind them do not.
  struct Row {
    std::string name;
    float S;
    double G;
  };
  const std::vector<Row> rows = {
      {"page-sharp.png", 11.800000190734863f, 18731.468947088844},
      {"page-blurred.png", 16.75f, 155.7196924423107},
      {"page-plus7.png", 12.344827651977539f, 17682.127852169564},
      {"page-minus7.png", 12.214285850524902f, 19437.137636403022},
      // 1920 × 1080 is read at 799 × 449.
      {"photo-1920x1080.jpg", 33.909679412841797f, 20190.391461067815},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto image = qualityFixture(row.name);
    const Bytes rgba = pixelsRGBAsBytes(image);
    const int W = static_cast<int>(image->CGImage()->width());
    const int H = static_cast<int>(image->CGImage()->height());
    std::vector<std::uint8_t> green;
    ASSERT_EQ(qk::getChannelData(rgba.data(), H, W, 4, 2, green), 0);
    qk::BlurRecord record{};
    qk::getImgBlurByComponent(green.data(), W, H, record);
    EXPECT_FLOAT_EQ(static_cast<float>(record[0]), row.S);
    EXPECT_DOUBLE_EQ(record[1], row.G);
  }
}

// The measures read one channel of the interleaved pixels where it lies;
// they come out as over that channel taken out as a plane.
TEST(KXBlurredImageEvaluator, AChannelOfThePixelsMeasuresAsItsPlane) {
  for (const char* name : {"page-sharp.png", "page-blurred.png", "page-plus7.png", "photo-1920x1080.jpg"}) {
    SCOPED_TRACE(name);
    auto image = qualityFixture(name);
    const Bytes rgba = pixelsRGBAsBytes(image);
    const int W = static_cast<int>(image->CGImage()->width());
    const int H = static_cast<int>(image->CGImage()->height());
    std::vector<std::uint8_t> green;
    ASSERT_EQ(qk::getChannelData(rgba.data(), H, W, 4, 2, green), 0);
    EXPECT_EQ(qk::imgBlur(rgba.data(), H, W, 4, 2), qk::imgBlurWithArray(green.data(), W, H));
    EXPECT_EQ(qk::disAdjustAngel(rgba.data(), H, W, 4, 2), qk::disAdjustAngel(green.data(), H, W, 1, 1));
  }
}

TEST(KXBlurredImageEvaluator, NeverReadsPastTheBitmap) {
  // At scale 0.5 the page claims 1200 × 800 points over a 600 × 400 bitmap:
  // it is measured at the bitmap's size. Sideways, 600 × 400 pixels claim
  // 400 × 600 points: measured at 400 × 400, within the pixels.
  EXPECT_EQ(KXBlurredImageEvaluator::blurScoreOfImage(qualityFixture("page-sharp.png", 0.5)), score("page-sharp.png"));
  auto sideways = UIImage::imageWithCGImage(qualityFixture("page-sharp.png")->CGImage(), 1, UIImageOrientation::Left);
  const int sidewaysScore = KXBlurredImageEvaluator::blurScoreOfImage(sideways);
  EXPECT_GE(sidewaysScore, 0);
  EXPECT_LE(sidewaysScore, 100);
}

}  // namespace
}  // namespace kelvo
