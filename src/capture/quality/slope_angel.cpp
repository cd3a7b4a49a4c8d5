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

int resizeGreenData(const std::uint8_t* plane, int H, int W, std::vector<std::uint8_t>& out, int& outH, int& outW) {
  if (plane == nullptr || W <= 0 || H <= 0) return -1;
  const PlaneSize size = slopeWorkingSize(W, H);
  if (size.width < 1 || size.height < 1) return -1;
  const std::size_t count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  if (size.width == W && size.height == H) {
    out.assign(plane, plane + count);
  } else {
    out.resize(count);
    imgResize(plane, out.data(), W, H, size.width, size.height);
  }
  outW = size.width;
  outH = size.height;
  return 0;
}

int disAdjustAngel(const std::uint8_t* buffer, int H, int W, int step, int channel) {
  const std::uint8_t* first = channelStart(buffer, H, W, step, channel);
  if (first == nullptr) return 0;
  std::vector<std::uint8_t> working;
  int w = 0;
  int h = 0;
  const PlaneSize size = slopeWorkingSize(W, H);
  if (size.width == W && size.height == H) {
    std::vector<std::uint8_t> green;
    getChannelData(buffer, H, W, step, channel, green);
    if (resizeGreenData(green.data(), H, W, working, h, w) != 0) return 0;
  } else {
    // A photo the measure shrinks is read where its channel lies, not
    // copied whole first.
    if (size.width < 1 || size.height < 1) return 0;
    w = size.width;
    h = size.height;
    working.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    imgResize(first, step, working.data(), W, H, w, h);
  }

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
