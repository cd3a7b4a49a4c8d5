// A bitmap drawing context: the canvas of UIGraphicsBeginImageContext and of
// code that draws images (fill, draw an image into a rect, transform, snapshot).
// Held by shared_ptr by whoever made it (usually the UIGraphics context stack);
// used by one thread at a time.
//
// Coordinates are UIKit's: origin at the top left, y down, in points; the base
// transform scales points to pixels by `scale`, and images draw upright (there
// is no flipped Quartz space). Pixels are CGImage's 8-bit straight-alpha RGBA.
// Drawing is source-over. There is no anti-aliasing: a pixel is painted when
// its centre lies inside the shape (left and top edges in, right and bottom
// out). Images are sampled bilinearly at pixel centres with edges clamped, so a
// one-to-one or quarter-turn mapping copies pixels exactly.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/Geometry.h"

namespace kelvo {

// A colour as drawing takes it: components 0..1, straight alpha. UIColor
// converts to it.
struct CGColorRGBA {
  CGFloat r = 0, g = 0, b = 0, a = 1;
  bool operator==(const CGColorRGBA&) const = default;
};

class CGContext {
 public:
  // A transparent bitmap of widthPx × heightPx pixels, or an opaque black one
  // when `opaque` (its images then have alpha 255 everywhere). `scale` is
  // pixels per point and is made 1 when not above zero. Null, as the
  // platform's bitmap contexts, when a side is zero or the bitmap would exceed
  // CGImage::kMaxPixels.
  static std::shared_ptr<CGContext> createBitmap(std::size_t widthPx, std::size_t heightPx, CGFloat scale,
                                                 bool opaque);

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  CGFloat scale() const { return scale_; }
  bool isOpaque() const { return opaque_; }

  // The colour fillRect paints with; opaque black at first.
  void setFillColor(CGColorRGBA color);
  void fillRect(CGRect rect);
  // Draws the whole image stretched into `rect` (user space). Null draws nothing.
  void drawImage(CGRect rect, const CGImageRef& image);

  // Each applies in user space before the current transform, as the platform's
  // CTM calls do; a positive angle turns clockwise on the y-down canvas.
  void translateCTM(CGFloat tx, CGFloat ty);
  void scaleCTM(CGFloat sx, CGFloat sy);
  void rotateCTM(CGFloat angle);
  void concatCTM(CGAffineTransform transform);
  // User space to pixels, the base scale included.
  CGAffineTransform getCTM() const { return state_.ctm; }

  // Saves and restores the transform and the fill colour. A restore with
  // nothing saved does nothing.
  void saveGState();
  void restoreGState();

  // A snapshot of the pixels.
  CGImageRef makeImage() const;

 private:
  struct GState {
    CGAffineTransform ctm;
    CGColorRGBA fill;
  };

  CGContext(std::size_t width, std::size_t height, CGFloat scale, bool opaque);
  // Calls `paint(x, y, user point)` for every pixel whose centre maps inside
  // `rect` under the current transform.
  template <typename Paint>
  void forEachPixelIn(CGRect rect, Paint&& paint);
  // Source-over of a premultiplied colour (components 0..1) onto pixel (x, y).
  void blend(std::size_t x, std::size_t y, double r, double g, double b, double a);

  std::size_t width_;
  std::size_t height_;
  CGFloat scale_;
  bool opaque_;
  Bytes pixels_;
  GState state_;
  std::vector<GState> saved_;
};

}  // namespace kelvo
