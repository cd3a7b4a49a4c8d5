// The lines of an attributed text that fit in a rectangle, as the text
// layout engine sets them: each with its origin (the start of its baseline)
// in flipped coordinates, measured from the rectangle's bottom-left corner
// upwards, so the first line's origin is its ascent below the top. Made by
// CTFramesetter; held by shared_ptr.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class CTLine;

class CTFrame {
 public:
  CTFrame(CGRect rect, std::vector<std::shared_ptr<CTLine>> lines, std::vector<CGPoint> origins)
      : rect_(rect), lines_(std::move(lines)), origins_(std::move(origins)) {}

  CGRect rect() const { return rect_; }
  // Top to bottom: the lines wholly inside the rectangle's height (line
  // spacing between them), none after the first that does not fit.
  const std::vector<std::shared_ptr<CTLine>>& lines() const { return lines_; }
  // One per line: x 0, y = the rectangle's height − (the line's top + its
  // ascent), the line's top being the heights and spacings of the lines above.
  const std::vector<CGPoint>& lineOrigins() const { return origins_; }

 private:
  CGRect rect_;
  std::vector<std::shared_ptr<CTLine>> lines_;
  std::vector<CGPoint> origins_;
};

}  // namespace kelvo
