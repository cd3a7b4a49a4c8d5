#include "capture/photo/ImageRotate.h"

#include <cmath>
#include <cstddef>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/PixelRect.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {

// The canvas's pixels along a side of `points` at `scale`.
std::size_t pixelsOf(CGFloat points, CGFloat scale) {
  const double pixels = std::round(points * scale);
  return pixels >= 1 && pixels <= static_cast<double>(CGImage::kMaxPixels) ? static_cast<std::size_t>(pixels) : 0;
}

}  // namespace

std::shared_ptr<UIImage> imageWithRotate(const std::shared_ptr<UIImage>& image, double angle) {
  if (!image) return nullptr;
  const CGFloat scale = image->scale();
  const CGSize size = image->size();
  return imageWithRotate(image, angle, CGRectMake(0, 0, size.width * scale, size.height * scale));
}

std::shared_ptr<UIImage> imageWithRotate(const std::shared_ptr<UIImage>& image, double angle, CGRect pixelRect) {
  if (!image) return nullptr;
  // The turn works on the pixels as shown.
  const auto upright = image->imageOrientation() == UIImageOrientation::Up ? image : image->imageByRedrawingUpright();
  if (!upright || !upright->CGImage()) return nullptr;
  const CGFloat scale = upright->scale();
  const CGSize size = upright->size();
  const std::size_t width = pixelsOf(size.width, scale), height = pixelsOf(size.height, scale);
  if (!width || !height) return nullptr;
  const auto cut = CGRectIntegralInBitmap(pixelRect, width, height);
  if (!cut) return nullptr;
  // In the cut's pixels: move the cut to the origin, then turn about the
  // canvas's centre.
  const CGFloat w = static_cast<CGFloat>(width), h = static_cast<CGFloat>(height);
  CGAffineTransform turn = CGAffineTransformMakeTranslation(-cut->origin.x + w / 2, -cut->origin.y + h / 2);
  turn = CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), turn);
  turn = CGAffineTransformConcat(CGAffineTransformMakeTranslation(-w / 2, -h / 2), turn);
  const auto context = CGContext::createBitmapWithImage(static_cast<std::size_t>(cut->size.width),
                                                        static_cast<std::size_t>(cut->size.height), 1, true, turn,
                                                        CGRectMake(0, 0, w, h), upright->CGImage());
  if (!context) return nullptr;
  return UIImage::imageWithCGImage(context->makeImage(), scale, UIImageOrientation::Up);
}

}  // namespace kelvo
