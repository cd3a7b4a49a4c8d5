// A bitmap drawing context: the canvas of UIGraphicsBeginImageContext, of
// view and layer rendering and of code that draws images and text. Held by
// shared_ptr by whoever made it (usually the UIGraphics context stack); used
// by one thread at a time.
//
// Coordinates are UIKit's: origin at the top left, y down, in points; the base
// transform scales points to pixels by `scale`, and images and text draw
// upright (there is no flipped Quartz space). Drawing is anti-aliased and
// source-over: a shape edge through a pixel covers it partly. Shapes whose
// edges lie on pixel edges cover whole pixels exactly. Images are sampled
// bilinearly with their edges extended, so a one-to-one or quarter-turn
// mapping copies pixels exactly. makeImage gives CGImage's 8-bit straight-
// alpha RGBA; inside, the pixels are kept premultiplied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/uikit/CGImage.h"
#include "platform/uikit/Geometry.h"

struct _cairo;
struct _cairo_surface;

namespace kelvo {

class UIFont;

// A colour as drawing takes it: components 0..1, straight alpha. UIColor
// converts to it.
struct CGColorRGBA {
  CGFloat r = 0, g = 0, b = 0, a = 1;
  bool operator==(const CGColorRGBA&) const = default;
};

enum class CGInterpolationQuality { Default, None, Low, Medium, High };

class CGContext {
 public:
  // A transparent bitmap of widthPx × heightPx pixels, or an opaque black one
  // when `opaque` (its images then have alpha 255 everywhere, whatever is
  // drawn). `scale` is pixels per point and is made 1 when not above zero.
  // Null, as the platform's bitmap contexts, when a side is zero or the
  // bitmap would exceed CGImage::kMaxPixels.
  static std::shared_ptr<CGContext> createBitmap(std::size_t widthPx, std::size_t heightPx, CGFloat scale,
                                                 bool opaque);
  // As createBitmap, with `image` as its first content, drawn stretched into
  // `rect` under `transform` (applied in user space before the base scale,
  // as concatCTM applies it; the context keeps only the base transform).
  // Every pixel is written once, in one pass, and never cleared first: where
  // the image reaches, its bilinear samples; beyond its edges transparent
  // black (black when opaque), which the edge pixels fade into over about a
  // pixel. A null image or a transform that flattens space leaves the bitmap
  // as createBitmap makes it.
  static std::shared_ptr<CGContext> createBitmapWithImage(std::size_t widthPx, std::size_t heightPx, CGFloat scale,
                                                          bool opaque, CGAffineTransform transform, CGRect rect,
                                                          const CGImageRef& image);
  ~CGContext();
  CGContext(const CGContext&) = delete;
  CGContext& operator=(const CGContext&) = delete;

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  CGFloat scale() const { return scale_; }
  bool isOpaque() const { return opaque_; }

  // ---- Graphics state (saved and restored by saveGState/restoreGState) ----
  // Opaque black at first, both.
  void setFillColor(CGColorRGBA color);
  void setStrokeColor(CGColorRGBA color);
  CGColorRGBA fillColor() const;
  // In user space; 1 at first.
  void setLineWidth(CGFloat width);
  // Multiplies the alpha of everything drawn (0..1, 1 at first).
  void setAlpha(CGFloat alpha);
  CGFloat alpha() const;
  // None samples the nearest pixel; the others interpolate bilinearly.
  void setInterpolationQuality(CGInterpolationQuality quality);
  void setShouldAntialias(bool antialias);

  // ---- Rectangles ----
  void fillRect(CGRect rect);
  // The line centred on the rect's edges.
  void strokeRect(CGRect rect);
  // Makes the rect transparent (black on an opaque context).
  void clearRect(CGRect rect);
  void fillEllipseInRect(CGRect rect);

  // ---- Paths (the current path is not part of the graphics state) ----
  void beginPath();
  void moveToPoint(CGFloat x, CGFloat y);
  void addLineToPoint(CGFloat x, CGFloat y);
  void addRect(CGRect rect);
  // A rect whose corners are quarter circles of `radius` (clamped to half
  // the shorter side); a plain rect when the radius is not above zero.
  void addRoundedRect(CGRect rect, CGFloat radius);
  void addEllipseInRect(CGRect rect);
  // Angles in radians from the x axis; on the y-down canvas `clockwise`
  // means turning with increasing angle as seen on screen.
  void addArc(CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
  // A line from the current point to where a circle of `radius` touches the
  // line towards (x1, y1), then the shorter arc of that circle to where it
  // touches the line from (x1, y1) to (x2, y2). Without a current point it
  // starts at (x1, y1); with the three points on one line (or a radius of
  // 0) it is a line to (x1, y1).
  void addArcToPoint(CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius);
  void closePath();
  // Each consumes the current path.
  void fillPath();
  void eoFillPath();
  void strokePath();
  // Intersects the clip with the current path (and consumes it).
  void clip();
  void clipToRect(CGRect rect);

  // ---- Images ----
  // Draws the whole image stretched into `rect` (user space). Null draws nothing.
  void drawImage(CGRect rect, const CGImageRef& image);
  // Draws the part of the image inside `sourceRect` (in its pixels, clipped
  // to it) stretched into `rect`; edges extend from that part only, so
  // pixels beside it never bleed in.
  void drawImage(CGRect rect, const CGImageRef& image, CGRect sourceRect);

  // ---- Text ----
  // Draws `text` as one line (line breaks draw nothing) in the fill colour,
  // with the first character's baseline starting at (x, y): the glyphs the
  // text-metrics model places (TextMetrics::glyphRun: shaped runs, wide
  // glyphs centred in their box), so what is measured and what is drawn
  // agree. Bold fonts are emboldened and italic ones slanted. Returns the x
  // after the last character. Without a usable font file nothing is drawn.
  CGFloat showTextAtPoint(CGFloat x, CGFloat y, std::string_view text, const UIFont& font);

  // ---- Transform ----
  // Each applies in user space before the current transform, as the platform's
  // CTM calls do; a positive angle turns clockwise on the y-down canvas.
  void translateCTM(CGFloat tx, CGFloat ty);
  void scaleCTM(CGFloat sx, CGFloat sy);
  void rotateCTM(CGFloat angle);
  void concatCTM(CGAffineTransform transform);
  // User space to pixels, the base scale included.
  CGAffineTransform getCTM() const;

  // Saves and restores the whole graphics state: transform, clip, colours,
  // line width, alpha, interpolation and anti-aliasing. A restore with
  // nothing saved does nothing.
  void saveGState();
  void restoreGState();

  // Everything drawn until the matching end is composited as one picture,
  // with the alpha in effect at the begin (inside, the alpha starts at 1).
  // An end without a begin does nothing.
  void beginTransparencyLayer();
  void endTransparencyLayer();

  // A snapshot of the pixels. It shares them rather than copying them: the
  // context draws on a copy of its own from the next change on, and only
  // while the snapshot is still held (as the platform's copy-on-write). A
  // snapshot taken inside saved states, a transparency layer or a clip that
  // is no set of whole pixels copies them at once instead.
  CGImageRef makeImage() const;

 private:
  struct GState {
    CGColorRGBA fill;
    CGColorRGBA stroke;
    CGFloat alpha = 1;
    CGInterpolationQuality interpolation = CGInterpolationQuality::Default;
  };

  CGContext(std::size_t width, std::size_t height, CGFloat scale, bool opaque, bool cleared);
  static std::shared_ptr<CGContext> makeBitmap(std::size_t widthPx, std::size_t heightPx, CGFloat scale, bool opaque,
                                               bool cleared);
  // The drawing state, to draw with; first moves the drawing onto pixels of
  // its own when a snapshot holds the present ones.
  _cairo* cr();
  // Whether the drawing can move to other pixels without losing state:
  // nothing saved, no layer open, a clip of whole pixels.
  bool drawingMovable() const;
  // Sets the cairo source to `color` with the state's alpha.
  void useColor(const CGColorRGBA& color);
  bool finiteRect(CGRect rect) const;

  std::size_t width_;
  std::size_t height_;
  CGFloat scale_;
  bool opaque_;
  // The pixels (malloc'd premultiplied words), drawn by the surface and
  // shared with the snapshots taken since the last change.
  std::shared_ptr<std::uint32_t> pixels_;
  // Every alpha byte of the opaque bitmap's pixels is 255 already: nothing
  // has drawn on them since createBitmapWithImage wrote them.
  bool alphaSet_ = false;
  _cairo_surface* surface_ = nullptr;
  _cairo* cr_ = nullptr;
  GState state_;
  std::vector<GState> saved_;
  // The alpha of each open transparency layer, to composite it with.
  std::vector<GState> layers_;
};

}  // namespace kelvo
