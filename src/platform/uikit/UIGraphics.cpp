#include "platform/uikit/UIGraphics.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

// This thread's contexts; a null entry stands for a begin that made none, so
// that its end pops the right one.
std::vector<std::shared_ptr<CGContext>>& stack() {
  thread_local std::vector<std::shared_ptr<CGContext>> contexts;
  return contexts;
}

// Pixels for `points` at `scale`, rounded up; a hair of tolerance keeps
// 33.333… points at scale 3 at 100 pixels.
std::size_t pixelsFor(CGFloat points, CGFloat scale) {
  const double pixels = std::ceil(points * scale - 1e-9);
  if (!(pixels >= 1) || pixels > static_cast<double>(CGImage::kMaxPixels)) return 0;
  return static_cast<std::size_t>(pixels);
}

}  // namespace

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale) {
  if (scale == 0) scale = UIScreen::mainScreen()->scale();
  const std::size_t width = pixelsFor(size.width, scale), height = pixelsFor(size.height, scale);
  stack().push_back(width && height ? CGContext::createBitmap(width, height, scale, opaque) : nullptr);
}

void UIGraphicsBeginImageContext(CGSize size) { UIGraphicsBeginImageContextWithOptions(size, false, 1); }

std::shared_ptr<CGContext> UIGraphicsGetCurrentContext() { return stack().empty() ? nullptr : stack().back(); }

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context) return nullptr;
  return UIImage::imageWithCGImage(context->makeImage(), context->scale(), UIImageOrientation::Up);
}

void UIGraphicsEndImageContext() {
  if (!stack().empty()) stack().pop_back();
}

void UIGraphicsPushContext(std::shared_ptr<CGContext> context) { stack().push_back(std::move(context)); }

void UIGraphicsPopContext() { UIGraphicsEndImageContext(); }

}  // namespace kelvo
