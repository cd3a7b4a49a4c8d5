// One run of a laid-out line: consecutive characters with the same
// attributes, with their place and typographic bounds. Made by CTLine; a
// plain value.
#pragma once

#include "platform/uikit/Geometry.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSRange.h"

namespace kelvo {

struct CTTypographicBounds {
  CGFloat width = 0;
  // Both positive, in points; leading is always 0 in this model.
  CGFloat ascent = 0;
  CGFloat descent = 0;
  CGFloat leading = 0;
};

class CTRun {
 public:
  CTRun(NSRange range, NSTextAttributes attributes, CGFloat offset, CTTypographicBounds bounds)
      : range_(range), attributes_(std::move(attributes)), offset_(offset), bounds_(bounds) {}

  // In the whole attributed string, UTF-16 units.
  NSRange stringRange() const { return range_; }
  const NSTextAttributes& attributes() const { return attributes_; }
  // The run's width (hanging spaces included) and its largest ascent and
  // descent (a run delegate's answers for a delegate's run).
  const CTTypographicBounds& typographicBounds() const { return bounds_; }
  // Where the run starts across its line, from the line's origin.
  CGFloat offset() const { return offset_; }

 private:
  NSRange range_;
  NSTextAttributes attributes_;
  CGFloat offset_;
  CTTypographicBounds bounds_;
};

}  // namespace kelvo
