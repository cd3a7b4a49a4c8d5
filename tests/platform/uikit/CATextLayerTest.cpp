// The text layer: lines shortened by the truncation mode only when too
// wide, and the string drawn by the renderer in its colour, placed by its
// alignment, over the layer's background.
#include "platform/uikit/CATextLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"
#include "support/PixelTesting.h"

namespace kelvo {
namespace {

using testing::countPixels;

std::shared_ptr<CATextLayer> textLayer(const std::string& text, CGRect bounds, const std::string& truncation) {
  auto layer = CATextLayer::layer();
  layer->setBounds(bounds);
  layer->setFontSize(13);
  layer->setString(text);
  layer->setTruncationMode(truncation);
  return layer;
}

TEST(CATextLayer, LinesAreShortenedOnlyWhenTooWide) {
  struct Row {
    const char* name;
    std::string text, truncation;
    std::vector<std::string> lines;
  };
  const std::vector<Row> rows = {
      {"two short lines", "答题\n攻略", kCATruncationMiddle, {"答题", "攻略"}},
      {"no truncation", "abcdefghijklmnopqrstuvwxyz", kCATruncationNone, {"abcdefghijklmnopqrstuvwxyz"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(textLayer(row.text, CGRectMake(0, 0, 50, 50), row.truncation)->displayedLines(), row.lines);
  }
  struct Cut {
    const char* mode;
    bool keepsStart, keepsEnd;
  };
  for (const Cut& cut : {Cut{kCATruncationMiddle, true, true}, Cut{kCATruncationEnd, true, false},
                         Cut{kCATruncationStart, false, true}}) {
    SCOPED_TRACE(cut.mode);
    const auto lines = textLayer("abcdefghijklmnopqrstuvwxyz", CGRectMake(0, 0, 50, 20), cut.mode)->displayedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("…"), std::string::npos);
    EXPECT_EQ(lines[0].rfind("a", 0) == 0, cut.keepsStart);
    EXPECT_EQ(lines[0].size() >= 1 && lines[0].back() == 'z', cut.keepsEnd);
  }
}

TEST(CATextLayer, TheRendererDrawsTheStringByItsAlignmentInItsColour) {
  const auto white = [](const CGPixel& p) { return p.a > 200 && p.r > 200 && p.g > 200 && p.b > 200; };
  struct Row {
    const char* alignment;
    std::size_t inkFrom, inkTo;  // the pixel columns the text must stay in
  };
  for (const Row& row : {Row{kCAAlignmentLeft, 0, 60}, Row{kCAAlignmentRight, 40, 100}}) {
    SCOPED_TRACE(row.alignment);
    const auto root = UIView::create(CGRectMake(0, 0, 50, 50));
    auto layer = textLayer("攻略", CGRectMake(0, 0, 50, 50), kCATruncationMiddle);
    layer->setPosition(CGPointMake(25, 25));
    layer->setAlignmentMode(row.alignment);
    layer->setBackgroundColor(UIColor::colorWithRed(82 / 255.0, 204 / 255.0, 182 / 255.0, 1));
    layer->setForegroundColor(UIColor::whiteColor());
    root->layer()->addSublayer(layer);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(50, 50), false, 2);
    root->layer()->renderInContext(UIGraphicsGetCurrentContext());
    const CGImageRef pixels = UIGraphicsGetImageFromCurrentImageContext()->CGImage();
    UIGraphicsEndImageContext();
    EXPECT_GT(countPixels(pixels, row.inkFrom, 0, row.inkTo, 100, white), 20u);
    EXPECT_EQ(countPixels(pixels, row.inkFrom, 0, row.inkTo, 100, white, true), 0u);
  }
}

}  // namespace
}  // namespace kelvo
