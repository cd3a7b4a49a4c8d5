#include "capture/photo/ImageRotater.h"

#include <array>
#include <cstddef>

#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {

using O = UIImageOrientation;

// Indexed by the source orientation 0..7 (up, down, left, right, then the
// mirrored four).
constexpr std::array<O, 8> kClockwise = {O::Right,         O::Left,         O::Up,         O::Down,
                                         O::LeftMirrored,  O::RightMirrored, O::DownMirrored, O::UpMirrored};
constexpr std::array<O, 8> kCounterClockwise = {O::Left,          O::Right,       O::Down,         O::Up,
                                                O::RightMirrored, O::LeftMirrored, O::UpMirrored, O::DownMirrored};
constexpr std::array<O, 8> kHalf = {O::Down,         O::Up,         O::Right,         O::Left,
                                    O::DownMirrored, O::UpMirrored, O::RightMirrored, O::LeftMirrored};

std::shared_ptr<UIImage> retagged(const std::shared_ptr<UIImage>& image, const std::array<O, 8>& table) {
  if (!image) return nullptr;
  const int source = static_cast<int>(image->imageOrientation());
  if (source < 0 || source >= static_cast<int>(table.size())) return nullptr;
  return UIImage::imageWithCGImage(image->CGImage(), image->scale(), table[static_cast<std::size_t>(source)]);
}

}  // namespace

std::shared_ptr<UIImage> ImageRotater::rotate90ClockwiseWithImage(const std::shared_ptr<UIImage>& image) {
  return retagged(image, kClockwise);
}

std::shared_ptr<UIImage> ImageRotater::rotate90CounterClockwiseWithImage(const std::shared_ptr<UIImage>& image) {
  return retagged(image, kCounterClockwise);
}

std::shared_ptr<UIImage> ImageRotater::rotate180WithImage(const std::shared_ptr<UIImage>& image) {
  return retagged(image, kHalf);
}

}  // namespace kelvo
