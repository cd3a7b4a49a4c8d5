// Pictures of whole views compared with stored PNGs (tests/fixtures/screens),
// so that a change in how things are drawn shows up as a failing picture.
// Glyph edges differ a little between library versions: a pixel passes
// within a channel tolerance, and a picture passes with a sliver of pixels
// beyond it. KELVO_UPDATE_GOLDENS=1 rewrites the stored pictures instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"
#include "support/PixelTesting.h"

namespace kelvo::testing {

inline constexpr int kGoldenChannelTolerance = 40;
// Of all pixels, at most this share may be beyond the channel tolerance.
inline constexpr double kGoldenDifferingShare = 0.01;

// The view and its subviews drawn at `scale` on an opaque canvas.
inline CGImageRef renderView(const std::shared_ptr<UIView>& view, double scale = 2) {
  UIGraphicsBeginImageContextWithOptions(view->bounds().size, true, scale);
  view->layer()->renderInContext(UIGraphicsGetCurrentContext());
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image->CGImage();
}

// Whether `actual` is within the tolerances of "<fixtures>/screens/<name>.png".
inline ::testing::AssertionResult matchesGoldenPicture(const CGImageRef& actual, const std::string& name) {
  const std::string path = std::string(KELVO_TEST_FIXTURES_DIR) + "/screens/" + name + ".png";
  if (std::getenv("KELVO_UPDATE_GOLDENS") != nullptr) {
    if (!Files::writeAtomically(path, UIImagePNGRepresentation(UIImage::imageWithCGImage(actual))).ok()) {
      return ::testing::AssertionFailure() << "could not write " << path;
    }
    return ::testing::AssertionSuccess();
  }
  const auto stored = Files::read(path);
  if (!stored.ok()) return ::testing::AssertionFailure() << "no stored picture " << path;
  const auto expected = UIImage::imageWithData(*stored);
  if (!expected) return ::testing::AssertionFailure() << "stored picture does not decode: " << path;
  const auto difference = compareImages(actual, expected->CGImage(), kGoldenChannelTolerance);
  if (!difference.sameSize) return ::testing::AssertionFailure() << "size differs from " << path;
  const double pixels = static_cast<double>(actual->width() * actual->height());
  if (difference.differing > static_cast<std::size_t>(pixels * kGoldenDifferingShare)) {
    return ::testing::AssertionFailure() << difference.differing << " pixels differ from " << path
                                         << ", largest channel difference " << difference.largest;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kelvo::testing
