// The skew of a photographed page in whole degrees: the dominant direction of
// the ink (a Hough transform over the binarized, reduced green channel) less
// 90. Positive values are lines that fall towards the right of the bitmap,
// negative ones lines that rise; 0 is level. Part of the photo quality kit:
// free functions over caller-owned buffers, no state, any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "capture/quality/blur.h"

namespace kelvo::qk {

// The skew measure's own scaling, by the longer side M: none up to 600, M/600
// above 600 up to 1500, M/800 above 1500 (single precision). 1 means the
// plane is used as it is.
float slopeScaleFactor(int M);
// The working size: the plane's own up to 600, else each side divided by
// slopeScaleFactor, truncated.
PlaneSize slopeWorkingSize(int W, int H);

// The skew, −45..44, of channel `channel` (1-based) of a buffer of `step`
// bytes per pixel. 0 when the channel cannot be taken (see getChannelData) or
// when the working plane has a side of 0 (a very elongated photo): callers
// cannot tell these from level text.
int disAdjustAngel(const std::uint8_t* buffer, int H, int W, int step, int channel);

// The working plane of a W × H plane and its size: a copy up to 600 pixels on
// the longer side, else the plane shrunk to slopeWorkingSize. −1 (nothing
// written) for a null plane, a size not above zero, or a working side of 0.
int resizeGreenData(const std::uint8_t* plane, int H, int W, std::vector<std::uint8_t>& out, int& outH, int& outW);

}  // namespace kelvo::qk
