/*
 * Provides 8-bit plane operations over caller-owned buffers. The blur measure chains them:
 * imgResize shrinks a plane with 11-bit fixed-point bilinear taps, and getBinaryImageByFilter
 * marks pixels darker than their box mean. bwlabel then numbers the 8-connected marked regions by
 * a union-find over provisional labels, and get_component_info gathers each label's pixel count,
 * bounding box and points. Channel access, a Hough angle vote, inversion and fixed thresholding
 * complete the set. None of them keeps state between calls.
 */
#include "capture/quality/imgOper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace kelvo::qk {
namespace {

// Widened before multiplying, so that large sides cannot overflow int.
std::size_t area(int W, int H) { return static_cast<std::size_t>(W) * static_cast<std::size_t>(H); }

// Column positions of the fixed-point resize: the index of the left (or
// upper) sample and the weight of the right (or lower) one, 0..2047.
struct Tap {
  int index;
  std::uint32_t weight;
};

std::vector<Tap> resizeTaps(int srcSide, int dstSide) {
  const float ratio = static_cast<float>(srcSide) / static_cast<float>(dstSide);
  std::vector<Tap> taps(static_cast<std::size_t>(dstSide));
  for (int j = 0; j < dstSide; ++j) {
    // Pixel centres are aligned. Shrinking 1200 to 600 gives ratio 2, so j = 0 lands at 0.5 (index
    // 0, weight 1024) and j = 1 at 2.5 (index 2, weight 1024). Enlarging 2 to 4 gives j = 0 at
    // −0.25, which is clamped to 0.
    float position = static_cast<float>(static_cast<double>(ratio) * (j + 0.5) - 0.5);
    // Only an enlargement puts the first position before the first sample.
    if (position < 0) position = 0;
    const int index = static_cast<int>(position);
    // The fraction is scaled by 2048 and truncated, so the weight stays within 0..2047.
    taps[static_cast<std::size_t>(j)] = {index, static_cast<std::uint32_t>((position - index) * 2048)};
  }
  return taps;
}

}  // namespace

const std::uint8_t* channelStart(const std::uint8_t* buffer, int H, int W, int step, int channel) {
  if (buffer == nullptr || H <= 0 || W <= 0) return nullptr;
  // The channel is 1-based and may not exceed the step, which is 1 to 4. Step 3 with channel 2
  // returns buffer + 1, and the caller strides by the step from there.
  if (channel < 1 || step < 1 || step > 4 || channel > step) return nullptr;
  return buffer + (channel - 1);
}

int getChannelData(const std::uint8_t* buffer, int H, int W, int step, int channel, std::vector<std::uint8_t>& plane) {
  const std::uint8_t* source = channelStart(buffer, H, W, step, channel);
  if (source == nullptr) return -1;
  const std::size_t count = area(W, H);
  if (step == 1) {
    // With step 1 the buffer is the plane, so it is copied whole.
    plane.assign(buffer, buffer + count);
    return 0;
  }
  plane.resize(count);
  // Byte i of the plane is pixel i's channel byte, step bytes apart in the buffer.
  for (std::size_t i = 0; i < count; ++i) plane[i] = source[i * static_cast<std::size_t>(step)];
  return 0;
}

int imgResize(const std::uint8_t* src, std::uint8_t* dst, int srcW, int srcH, int dstW, int dstH) {
  // Step 1 reads a packed plane.
  return imgResize(src, 1, dst, srcW, srcH, dstW, dstH);
}

int imgResize(const std::uint8_t* src, int step, std::uint8_t* dst, int srcW, int srcH, int dstW, int dstH) {
  if (src == nullptr || dst == nullptr || step < 1 || srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return -1;
  const std::vector<Tap> columns = resizeTaps(srcW, dstW);
  const std::vector<Tap> rows = resizeTaps(srcH, dstH);
  const auto stride = static_cast<std::size_t>(step);
  // Samples past the last column or row are zero, not the edge repeated.
  auto sample = [&](int x, int y) -> std::uint32_t {
    if (x >= srcW || y >= srcH) return 0;
    return src[(static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(srcW)) * stride];
  };
  for (int i = 0; i < dstH; ++i) {
    const Tap row = rows[static_cast<std::size_t>(i)];
    std::uint8_t* out = dst + static_cast<std::size_t>(i) * static_cast<std::size_t>(dstW);
    for (int j = 0; j < dstW; ++j) {
      const Tap column = columns[static_cast<std::size_t>(j)];
      const std::uint32_t left = 2048 - column.weight;
      // Each row pair is mixed with 11-bit weights, so one sample's share is at most 255 × 2048.
      const std::uint32_t top = sample(column.index, row.index) * left + sample(column.index + 1, row.index) * column.weight;
      const std::uint32_t bottom =
          sample(column.index, row.index + 1) * left + sample(column.index + 1, row.index + 1) * column.weight;
      // The two weights multiply to 2²², hence the shift, and the result is truncated. Samples
      // 100, 200, 100, 200 at weights 1024 give top = bottom = 307200 and output 307200 × 2048 >>
      // 22 = 150.
      out[j] = static_cast<std::uint8_t>((top * (2048 - row.weight) + bottom * row.weight) >> 22);
    }
  }
  return 0;
}

int getBinaryFilter(const std::uint8_t* src, std::uint8_t* mean, int W, int H, int winH, int winW) {
  if (src == nullptr || mean == nullptr || W <= 0 || H <= 0 || winH <= 0 || winW <= 0) return -1;
  // A window larger than the plane is cut to the plane.
  winH = std::min(winH, H);
  winW = std::min(winW, W);
  const std::uint64_t A = area(winW, winH);
  const int hw = winW / 2;
  const int hh = winH / 2;
  const auto width = static_cast<std::size_t>(W);
  auto rowOf = [&](int y) { return src + static_cast<std::size_t>(y) * width; };

  // Sums of each column over the rows the window covers now.
  std::vector<std::uint64_t> columnSums(width, 0);
  for (int y = 0; y < winH; ++y) {
    const std::uint8_t* row = rowOf(y);
    for (std::size_t x = 0; x < width; ++x) columnSums[x] += row[x];
  }
  int windowTop = 0;
  for (int y = 0; y < H; ++y) {
    // Near an edge the window is shifted inward rather than shrunk, so every output divides by the
    // same A. With winH 35 and H 100, y = 5 starts at 0 and y = 90 starts at 65.
    const int startY = std::max(0, std::min(y - hh, H - winH));
    // The window only moves down, one row in and one row out per step, so each row of column sums
    // costs one pass.
    for (; windowTop < startY; ++windowTop) {
      const std::uint8_t* leaving = rowOf(windowTop);
      const std::uint8_t* entering = rowOf(windowTop + winH);
      // The leaving row was added earlier, so the unsigned subtraction cannot wrap.
      for (std::size_t x = 0; x < width; ++x) columnSums[x] = columnSums[x] + entering[x] - leaving[x];
    }
    std::uint64_t sum = 0;
    // Each output row restarts its horizontal sum from the first winW column sums.
    for (int x = 0; x < winW; ++x) sum += columnSums[static_cast<std::size_t>(x)];
    int windowLeft = 0;
    std::uint8_t* out = mean + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < W; ++x) {
      const int startX = std::max(0, std::min(x - hw, W - winW));
      for (; windowLeft < startX; ++windowLeft) {
        sum += columnSums[static_cast<std::size_t>(windowLeft + winW)];
        sum -= columnSums[static_cast<std::size_t>(windowLeft)];
      }
      // Adding A / 2 rounds the mean to the nearest level.
      out[x] = static_cast<std::uint8_t>((sum + A / 2) / A);
    }
  }
  return 0;
}

int getBinaryImageByFilter(const std::uint8_t* src, std::uint8_t* dst, int W, int H, int winH, int winW) {
  if (src == nullptr || dst == nullptr || W <= 0 || H <= 0 || winH <= 0 || winW <= 0) return -1;
  std::vector<std::uint8_t> means(area(W, H));
  getBinaryFilter(src, means.data(), W, H, winH, winW);
  // Ink is 255: the box mean is at least 10 levels above the pixel.
  for (std::size_t i = 0; i < means.size(); ++i) dst[i] = static_cast<int>(means[i]) - src[i] >= 10 ? 255 : 0;
  return 0;
}

int bwlabel(const std::uint8_t* mask, int W, int H, int connectivity, std::int32_t* labels) {
  // Only 8-connectivity is supported; any other value returns −1.
  if (mask == nullptr || labels == nullptr || W <= 0 || H <= 0 || connectivity != 8) return -1;
  const std::size_t count = area(W, H);
  const auto width = static_cast<std::size_t>(W);
  // Entry 0 stands for the background, so provisional labels start at 1.
  std::vector<std::int32_t> parent{0};
  auto root = [&parent](std::int32_t label) {
    while (parent[static_cast<std::size_t>(label)] != label) {
      // Halving the path changes no root, only the walk to it.
      auto& up = parent[static_cast<std::size_t>(label)];
      up = parent[static_cast<std::size_t>(up)];
      label = up;
    }
    return label;
  };

  std::fill(labels, labels + count, 0);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width;
      if (mask[i] == 0) continue;
      // Neighbours are read as their roots, so merging below joins whole sets.
      const std::int32_t left = x > 0 ? root(labels[i - 1]) : 0;
      const std::int32_t upperLeft = x > 0 && y > 0 ? root(labels[i - width - 1]) : 0;
      const std::int32_t upper = y > 0 ? root(labels[i - width]) : 0;
      const std::int32_t upperRight = x + 1 < W && y > 0 ? root(labels[i - width + 1]) : 0;
      // The left neighbour is preferred, then the upper, the upper-left and the upper-right.
      std::int32_t chosen = left != 0 ? left : upper != 0 ? upper : upperLeft != 0 ? upperLeft : upperRight;
      if (chosen == 0) {
        // A new provisional label is its own root.
        chosen = static_cast<std::int32_t>(parent.size());
        parent.push_back(chosen);
      } else {
        for (std::int32_t other : {left, upperLeft, upper, upperRight}) {
          // Every other neighbouring root is pointed at the chosen root, joining the regions that
          // meet at this pixel.
          if (other != 0 && other != chosen) parent[static_cast<std::size_t>(other)] = chosen;
        }
      }
      labels[i] = chosen;
    }
  }

  // Roots that own pixels, numbered in increasing provisional order.
  std::vector<std::int32_t> pixels(parent.size(), 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (labels[i] == 0) continue;
    // Second pass: provisional labels are resolved to their roots, and the pixels of each root are
    // counted.
    labels[i] = root(labels[i]);
    ++pixels[static_cast<std::size_t>(labels[i])];
  }
  std::vector<std::int32_t> finalLabel(parent.size(), 0);
  std::int32_t components = 0;
  for (std::size_t l = 1; l < parent.size(); ++l) {
    // Roots that own pixels are renumbered 1..n in provisional order: roots 2 and 5 become 1 and
    // 2. The return value is n.
    if (pixels[l] > 0) finalLabel[l] = ++components;
  }
  // Background stays 0 through finalLabel[0].
  for (std::size_t i = 0; i < count; ++i) labels[i] = finalLabel[static_cast<std::size_t>(labels[i])];
  return components;
}

int get_component_info(const std::int32_t* labels, int W, int H, int offsetX, int offsetY, int limitW, int limitH,
                       ComponentMap& map, bool keepPoints) {
  if (labels == nullptr || W <= 0 || H <= 0 || limitW <= 0 || limitH <= 0) return -1;
  const auto width = static_cast<std::size_t>(W);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const std::int32_t label = labels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width];
      if (label == 0) continue;
      const _Point point{offsetX + x, offsetY + y};
      // Entries already in the map are extended rather than replaced, so the map gathers across
      // calls.
      auto [it, inserted] = map.try_emplace(label);
      _ComponentInfo& info = it->second;
      if (inserted) {
        info.count = 1;
        info.minX = info.maxX = point.x;
        info.minY = info.maxY = point.y;
      } else {
        ++info.count;
        info.minX = std::min(info.minX, point.x);
        info.maxX = std::max(info.maxX, point.x);
        info.minY = std::min(info.minY, point.y);
        info.maxY = std::max(info.maxY, point.y);
      }
      // Points keep the offset, are stored in row-major order, and are not clamped.
      if (keepPoints) info.points.push_back(point);
    }
  }
  // Clamping runs after the scan and covers every entry in the map, including entries from earlier
  // calls.
  for (auto& [label, info] : map) {
    info.minX = std::clamp(info.minX, 0, limitW - 1);
    info.maxX = std::clamp(info.maxX, 0, limitW - 1);
    info.minY = std::clamp(info.minY, 0, limitH - 1);
    info.maxY = std::clamp(info.maxY, 0, limitH - 1);
  }
  return 0;
}

int getHoughLineAngel(const std::uint8_t* mask, int W, int H, int& angle) {
  if (mask == nullptr || W <= 0 || H <= 0) return -1;
  const auto D = static_cast<std::int64_t>(std::sqrt(static_cast<double>(W) * W + static_cast<double>(H) * H));
  std::vector<_Point> points;
  for (int y = 0; y < H; ++y) {
    const std::uint8_t* row = mask + static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
    for (int x = 0; x < W; ++x) {
      // Only pixels of exactly 255 vote.
      if (row[x] == 255) points.push_back({x, y});
    }
  }
  // A bin needs more than 20% of the width in points, truncated: W = 500 needs more than 100.
  const int threshold = static_cast<int>(W * 0.2);
  std::vector<int> bins(static_cast<std::size_t>(D));
  int best = 45;
  int bestVotes = 0;
  // Angles run from 45 to 134 degrees. Cosine and sine are fixed-point with 11 fractional bits,
  // matching the shift below.
  for (int theta = 45; theta <= 134; ++theta) {
    const double radians = theta * std::numbers::pi / 180;
    const auto c = static_cast<std::int64_t>(std::cos(radians) * 2048);
    const auto s = static_cast<std::int64_t>(std::sin(radians) * 2048);
    std::fill(bins.begin(), bins.end(), 0);
    for (const _Point& p : points) {
      const std::int64_t r = (p.x * c + p.y * s) >> 11;
      // Distances of 0 or below and of D or beyond are not counted.
      if (r >= 1 && r < D) ++bins[static_cast<std::size_t>(r)];
    }
    const auto votes = static_cast<int>(std::count_if(bins.begin(), bins.end(), [&](int n) { return n > threshold; }));
    // The angle with the most bins over the threshold wins, and ties keep the smaller angle. With
    // no votes the result is 45.
    if (votes > bestVotes) {
      best = theta;
      bestVotes = votes;
    }
  }
  angle = best;
  return 0;
}

int binary_reversal(std::uint8_t* mask, int W, int H) {
  if (mask == nullptr || W <= 0 || H <= 0) return -1;
  const std::size_t count = area(W, H);
  // Any non-zero value becomes 0; only 0 becomes 255.
  for (std::size_t i = 0; i < count; ++i) mask[i] = mask[i] == 0 ? 255 : 0;
  return 0;
}

int multiGrayToBinary(const std::uint8_t* src, std::uint8_t* dst, int W, int H, int threshold, int fg) {
  // Bad arguments also return 0, with dst untouched.
  if (src == nullptr || dst == nullptr || W <= 0 || H <= 0 || (fg != 0 && fg != 255)) return 0;
  const std::size_t count = area(W, H);
  const auto foreground = static_cast<std::uint8_t>(fg);
  const auto background = static_cast<std::uint8_t>(255 - fg);
  // Pixels below the threshold take fg, and all others take 255 − fg.
  for (std::size_t i = 0; i < count; ++i) dst[i] = src[i] < threshold ? foreground : background;
  return 0;
}

}  // namespace kelvo::qk
