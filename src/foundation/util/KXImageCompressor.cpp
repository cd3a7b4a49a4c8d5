#include "foundation/util/KXImageCompressor.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/TextDrawing.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"

namespace kelvo {
namespace {

constexpr double kStampRed = 0.6, kStampGreen = 0.1, kStampBlue = 0.6;

// ---- Scaling ----

std::shared_ptr<UIImage> fitInto(const std::shared_ptr<UIImage>& image, CGSize target) {
  if (!image) return nullptr;
  const CGSize size = image->size();
  const double factor = std::min({1.0, target.width / size.width, target.height / size.height});
  const CGSize fitted{size.width * factor, size.height * factor};
  UIGraphicsBeginImageContextWithOptions(fitted, false, 1.0);
  image->drawInRect(CGRectMake(0, 0, fitted.width, fitted.height));
  auto result = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return result;
}

CGSize screenSizeInPixels() {
  const auto screen = UIScreen::mainScreen();
  const CGSize points = screen->bounds().size;
  return {points.width * screen->scale(), points.height * screen->scale()};
}

}  // namespace

std::shared_ptr<UIImage> KXImageCompressor::compressImageWithScreenSize(const std::shared_ptr<UIImage>& image) {
  return fitInto(image, screenSizeInPixels());
}

std::shared_ptr<UIImage> KXImageCompressor::compressImage(const std::shared_ptr<UIImage>& image, CGSize size) {
  return fitInto(image, size);
}

Bytes KXImageCompressor::compressImageWithScreenSize(const std::shared_ptr<UIImage>& image, CGFloat quality) {
  return UIImageJPEGRepresentation(compressImageWithScreenSize(image), quality);
}

Bytes KXImageCompressor::compressImage(const std::shared_ptr<UIImage>& image, CGSize size, CGFloat quality) {
  return UIImageJPEGRepresentation(compressImage(image, size), quality);
}

std::shared_ptr<UIImage> KXImageCompressor::resizableImage(const std::shared_ptr<UIImage>& image,
                                                           UIEdgeInsets capInsets) {
  if (!image) return nullptr;
  return image->resizableImageWithCapInsets(capInsets, UIImageResizingMode::Stretch);
}

std::shared_ptr<UIImage> KXImageCompressor::addTextToImage(const std::shared_ptr<UIImage>& image,
                                                           const std::string& text) {
  if (!image) return nullptr;
  const CGImageRef& pixels = image->CGImage();
  const auto width = static_cast<double>(pixels->width());
  const auto height = static_cast<double>(pixels->height());
  const auto context = CGContext::createBitmap(pixels->width(), pixels->height(), 1, false);
  if (!context) return nullptr;
  context->drawImage(CGRectMake(0, 0, width, height), pixels);
  const UIFont font = UIFont::fontWithName(UIFont::systemFontOfSize(kStampFontSize).fontName(), kStampFontSize);
  // A text frame of the picture's size lays out only the lines that fit in it.
  const int fit = static_cast<int>(height / font.lineHeight() + 1e-9);
  if (fit > 0) {
    const TextLayout layout = TextMetrics::layout(text, font, width, fit, NSLineBreakMode::ByWordWrapping);
    NSTextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = UIColor::colorWithRed(kStampRed, kStampGreen, kStampBlue, 1);
    TextDrawing::drawLayout(*context, layout, CGRectMake(0, 0, width, height), NSTextAlignment::Left, attributes);
  }
  return UIImage::imageWithCGImage(context->makeImage());
}

std::shared_ptr<UIImage> KXImageCompressor::imageFromView(const std::shared_ptr<UIView>& view) {
  if (!view) return nullptr;
  UIGraphicsBeginImageContextWithOptions(view->bounds().size, view->isOpaque(), UIScreen::mainScreen()->scale());
  if (const auto context = UIGraphicsGetCurrentContext()) view->layer()->renderInContext(context);
  auto snapshot = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return snapshot;
}

std::shared_ptr<UIImage> KXImageCompressor::imageFromView(const std::shared_ptr<UIView>& view, CGRect rect) {
  const auto snapshot = imageFromView(view);
  if (!snapshot) return nullptr;
  const CGFloat scale = snapshot->scale();
  const CGRect pixels =
      CGRectMake(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
  const CGImageRef part = CGImageCreateWithImageInRect(snapshot->CGImage(), pixels);
  if (!part) return nullptr;
  return UIImage::imageWithCGImage(part, scale, UIImageOrientation::Up);
}

}  // namespace kelvo
