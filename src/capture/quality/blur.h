// The blur score of a photographed page, 0..100, higher meaning sharper: the
// edge energy of the ink around characters that stand in horizontal text
// lines, weighed with the character size. Also the text line analysis the
// score relies on. Part of the photo quality kit: free functions over
// caller-owned 8-bit planes, no state, any thread.
//
// Single precision where noted (the scale factor, the character size and
// every ratio or comparison with it); the grey means, the edge energy and the
// score record are double precision.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "capture/quality/qkTypes.h"

namespace kelvo::qk {

// Eight values per measurement; [2] is the score. [0] the character size in
// full-size pixels, [1] the edge energy, [3] the normalized edge energy.
using BlurRecord = std::array<double, 8>;

struct PlaneSize {
  int width = 0;
  int height = 0;
  bool operator==(const PlaneSize&) const = default;
};

// The blur measure's own scaling, by the longer side M of the photo: 1.5 below
// 600, M/600 from 600 to below 1500, M/800 from 1500 (single precision).
float blurScaleFactor(int M);
// The working size: each side divided by blurScaleFactor, truncated.
PlaneSize blurWorkingSize(int W, int H);

// The score of channel `channel` (1-based) of a buffer of `step` bytes per
// pixel: 0 when the channel cannot be taken (see getChannelData).
int imgBlur(const std::uint8_t* buffer, int H, int W, int step, int channel);
// The score of a W × H plane: the record's score plus 0.5, truncated.
int imgBlurWithArray(const std::uint8_t* plane, int W, int H);
// Fills `record` (which the caller zeroes). Returns 1 for a null plane and 0,
// with the record untouched, when a side is under 8 or the working size has a
// side of 0 (a very elongated photo); 0 after measuring.
int getImgBlurByComponent(const std::uint8_t* plane, int W, int H, BlurRecord& record);

// Adds the number of samples of each level into `histogram`. −1 for a null
// pointer or a size not above zero.
int getImgGrayHistogram(const std::uint8_t* plane, int W, int H, std::int32_t* histogram);

// Edge energy inside `rect`: over rows top + 2 .. bottom − 2 and columns
// left + 2 .. right − 3, for each pixel unmarked in `mask` (≥ 99) with a
// marked 8-neighbour (< 99), adds (gray(x, y) − gray(x + 2, y))² to `sum` and 1
// to `count`. Pixels whose neighbours or right partner fall outside the plane
// are skipped. −1 for a null pointer or a size not above zero.
int getBlur_ByPixInComponentRect(const std::uint8_t* gray, const std::uint8_t* mask, int W, int H, const _Rect& rect,
                                 std::int64_t& sum, std::int32_t& count);

// The components of more than 3 pixels, in label order.
std::vector<ComponentRow> getSatisfiedComArray(const ComponentMap& map);

// The integer means of the points' x and y; (0, 0) for no points.
_Point getComponent_avg_x_y(const std::vector<_Point>& points);

// Strings the components of `map` into horizontal lines (ordered by startY),
// taking each placed or dropped component out of the map and filling the
// centres of all; refines `s` from the main line. `mask` (W × H) is reset to
// 255 and holds 0 at the accepted centres on return. −1 for a null mask or a
// size not above zero.
int imgBlur_mergeComponentToLine(std::uint8_t* mask, int W, int H, ComponentMap& map,
                                 std::vector<_ComponentLine>& lines, float& s);

// Runs the merge, marks the pixels of line components in `mask` with 0 and
// sets `verdict`: 0 when a usable line structure was found, 1 when not.
// −1 (verdict untouched) for a null mask or a size not above zero.
int imgBlur_judge_ByLine(std::uint8_t* mask, int W, int H, ComponentMap& map, float& s, int& verdict);

}  // namespace kelvo::qk
