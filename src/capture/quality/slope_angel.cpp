#include "capture/quality/slope_angel.h"

#include <algorithm>
#include <cstddef>

#include "capture/quality/imgOper.h"

namespace kelvo::qk {

float slopeScaleFactor(int M) {
  if (M <= 600) return 1.0f;
  if (M <= 1500) return static_cast<float>(M) / 600.0f;
  return static_cast<float>(M) / 800.0f;
}

PlaneSize slopeWorkingSize(int W, int H) {
  if (std::max(W, H) <= 600) return {W, H};
  const float f = slopeScaleFactor(std::max(W, H));
  return {static_cast<int>(static_cast<float>(W) / f), static_cast<int>(static_cast<float>(H) / f)};
}

namespace {

// The working plane from one channel: every `step`-th byte from `first`,
// shrunk as the measure needs.
int workingPlane(const std::uint8_t* first, int step, int H, int W, std::vector<std::uint8_t>& out, int& outH,
                 int& outW) {
  if (first == nullptr || W <= 0 || H <= 0) return -1;
  const PlaneSize size = slopeWorkingSize(W, H);
  if (size.width < 1 || size.height < 1) return -1;
  if (size.width == W && size.height == H) {
    if (getChannelData(first, H, W, step, 1, out) != 0) return -1;
  } else {
    out.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    if (imgResize(first, step, out.data(), W, H, size.width, size.height) != 0) return -1;
  }
  outW = size.width;
  outH = size.height;
  return 0;
}

}  // namespace

int resizeGreenData(const std::uint8_t* plane, int H, int W, std::vector<std::uint8_t>& out, int& outH, int& outW) {
  return workingPlane(plane, 1, H, W, out, outH, outW);
}

int disAdjustAngel(const std::uint8_t* buffer, int H, int W, int step, int channel) {
  // The channel is read where it lies in the pixels, not copied out first.
  std::vector<std::uint8_t> working;
  int w = 0;
  int h = 0;
  if (workingPlane(channelStart(buffer, H, W, step, channel), step, H, W, working, h, w) != 0) return 0;

  std::vector<std::uint8_t> mask(working.size());
  getBinaryImageByFilter(working.data(), mask.data(), w, h, 35, 35);
  // Reversed and thresholded back: the transform sees the ink mask as made.
  binary_reversal(mask.data(), w, h);
  multiGrayToBinary(mask.data(), mask.data(), w, h, 100, 255);

  int theta = 45;
  getHoughLineAngel(mask.data(), w, h, theta);
  return theta - 90;
}

}  // namespace kelvo::qk
