// The character size of a page: a first estimate from the connected
// components of its ink mask, and the refinement that picks the plausible
// group of sizes out of a sorted list. Part of the photo quality kit; free
// functions, no state, any thread.
//
// The size is a single-precision value in pixels of the plane measured;
// ratios and comparisons with it are single precision too.
#pragma once

#include <cstdint>
#include <vector>

#include "capture/quality/qkTypes.h"

namespace kelvo::qk {

// Sets `s` to the first estimate of the character size of the components in
// `map` (ink of a W × H plane): the mean box width less one of the roughly
// square components that are larger than half the mean size of the
// character-like ones, refined by getWord_avg_height. 0 when no component
// passes. The map is read only.
void imgComponent_Projection(const ComponentMap& map, int W, int H, float& s);

// Sorts the first `n` of `values` ascending (fewer when the list is shorter)
// and replaces `s` by the mean of the group of values that looks like
// character sizes around the incoming `s`. With no values `s` becomes 0.
void getWord_avg_height(std::vector<std::int32_t>& values, int n, float& s);

}  // namespace kelvo::qk
