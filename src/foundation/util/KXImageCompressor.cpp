#include "foundation/util/KXImageCompressor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"

namespace kelvo {
namespace {

constexpr CGColorRGBA kStampColor{0.6, 0.1, 0.6, 1.0};
// Views fainter than this are not drawn, as the platform's renderer skips them.
constexpr double kMinimumVisibleAlpha = 0.01;
// A character's block covers the middle of its advance, cap-high on the baseline.
constexpr double kBlockSideBearing = 0.1;

// ---- Text as character blocks ----

// The next code point of `text` from `at`, moving `at` past it; invalid
// UTF-8 gives U+FFFD for one byte, as the text-metrics model counts it.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    ++at;
    return 0xFFFD;
  }
  if (at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  at += length;
  return cp;
}

// Paints `lines` from the top of `box`, each placed by `alignment` within the
// box's width. With `dropOverflow`, lines reaching below the box are left out
// (a text frame lays out only the lines that fit in it).
void paintLines(CGContext& context, const std::vector<TextLine>& lines, const UIFont& font, CGRect box,
                NSTextAlignment alignment, CGColorRGBA color, bool dropOverflow) {
  context.saveGState();
  context.setFillColor(color);
  double top = box.origin.y;
  for (const TextLine& line : lines) {
    if (dropOverflow && top + line.height > CGRectGetMaxY(box) + 1e-9) break;
    double x = box.origin.x;
    if (alignment == NSTextAlignment::Center) x += (box.size.width - line.width) / 2;
    if (alignment == NSTextAlignment::Right) x += box.size.width - line.width;
    const double baseline = top + font.ascender();
    for (std::size_t at = 0; at < line.text.size();) {
      const char32_t c = nextCodePoint(line.text, at);
      const double advance = TextMetrics::advanceUnits(c) * font.pointSize() / 1000;
      const auto kind = TextMetrics::classify(c);
      if (kind != TextMetrics::CharacterClass::Space && kind != TextMetrics::CharacterClass::Zero) {
        context.fillRect(CGRectMake(x + advance * kBlockSideBearing, baseline - font.capHeight(),
                                    advance * (1 - 2 * kBlockSideBearing), font.capHeight()));
      }
      x += advance;
    }
    top += line.height;
  }
  context.restoreGState();
}

// ---- Snapshots ----

CGColorRGBA withOpacity(const UIColor& color, double opacity) {
  return {color.red(), color.green(), color.blue(), color.alpha() * opacity};
}

void fill(CGContext& context, CGRect rect, const UIColor& color, double opacity) {
  context.saveGState();
  context.setFillColor(withOpacity(color, opacity));
  context.fillRect(rect);
  context.restoreGState();
}

// Moves user space from the superlayer's coordinates into the layer's own:
// its anchor point at its position, its transform about it, its bounds origin.
void enterLayerSpace(CGContext& context, CGPoint position, CGPoint anchor, CGRect bounds,
                     CGAffineTransform transform) {
  context.translateCTM(position.x, position.y);
  context.concatCTM(transform);
  context.translateCTM(-bounds.size.width * anchor.x - bounds.origin.x,
                       -bounds.size.height * anchor.y - bounds.origin.y);
}

void renderStandaloneLayer(const CALayer& layer, CGContext& context, double opacity) {
  if (layer.isHidden() || layer.opacity() * opacity < kMinimumVisibleAlpha) return;
  opacity *= layer.opacity();
  context.saveGState();
  enterLayerSpace(context, layer.position(), layer.anchorPoint(), layer.bounds(), layer.affineTransform());
  if (const auto& background = layer.backgroundColor()) fill(context, layer.bounds(), *background, opacity);
  if (const auto& contents = layer.contents()) contents->drawInRect(layer.bounds());
  for (const auto& sublayer : layer.sublayers()) renderStandaloneLayer(*sublayer, context, opacity);
  context.restoreGState();
}

// Where an image view paints its image within `bounds`.
CGRect imageRect(const UIImageView& view, const UIImage& image, CGRect bounds) {
  const CGSize size = image.size();
  switch (view.contentMode()) {
    case UIViewContentMode::ScaleAspectFit: {
      const double factor = std::min(bounds.size.width / size.width, bounds.size.height / size.height);
      const CGSize fitted{size.width * factor, size.height * factor};
      return CGRectMake(bounds.origin.x + (bounds.size.width - fitted.width) / 2,
                        bounds.origin.y + (bounds.size.height - fitted.height) / 2, fitted.width, fitted.height);
    }
    case UIViewContentMode::Center:
      return CGRectMake(bounds.origin.x + (bounds.size.width - size.width) / 2,
                        bounds.origin.y + (bounds.size.height - size.height) / 2, size.width, size.height);
    default:
      return bounds;
  }
}

// Paints `view` in its own coordinates (the context is already in them).
void renderView(const UIView& view, CGContext& context, double opacity) {
  const CGRect bounds = view.bounds();
  if (const auto background = view.backgroundColor()) fill(context, bounds, *background, opacity);
  if (const auto& contents = view.layer()->contents()) contents->drawInRect(bounds);
  for (const auto& sublayer : view.layer()->sublayers()) renderStandaloneLayer(*sublayer, context, opacity);
  if (const auto* imageView = dynamic_cast<const UIImageView*>(&view)) {
    if (const auto image = imageView->displayedImage()) image->drawInRect(imageRect(*imageView, *image, bounds));
  }
  if (const auto* label = dynamic_cast<const UILabel*>(&view)) {
    const CGRect textRect = label->textRectForBounds(bounds, label->numberOfLines());
    paintLines(context, label->layoutInBounds().lines, label->font(), textRect, label->textAlignment(),
               withOpacity(label->textColor(), opacity), false);
  }
  for (const auto& subview : view.subviews()) {
    if (subview->isHidden() || subview->alpha() * opacity < kMinimumVisibleAlpha) continue;
    context.saveGState();
    enterLayerSpace(context, subview->center(), subview->layer()->anchorPoint(), subview->bounds(),
                    subview->transform());
    renderView(*subview, context, opacity * subview->alpha());
    context.restoreGState();
  }
}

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
  const TextLayout layout = TextMetrics::layout(text, font, width, 0, NSLineBreakMode::ByWordWrapping);
  paintLines(*context, layout.lines, font, CGRectMake(0, 0, width, height), NSTextAlignment::Left, kStampColor,
             true);
  return UIImage::imageWithCGImage(context->makeImage());
}

std::shared_ptr<UIImage> KXImageCompressor::imageFromView(const std::shared_ptr<UIView>& view) {
  if (!view) return nullptr;
  UIGraphicsBeginImageContextWithOptions(view->bounds().size, view->isOpaque(), UIScreen::mainScreen()->scale());
  // The view draws in its layer's own coordinates, its bounds origin included.
  if (const auto context = UIGraphicsGetCurrentContext()) renderView(*view, *context, 1);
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
