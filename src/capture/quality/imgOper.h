// The building blocks of the photo quality kit: an 8-bit plane out of an
// interleaved pixel buffer, shrinking a plane, binarizing it against a local
// mean, labelling connected components and collecting them, and the dominant
// line angle of a mask. Free functions over caller-owned buffers; no state,
// any thread.
//
// A plane is W × H 8-bit samples, row-major, sample (x, y) at x + y·W. A mask
// is a plane of 0 and 255, 255 marking ink. Status results: −1 for a null
// buffer or a size not above zero, 0 for success. No operation reads or writes
// outside the planes it is given.
#pragma once

#include <cstdint>
#include <vector>

#include "capture/quality/qkTypes.h"

namespace kelvo::qk {

// Channel `channel` (1-based) of a buffer of `step` bytes per pixel, W·H
// pixels without row gaps: byte (channel − 1) + i·step for each pixel i. With
// step 1 the plane is the buffer itself. −1, with `plane` untouched, for a
// null buffer, a size not above zero, channel < 1, step < 1, step > 4 or
// channel > step.
int getChannelData(const std::uint8_t* buffer, int H, int W, int step, int channel, std::vector<std::uint8_t>& plane);
// Where that channel's first byte lies in `buffer`; null for the arguments
// getChannelData refuses.
const std::uint8_t* channelStart(const std::uint8_t* buffer, int H, int W, int step, int channel);

// Shrinks srcW × srcH into dstW × dstH bilinearly with 11-bit fixed-point
// weights: positions are ratio·(j + 0.5) − 0.5 (ratio srcSide/dstSide in
// single precision, the position in double, then single), truncated for the
// sample index, the fraction × 2048 truncated for the weight. A sample right
// of the last column or below the last row weighs in as 0. Meant for
// shrinking; when enlarging, a position before the first sample is taken as 0.
// −1 (dst untouched) for a null pointer or a size not above zero.
int imgResize(const std::uint8_t* src, std::uint8_t* dst, int srcW, int srcH, int dstW, int dstH);
// The same over one channel of interleaved pixels, without taking it out
// first: sample (x, y) is src[(x + y·srcW)·step], `src` at the first
// pixel's channel (channelStart). −1 also for step < 1.
int imgResize(const std::uint8_t* src, int step, std::uint8_t* dst, int srcW, int srcH, int dstW, int dstH);

// `mean` (W × H) = the rounded mean (S + A/2) / A of the winW × winH window
// (clipped to the plane) that stands on each pixel: centred where it fits,
// held at the border otherwise, so a border band shares one window. −1 for a
// null pointer or a size not above zero.
int getBinaryFilter(const std::uint8_t* src, std::uint8_t* mean, int W, int H, int winH, int winW);
// `dst` = 255 where a pixel is at least 10 levels darker than its window mean
// (getBinaryFilter), else 0. −1 for a null pointer or a size not above zero.
int getBinaryImageByFilter(const std::uint8_t* src, std::uint8_t* dst, int W, int H, int winH, int winW);

// Labels the non-zero pixels of `mask` in 8-connected components: `labels`
// (W × H) gets 0 for background and 1..N, numbered in the order of the first
// provisional label of each merged set's root. Returns N; −1 (labels
// untouched) for a null pointer, a size not above zero, or a connectivity
// other than 8.
int bwlabel(const std::uint8_t* mask, int W, int H, int connectivity, std::int32_t* labels);

// Adds every labelled pixel of `labels` (W × H), shifted by the offsets, to
// `map`: count, box and, with keepPoints, the pixel list. Boxes are then
// clamped to 0..limitW − 1 and 0..limitH − 1. −1 for a null pointer or a size
// not above zero.
int get_component_info(const std::int32_t* labels, int W, int H, int offsetX, int offsetY, int limitW, int limitH,
                       ComponentMap& map, bool keepPoints);

// The normal direction θ (45..134 degrees) along which most Hough bins hold
// more than W·0.2 ink points (samples of 255); a tie keeps the smaller θ and
// no votes at all give 45. −1 (angle untouched) for a null mask or a size not
// above zero.
int getHoughLineAngel(const std::uint8_t* mask, int W, int H, int& angle);

// Each byte becomes 255 if it was 0, else 0. −1 for a null mask.
int binary_reversal(std::uint8_t* mask, int W, int H);

// dst = fg where src < threshold, else 255 − fg. Writes nothing when fg is
// neither 0 nor 255. Returns 0 in every case.
int multiGrayToBinary(const std::uint8_t* src, std::uint8_t* dst, int W, int H, int threshold, int fg);

}  // namespace kelvo::qk
