// Helpers for tests that look at drawn pixels: colours compared within a
// tolerance (drawing libraries round differently from version to version),
// dark pixels counted inside and outside a box, and whole pictures compared
// pixel by pixel within a tolerance (the golden screenshots).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "platform/uikit/CGImage.h"

namespace kelvo::testing {

inline ::testing::AssertionResult pixelNear(const CGPixel& actual, const CGPixel& expected, int tolerance = 2) {
  const auto off = [&](int a, int e) { return std::abs(a - e) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
      off(actual.a, expected.a)) {
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a)
           << ") is not within " << tolerance << " of (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
  }
  return ::testing::AssertionSuccess();
}

inline void expectNear(const CGPixel& actual, const CGPixel& expected, int tolerance = 2) {
  EXPECT_TRUE(pixelNear(actual, expected, tolerance));
}

// Ink: visibly drawn and darker than mid-grey.
inline bool isDark(const CGPixel& p) { return p.a > 128 && p.r + p.g + p.b < 3 * 128; }

// Pixels of `image` for which `test` holds, inside the pixel box [x0, x1) ×
// [y0, y1) (clamped to the image) or, with `outside`, everywhere else.
template <typename Test>
std::size_t countPixels(const CGImageRef& image, std::size_t x0, std::size_t y0, std::size_t x1, std::size_t y1,
                        Test test, bool outside = false) {
  std::size_t count = 0;
  for (std::size_t y = 0; y < image->height(); ++y) {
    for (std::size_t x = 0; x < image->width(); ++x) {
      const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
      if (in != outside && test(image->pixelAt(x, y))) ++count;
    }
  }
  return count;
}

struct ImageDifference {
  bool sameSize = false;
  // Pixels with a channel further off than the tolerance.
  std::size_t differing = 0;
  int largest = 0;
};

inline ImageDifference compareImages(const CGImageRef& actual, const CGImageRef& expected, int tolerance) {
  ImageDifference d;
  if (!actual || !expected || actual->width() != expected->width() || actual->height() != expected->height()) {
    return d;
  }
  d.sameSize = true;
  const Bytes& a = actual->bytes();
  const Bytes& e = expected->bytes();
  for (std::size_t i = 0; i < a.size(); i += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[i + c]) - int(e[i + c])));
    d.largest = std::max(d.largest, worst);
    if (worst > tolerance) ++d.differing;
  }
  return d;
}

}  // namespace kelvo::testing
