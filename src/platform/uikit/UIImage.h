// An image as the client shows, draws and uploads it: a CGImage bitmap with a
// scale (pixels per point) and an orientation that says how the stored pixels
// turn to stand upright. Decodes JPEG (taking the EXIF orientation) and PNG,
// encodes both, loads named images from the bundle. Held by shared_ptr;
// immutable once made, so it may be made and read on any thread (drawing goes
// to the calling thread's current context).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIColor.h"

namespace kelvo {

class CGContext;

// How the stored pixels are shown; the values are the platform's.
enum class UIImageOrientation : int {
  Up = 0,         // as stored
  Down = 1,       // turned 180°
  Left = 2,       // stored pixels turned 90° anticlockwise to stand upright
  Right = 3,      // stored pixels turned 90° clockwise to stand upright
  UpMirrored = 4,
  DownMirrored = 5,
  LeftMirrored = 6,
  RightMirrored = 7,
};

// How a resizable image fills the part between its caps.
enum class UIImageResizingMode : int { Tile = 0, Stretch = 1 };

class UIImage {
 public:
  // The bundle image named `name` ("icon", "icon.png", "icon.jpg",
  // "folder/icon"; no extension means ".png"). "<name>@2x.<ext>" is preferred
  // and gives scale 2, else "<name>.<ext>" at scale 1. Null when neither
  // exists or decodes. Loaded images are kept by name for the process's life.
  // A bundle PNG's pixels are decoded when first drawn or read, so that a
  // screen that loads pictures it never shows decodes none of them.
  static std::shared_ptr<UIImage> imageNamed(const std::string& name);
  // The JPEG or PNG file at `path`; scale 2 (3) when the file name ends
  // "@2x" ("@3x") before the extension. On a screen of scale 2 or more a
  // readable "<stem>@2x.<ext>" beside a plain name is taken in its place.
  // Null when unreadable or undecodable.
  static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
  // JPEG or PNG bytes at scale 1; a JPEG's EXIF orientation becomes
  // imageOrientation(). Null when undecodable, including a JPEG cut short.
  static std::shared_ptr<UIImage> imageWithData(const Bytes& data);
  // The same for a picture shown no larger than fitting inside `pixels` (as
  // shown, upright): a larger JPEG is decoded reduced, down to the least it
  // needs to cover that, and its size() is that of the pixels decoded.
  static std::shared_ptr<UIImage> imageWithData(const Bytes& data, CGSize pixels);
  // The same for a picture that is kept for later and may never be shown
  // (a download saved for the next launch): a PNG is checked whole (every
  // chunk there and unharmed, ImageCodec::pngIsWhole) and its pixels are
  // decoded when first drawn or read. Null when it is no whole picture.
  static std::shared_ptr<UIImage> imageWithDataDecodedWhenDrawn(const Bytes& data);
  // The orientation imageWithData would give, read from the bytes' metadata
  // alone (no pixel is decoded): a JPEG's EXIF orientation, Up for anything
  // else, including bytes that are no picture.
  static UIImageOrientation orientationOfData(const Bytes& data);
  // A bundle picture that imageNamed was asked for and did not find, with
  // the class of the screen on show when it was asked ("" before any screen,
  // or off the main thread).
  struct MissingImage {
    std::string name;
    std::string screen;
    bool operator==(const MissingImage&) const = default;
  };
  // Every miss of this process, once per name and screen, in the order they
  // happened. A miss of "<stem><n>" right after "<stem><n-1>" was found is the
  // end of a numbered series being counted, not a missing picture.
  static std::vector<MissingImage> missingImages();
  static void forgetMissingImages();
  // Drops the images imageNamed keeps, so that the next ask reads the bundle
  // again: for a test that puts other pictures in the bundle under names an
  // earlier test of the process loaded.
  static void forgetNamedImagesForTesting();
  // The name a null from imageNamed was asked for; nothing for any other
  // pointer, null or not.
  static std::optional<std::string> missingNameOf(const std::shared_ptr<UIImage>& image);

  // Wraps a bitmap; a scale not above zero is taken as 1. Null for a null bitmap.
  static std::shared_ptr<UIImage> imageWithCGImage(CGImageRef image, CGFloat scale = 1,
                                                   UIImageOrientation orientation = UIImageOrientation::Up);

  // In points, upright: the bitmap's size over the scale, with width and
  // height swapped for the Left and Right orientations (mirrored or not).
  CGSize size() const;
  CGFloat scale() const { return scale_; }
  UIImageOrientation imageOrientation() const { return orientation_; }
  CGImageRef CGImage() const { return image_; }
  // For inspection: the name given to imageNamed, or the file name given to
  // imageWithContentsOfFile; empty otherwise. Derived images keep it.
  const std::string& name() const { return name_; }

  // The same pixels with cap insets (points) that stay unstretched when the
  // image is drawn larger; tiled between the caps, or stretched in Stretch mode.
  std::shared_ptr<UIImage> resizableImageWithCapInsets(UIEdgeInsets capInsets) const;
  std::shared_ptr<UIImage> resizableImageWithCapInsets(UIEdgeInsets capInsets, UIImageResizingMode mode) const;
  UIEdgeInsets capInsets() const { return capInsets_; }
  UIImageResizingMode resizingMode() const { return resizingMode_; }

  // Draws the image upright into `rect` (points) of the current context (see
  // UIGraphics.h); nothing when there is none. An image with cap insets keeps
  // its caps at their size (shrunk alike only when the rect is smaller than
  // two caps) and stretches the part between them; in Tile mode too, as the
  // middles of the client's images are of one colour along the stretch.
  void drawInRect(CGRect rect) const;
  // drawInRect with the rect of size() at `point`.
  void drawAtPoint(CGPoint point) const;

  // Redrawn images, each made by drawing into a new bitmap context at this
  // image's scale; the results have orientation Up and keep name().
  // The pixels turned so that they stand as shown (what an upload sends).
  std::shared_ptr<UIImage> imageByRedrawingUpright() const;
  // Stretched to `size` points; null when a side is not above zero.
  std::shared_ptr<UIImage> imageByScalingToSize(CGSize size) const;
  // Turned clockwise by `quarterTurns` × 90° (negative turns anticlockwise).
  std::shared_ptr<UIImage> imageByRotatingQuarterTurns(int quarterTurns) const;
  // Composited onto opaque white: alpha 255 everywhere.
  std::shared_ptr<UIImage> imageByDrawingOverWhite() const;

  // The frosted-glass effect (UIImageEffects.cpp): the upright pixels blurred
  // by three box passes that together approximate a Gaussian of `blurRadius`
  // points (at this image's scale), the colours then pushed away from (above
  // 1) or towards (below 1) their grey by `saturationDeltaFactor`, and a
  // tint of that colour laid over when it is not clear. With `maskImage` the
  // effect shows only where the mask (stretched over the image) is opaque,
  // the original elsewhere. A radius not above 0 skips the blur, a factor of
  // 1 the saturation. Same size and scale, orientation Up; null when the
  // image is smaller than one pixel or its mask has no pixels.
  std::shared_ptr<UIImage> applyBlurWithRadius(CGFloat blurRadius, std::optional<UIColor> tintColor,
                                               CGFloat saturationDeltaFactor,
                                               const std::shared_ptr<UIImage>& maskImage) const;

 private:
  UIImage(CGImageRef image, CGFloat scale, UIImageOrientation orientation);
  // imageWithContentsOfFile; with `decodeWhenRead` a PNG's pixels are decoded
  // when first read, not now.
  static std::shared_ptr<UIImage> loadFile(const std::string& path, bool decodeWhenRead);
  std::shared_ptr<UIImage> redrawn(CGSize size, bool opaque, int quarterTurns) const;
  void drawStretched(CGContext& context, CGRect rect) const;

  CGImageRef image_;
  CGFloat scale_;
  UIImageOrientation orientation_;
  std::string name_;
  UIEdgeInsets capInsets_;
  UIImageResizingMode resizingMode_ = UIImageResizingMode::Tile;
};

// JPEG bytes of the stored pixels at `compressionQuality` 0..1, with an EXIF
// orientation tag when the orientation is not Up, so a reader shows it the same
// way. Alpha is dropped (transparent pixels turn black). Empty for a null image.
Bytes UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, CGFloat compressionQuality);
// PNG bytes of the stored pixels, alpha kept. The orientation is not written:
// a non-Up image reads back as stored, as on the platform. Empty for null.
Bytes UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image);

}  // namespace kelvo
