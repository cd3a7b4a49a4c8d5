/*
 * Estimates the character size of a page from the boxes of its connected components.
 * imgComponent_Projection filters the map twice: first it finds the mean pixel count of
 * character-like components, then it collects the box extents (width less one) of roughly square
 * components above half that mean. The plain mean of those extents seeds getWord_avg_height. That
 * function sorts the extents, splits them into bands around the seed and into thirds by position,
 * and keeps the mean of the band whose spread looks like text.
 */
#include "capture/quality/removeNoise.h"

#include <algorithm>
#include <cstddef>

namespace kelvo::qk {
namespace {

// A running sum and count. The mean of an empty group is 0, and the choices below test for that
// (middle.mean() == 0).
struct Group {
  std::int64_t sum = 0;
  int size = 0;

  void add(std::int32_t value) {
    sum += value;
    ++size;
  }
  float mean() const { return size == 0 ? 0.0f : static_cast<float>(sum) / static_cast<float>(size); }
};

}  // namespace

void getWord_avg_height(std::vector<std::int32_t>& values, int n, float& s) {
  n = std::clamp(n, 0, static_cast<int>(values.size()));
  std::sort(values.begin(), values.begin() + n);
  // g is the incoming estimate. The bands are below 0.5·g, from 0.5·g up to 1.5·g, and from 1.5·g
  // up; `above` collects every value of at least g.
  const float g = s;
  Group small, middle, large, above, first, second, last;
  for (int i = 0; i < n; ++i) {
    const std::int32_t v = values[static_cast<std::size_t>(i)];
    const auto value = static_cast<float>(v);
    if (value < 0.5f * g) {
      small.add(v);
    } else if (value < 1.5f * g) {
      middle.add(v);
    } else {
      large.add(v);
    }
    if (value >= g) above.add(v);
    // Thirds by position in the sorted list. With n = 7, n/3 = 2 and 2n/3 = 4, so indices 0–1 are
    // first, 2–3 second and 4–6 last.
    if (i < n / 3) {
      first.add(v);
    } else if (i < 2 * n / 3) {
      second.add(v);
    } else {
      last.add(v);
    }
  }

  const float d = second.mean() - first.mean();
  // With no values every group is empty, so the third branch is taken and s becomes second.mean(),
  // which is 0.
  if (last.mean() - first.mean() <= 2 * d && large.mean() > 4) {
    s = above.mean();
  } else if (large.mean() - middle.mean() > 15) {
    s = middle.mean() - small.mean() <= d || middle.mean() == 0 ? second.mean() : middle.mean();
  } else if (large.size < 5) {
    s = d < middle.mean() - small.mean() && middle.mean() != 0 ? middle.mean() : second.mean();
  } else {
    s = above.mean();
  }
}

void imgComponent_Projection(const ComponentMap& map, int W, int H, float& s) {
  std::int64_t sum = 0;
  std::int64_t tally = 0;
  for (const auto& [label, c] : map) {
    const std::int64_t dx = c.maxX - c.minX;
    const std::int64_t dy = c.maxY - c.minY;
    const std::int64_t w = dx + 1;
    const std::int64_t h = dy + 1;
    const std::int64_t n = c.count;
    // Box area above 9, aspect under 10:1 either way, more than 7 pixels, narrower than half the
    // plane unless the plane is at most 200 wide, and more than 5% filled.
    const bool qualifies = w * h > 9 && dx < 10 * h && dy < 10 * w && n > 7 && (dx < W / 2 || W <= 200) &&
                           static_cast<float>(n) / static_cast<float>(w * h) > 0.05f;
    if (qualifies && n > 9 && n < static_cast<std::int64_t>(W) + H && dx > 1 && dy > 1) {
      sum += n;
      ++tally;
    }
  }

  std::vector<std::int32_t> widths;
  if (tally > 0) {
    // n is whole, so comparing it with the truncated quotient decides as the
    // exact one would.
    const std::int64_t meanCount = sum / (2 * tally);
    for (const auto& [label, c] : map) {
      const std::int32_t dx = c.maxX - c.minX;
      const std::int32_t dy = c.maxY - c.minY;
      if (dx <= 2 || dy <= 2 || c.count <= meanCount) continue;
      const float r = static_cast<float>(dy) / static_cast<float>(dx);
      // The fill divides by the extents, not the sizes: a 5 × 5 box (dx = dy = 4) is divided by
      // 16.
      const float fill = static_cast<float>(c.count) / static_cast<float>(static_cast<std::int64_t>(dx) * dy);
      if (0.5f < r && r < 2.0f && fill >= 0.1f) widths.push_back(dx);
    }
  }

  std::int64_t total = 0;
  for (std::int32_t width : widths) total += width;
  // The seed is 0 with no widths, and the refinement then also leaves 0.
  s = widths.empty() ? 0.0f : static_cast<float>(total) / static_cast<float>(widths.size());
  getWord_avg_height(widths, static_cast<int>(widths.size()), s);
}

}  // namespace kelvo::qk
