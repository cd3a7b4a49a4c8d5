/*
 * Builds UIImage values from bytes, files and bundle names, and draws and re-renders them through
 * the calling thread's UIGraphics context stack. Bytes are sniffed as JPEG or PNG and handed to
 * ImageCodec, files add a scale read from an "@2x" or "@3x" suffix, and imageNamed puts a
 * process-wide cache and a miss log, both under one mutex, over loadFile. Drawing maps the unit
 * square of the stored pixels onto the target rect through the orientation's transform, or cuts
 * nine slices when cap insets are set. The redrawn family begins an image context at this image's
 * scale, draws into it, takes the image and ends the context, so each call leaves the stack as it
 * found it.
 */
#include "platform/uikit/UIImage.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/KVCObject.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/ImageCodec.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {
namespace {

// One lock covers both the name cache and the miss list, including endsFoundSeries' read of the
// cache.
std::mutex& namedMutex() {
  static std::mutex m;
  return m;
}

// Images loaded by imageNamed, by the name asked for. Guarded by namedMutex().
std::unordered_map<std::string, std::shared_ptr<UIImage>>& namedImages() {
  static std::unordered_map<std::string, std::shared_ptr<UIImage>> images;
  return images;
}

// The deleter of the null that imageNamed answers for a miss: it owns
// nothing and only keeps the name asked for.
struct MissingName {
  std::string name;
  // Called with the null pointer when the last copy goes; there is nothing to free.
  void operator()(UIImage*) const {}
};

// Misses of imageNamed in order, once per name and screen. Guarded by
// namedMutex().
std::vector<UIImage::MissingImage>& missedImages() {
  static std::vector<UIImage::MissingImage> missed;
  return missed;
}

// A numbered name whose previous number was found (a "_8" after its "_7"):
// the loop that counts a series has passed its last picture.
bool endsFoundSeries(const std::string& name) {
  // Example: "frame_12" stops the digit scan at 6 and gives index 12, a series end when "frame_11"
  // is cached. A name with no trailing digits, only digits, or more than six of them is never a
  // series end. Callers hold namedMutex().
  std::size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits == name.size() || digits == 0 || name.size() - digits > 6) return false;
  const long index = std::stol(name.substr(digits));
  if (index == 0) return false;
  return namedImages().contains(name.substr(0, digits) + std::to_string(index - 1));
}

std::string screenOnShow() {
  // Off the main thread the probe is not asked and the screen is recorded as empty; a controller
  // that is not a KVCObject also gives empty.
  if (!isMainThread()) return {};
  auto controller = UIScreenProbe::visibleViewController();
  auto object = std::dynamic_pointer_cast<KVCObject>(controller);
  return object ? UIScreenProbe::classNameOf(*object) : std::string();
}

std::string fileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

CGFloat scaleOfFileName(const std::string& path) {
  std::string stem = fileName(path);
  if (const auto dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
  if (stem.ends_with("@3x")) return 3;
  if (stem.ends_with("@2x")) return 2;
  return 1;
}

// EXIF tags 2 to 8 map to the mirrored and turned orientations; 1 and every other value give Up.
UIImageOrientation orientationOfExif(int tag) {
  switch (tag) {
    case 2: return UIImageOrientation::UpMirrored;
    case 3: return UIImageOrientation::Down;
    case 4: return UIImageOrientation::DownMirrored;
    case 5: return UIImageOrientation::LeftMirrored;
    case 6: return UIImageOrientation::Right;
    case 7: return UIImageOrientation::RightMirrored;
    case 8: return UIImageOrientation::Left;
    default: return UIImageOrientation::Up;
  }
}

// The inverse of orientationOfExif; the final return covers a value outside the enum.
int exifOfOrientation(UIImageOrientation orientation) {
  switch (orientation) {
    case UIImageOrientation::Up: return 1;
    case UIImageOrientation::UpMirrored: return 2;
    case UIImageOrientation::Down: return 3;
    case UIImageOrientation::DownMirrored: return 4;
    case UIImageOrientation::LeftMirrored: return 5;
    case UIImageOrientation::Right: return 6;
    case UIImageOrientation::RightMirrored: return 7;
    case UIImageOrientation::Left: return 8;
  }
  return 1;
}

// The four orientations whose shown width is the stored height.
bool isSideways(UIImageOrientation o) {
  return o == UIImageOrientation::Left || o == UIImageOrientation::Right || o == UIImageOrientation::LeftMirrored ||
         o == UIImageOrientation::RightMirrored;
}

// Maps the unit square of the stored pixels onto the unit square as shown
// (x right, y down). Left: the stored top row becomes the shown left column,
// read bottom to top; Right: it becomes the right column, read top to bottom.
CGAffineTransform shownFromStored(UIImageOrientation o) {
  // Entries are {a, b, c, d, tx, ty} with x' = a·x + c·y + tx and y' = b·x + d·y + ty. For Left,
  // stored (1, 0), the right end of the top row, lands at (0, 0), the shown top-left.
  switch (o) {
    case UIImageOrientation::Up: return {1, 0, 0, 1, 0, 0};
    case UIImageOrientation::Down: return {-1, 0, 0, -1, 1, 1};
    case UIImageOrientation::Left: return {0, -1, 1, 0, 0, 1};
    case UIImageOrientation::Right: return {0, 1, -1, 0, 1, 0};
    case UIImageOrientation::UpMirrored: return {-1, 0, 0, 1, 1, 0};
    case UIImageOrientation::DownMirrored: return {1, 0, 0, -1, 0, 1};
    case UIImageOrientation::LeftMirrored: return {0, 1, 1, 0, 0, 0};
    case UIImageOrientation::RightMirrored: return {0, -1, -1, 0, 1, 1};
  }
  return CGAffineTransformIdentity;
}

// Turns a w × h picture clockwise by `turns` quarter turns (0..3) onto its new
// canvas; exact matrices so that pixel centres land on pixel centres.
CGAffineTransform quarterTurns(int turns, CGSize size) {
  // For turns 1, (x, y) goes to (h − y, x): on a 40 × 30 picture, (0, 0) lands at (30, 0), the
  // top-right of the 30 × 40 canvas.
  switch (turns) {
    case 1: return {0, 1, -1, 0, size.height, 0};
    case 2: return {-1, 0, 0, -1, size.width, size.height};
    case 3: return {0, -1, 1, 0, 0, size.width};
    default: return CGAffineTransformIdentity;
  }
}

}  // namespace

UIImage::UIImage(CGImageRef image, CGFloat scale, UIImageOrientation orientation)
    : image_(std::move(image)), scale_(scale > 0 ? scale : 1), orientation_(orientation) {}

std::shared_ptr<UIImage> UIImage::imageWithCGImage(CGImageRef image, CGFloat scale, UIImageOrientation orientation) {
  if (!image) return nullptr;
  // Built with new because the constructor is private and make_shared cannot reach it.
  return std::shared_ptr<UIImage>(new UIImage(std::move(image), scale, orientation));
}

std::shared_ptr<UIImage> UIImage::imageWithData(const Bytes& data) { return imageWithData(data, CGSizeMake(0, 0)); }

// JPEG is tried before PNG; anything else gives null. Only the JPEG path uses `pixels`: a side not
// above zero is passed as 0, another is rounded up, 99.2 giving 100. Decoded images are always at
// scale 1.
std::shared_ptr<UIImage> UIImage::imageWithData(const Bytes& data, CGSize pixels) {
  if (ImageCodec::looksLikeJpeg(data)) {
    const auto side = [](CGFloat length) {
      return length > 0 ? static_cast<std::size_t>(std::ceil(length)) : std::size_t{0};
    };
    auto decoded = ImageCodec::decodeJpeg(data, {side(pixels.width), side(pixels.height)});
    if (!decoded) return nullptr;
    return imageWithCGImage(decoded->image, 1, orientationOfExif(decoded->exifOrientation));
  }
  if (ImageCodec::looksLikePng(data)) {
    auto decoded = ImageCodec::decodePng(data);
    if (!decoded) return nullptr;
    return imageWithCGImage(*decoded, 1, UIImageOrientation::Up);
  }
  return nullptr;
}

std::shared_ptr<UIImage> UIImage::imageWithDataDecodedWhenDrawn(const Bytes& data) {
  // Non-PNG bytes are decoded now; a PNG is checked whole first, so broken bytes give null here
  // and not at a later draw.
  if (!ImageCodec::looksLikePng(data)) return imageWithData(data);
  if (!ImageCodec::pngIsWhole(data)) return nullptr;
  auto deferred = ImageCodec::decodePngOnFirstUse(std::make_shared<const Bytes>(data));
  if (!deferred) return nullptr;
  return imageWithCGImage(*deferred, 1, UIImageOrientation::Up);
}

UIImageOrientation UIImage::orientationOfData(const Bytes& data) {
  // Maps the tag through the same table imageWithData uses, so the two answers agree.
  return orientationOfExif(ImageCodec::jpegExifOrientation(data));
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path) { return loadFile(path, false); }

std::shared_ptr<UIImage> UIImage::loadFile(const std::string& path, bool decodeWhenRead) {
  // On a double-scale screen the "@2x" file beside a plain name wins, as the
  // platform's loader picks it; the screen's scale is settled before any
  // interface is built, so reading it here off the main thread is safe.
  if (scaleOfFileName(path) == 1 && UIScreen::mainScreen()->scale() >= 2) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string doubled = hasExtension ? path.substr(0, dot) + "@2x" + path.substr(dot) : path + "@2x";
    if (Files::exists(doubled)) {
      if (auto image = loadFile(doubled, decodeWhenRead)) return image;
    }
  }
  auto data = Files::read(path);
  if (!data) return nullptr;
  CGImageRef pixels;
  UIImageOrientation orientation = UIImageOrientation::Up;
  // Deferred decoding is for PNG only; a JPEG goes through imageWithData so that its EXIF
  // orientation is kept.
  if (decodeWhenRead && ImageCodec::looksLikePng(*data)) {
    auto deferred = ImageCodec::decodePngOnFirstUse(std::make_shared<const Bytes>(std::move(*data)));
    if (!deferred) return nullptr;
    pixels = std::move(*deferred);
  } else {
    auto decoded = imageWithData(*data);
    if (!decoded) return nullptr;
    // Only the bitmap and orientation are taken; the decoded scale of 1 gives way to the file
    // name's scale below.
    pixels = decoded->image_;
    orientation = decoded->orientation_;
  }
  auto image = std::shared_ptr<UIImage>(new UIImage(std::move(pixels), scaleOfFileName(path), orientation));
  image->name_ = fileName(path);
  return image;
}

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  {
    std::lock_guard lock(namedMutex());
    // A hit gives back the same shared object each time. The lock is dropped before the bundle is
    // read and decoded, so other lookups do not wait on a load.
    if (auto it = namedImages().find(name); it != namedImages().end()) return it->second;
  }
  // Example: "folder/icon.jpg" gives stem "folder/icon" and extension "jpg"; for "icon." nothing
  // follows the dot, so the stem keeps it and the extension stays "png".
  std::string stem = name, extension = "png";
  const auto slash = name.find_last_of('/');
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < name.size()) {
    stem = name.substr(0, dot);
    extension = name.substr(dot + 1);
  }
  const auto bundle = Bundle::mainBundle();
  for (const std::string& candidate : {stem + "@2x", stem}) {
    const std::string path = bundle->pathForResource(candidate, extension);
    if (path.empty()) continue;
    auto loaded = loadFile(path, true);
    if (!loaded) continue;
    // The name asked for replaces the file name loadFile gave.
    loaded->name_ = name;
    std::lock_guard lock(namedMutex());
    // If another thread stored the same name meanwhile, emplace keeps that entry and this caller
    // gets it too.
    return namedImages().emplace(name, std::move(loaded)).first->second;
  }
  // The screen is looked up before taking the lock.
  UIImage::MissingImage missing{name, screenOnShow()};
  std::lock_guard lock(namedMutex());
  // Recorded once per name and screen pair: the same name missed on another screen is a new entry.
  if (!endsFoundSeries(name) && std::ranges::find(missedImages(), missing) == missedImages().end()) {
    missedImages().push_back(std::move(missing));
  }
  // A null that carries a deleter, so missingNameOf can recover the name; it still compares equal
  // to nullptr.
  return std::shared_ptr<UIImage>(nullptr, MissingName{name});
}

std::vector<UIImage::MissingImage> UIImage::missingImages() {
  std::lock_guard lock(namedMutex());
  return missedImages();
}

void UIImage::forgetMissingImages() {
  std::lock_guard lock(namedMutex());
  missedImages().clear();
}

void UIImage::forgetNamedImagesForTesting() {
  std::lock_guard lock(namedMutex());
  namedImages().clear();
}

std::optional<std::string> UIImage::missingNameOf(const std::shared_ptr<UIImage>& image) {
  if (image) return std::nullopt;
  // A null made anywhere else has no MissingName deleter, so get_deleter gives null and the answer
  // is nothing.
  if (const auto* missing = std::get_deleter<MissingName>(image)) return missing->name;
  return std::nullopt;
}

CGSize UIImage::size() const {
  // Example: a 300 × 200 bitmap at scale 2 is 150 × 100 points, or 100 × 150 for the sideways
  // orientations.
  const CGFloat w = static_cast<CGFloat>(image_->width()) / scale_;
  const CGFloat h = static_cast<CGFloat>(image_->height()) / scale_;
  return isSideways(orientation_) ? CGSizeMake(h, w) : CGSizeMake(w, h);
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(UIEdgeInsets capInsets) const {
  return resizableImageWithCapInsets(capInsets, UIImageResizingMode::Tile);
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(UIEdgeInsets capInsets, UIImageResizingMode mode) const {
  // A copy of this image with only the caps and mode changed; orientation, scale and name carry
  // over.
  auto image = std::shared_ptr<UIImage>(new UIImage(*this));
  image->capInsets_ = capInsets;
  image->resizingMode_ = mode;
  return image;
}

void UIImage::drawInRect(CGRect rect) const {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context) return;
  // Standardized so a rect with a negative width or height draws over the same area.
  rect = CGRectStandardize(rect);
  const UIEdgeInsets caps = capInsets_;
  if (caps.top > 0 || caps.left > 0 || caps.bottom > 0 || caps.right > 0) {
    drawStretched(*context, rect);
    return;
  }
  // Translating then scaling maps the unit square onto rect, and the orientation transform places
  // the stored square inside it, so one drawImage into (0, 0, 1, 1) fills the rect. Save and
  // restore return the caller's transform.
  context->saveGState();
  context->translateCTM(rect.origin.x, rect.origin.y);
  context->scaleCTM(rect.size.width, rect.size.height);
  context->concatCTM(shownFromStored(orientation_));
  context->drawImage(CGRectMake(0, 0, 1, 1), image_);
  context->restoreGState();
}

void UIImage::drawStretched(CGContext& context, CGRect rect) const {
  // The upright copy has orientation Up, so the recursive call goes on to slice it; when redrawing
  // gives null, nothing is drawn.
  if (orientation_ != UIImageOrientation::Up) {
    // Caps are measured on the image as shown: slice an upright copy.
    if (const auto upright = imageByRedrawingUpright()) {
      auto copy = std::shared_ptr<UIImage>(new UIImage(*upright));
      copy->capInsets_ = capInsets_;
      copy->resizingMode_ = resizingMode_;
      copy->drawStretched(context, rect);
    }
    return;
  }
  const CGSize size = this->size();
  // Source columns and rows in points; caps wider than the image take it all.
  const double left = std::clamp<double>(capInsets_.left, 0, size.width);
  const double right = std::clamp<double>(capInsets_.right, 0, size.width - left);
  const double top = std::clamp<double>(capInsets_.top, 0, size.height);
  const double bottom = std::clamp<double>(capInsets_.bottom, 0, size.height - top);
  // Caps keep their size unless the rect is too small for both, then shrink alike.
  const double across = left + right > rect.size.width && left + right > 0 ? rect.size.width / (left + right) : 1;
  const double down = top + bottom > rect.size.height && top + bottom > 0 ? rect.size.height / (top + bottom) : 1;
  const double srcX[4] = {0, left, size.width - right, size.width};
  const double srcY[4] = {0, top, size.height - bottom, size.height};
  const double dstX[4] = {rect.origin.x, rect.origin.x + left * across,
                          CGRectGetMaxX(rect) - right * across, CGRectGetMaxX(rect)};
  const double dstY[4] = {rect.origin.y, rect.origin.y + top * down, CGRectGetMaxY(rect) - bottom * down,
                          CGRectGetMaxY(rect)};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const double sw = srcX[column + 1] - srcX[column], sh = srcY[row + 1] - srcY[row];
      const double dw = dstX[column + 1] - dstX[column], dh = dstY[row + 1] - dstY[row];
      if (!(sw > 0) || !(sh > 0) || !(dw > 0) || !(dh > 0)) continue;
      // Source rects are in pixels, the point edges times the scale.
      const double scale = scale_;
      context.drawImage(CGRectMake(dstX[column], dstY[row], dw, dh), image_,
                        CGRectMake(srcX[column] * scale, srcY[row] * scale, sw * scale, sh * scale));
    }
  }
}

void UIImage::drawAtPoint(CGPoint point) const {
  const CGSize s = size();
  drawInRect(CGRectMake(point.x, point.y, s.width, s.height));
}

std::shared_ptr<UIImage> UIImage::redrawn(CGSize size, bool opaque, int turns) const {
  // Turns are brought into 0..3 (−1 becomes 3), and an odd count swaps the canvas sides. Begin
  // always pushes an entry, possibly null, so the end below is needed even when no context was
  // made.
  if (!(size.width > 0) || !(size.height > 0)) return nullptr;
  turns = ((turns % 4) + 4) % 4;
  const CGSize canvas = turns % 2 == 1 ? CGSizeMake(size.height, size.width) : size;
  UIGraphicsBeginImageContextWithOptions(canvas, opaque, scale_);
  const auto context = UIGraphicsGetCurrentContext();
  if (context) {
    if (opaque) {
      // An opaque canvas starts black, so it is filled white before the picture is drawn over it.
      context->setFillColor({1, 1, 1, 1});
      context->fillRect(CGRectMake(0, 0, canvas.width, canvas.height));
    }
    context->concatCTM(quarterTurns(turns, size));
    drawInRect(CGRectMake(0, 0, size.width, size.height));
  }
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  if (image) image->name_ = name_;
  return image;
}

std::shared_ptr<UIImage> UIImage::imageByRedrawingUpright() const { return redrawn(size(), false, 0); }

// The pixel size is size times this image's scale: 50 × 50 points at scale 2 gives 100 × 100
// pixels.
std::shared_ptr<UIImage> UIImage::imageByScalingToSize(CGSize size) const { return redrawn(size, false, 0); }

std::shared_ptr<UIImage> UIImage::imageByRotatingQuarterTurns(int turns) const { return redrawn(size(), false, turns); }

std::shared_ptr<UIImage> UIImage::imageByDrawingOverWhite() const { return redrawn(size(), true, 0); }

Bytes UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, CGFloat compressionQuality) {
  if (!image) return {};
  // The stored pixels are encoded unturned, and the orientation travels as the EXIF tag; a failed
  // encode gives empty bytes.
  auto bytes = ImageCodec::encodeJpeg(*image->CGImage(), compressionQuality, exifOfOrientation(image->imageOrientation()));
  return bytes ? std::move(bytes).value() : Bytes{};
}

Bytes UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image) {
  if (!image) return {};
  // No orientation reaches the codec; a failed encode gives empty bytes.
  auto bytes = ImageCodec::encodePng(*image->CGImage());
  return bytes ? std::move(bytes).value() : Bytes{};
}

}  // namespace kelvo
