// A path of straight and curved segments in points, as drawing and keyframe
// animations take it: subpaths begun by moveToPoint, each segment ending at
// a point (its end point) with the control points of a quadratic or cubic
// Bezier curve, and closePath drawing a line back to the subpath's start.
// A plain value; main thread like the animations that use it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIBezierPath {
 public:
  enum class ElementType { MoveToPoint, AddLineToPoint, AddQuadCurveToPoint, AddCurveToPoint, CloseSubpath };
  struct Element {
    ElementType type;
    // The end point; a closing element's is the subpath's start.
    CGPoint point;
    CGPoint control1;
    CGPoint control2;
  };

  static std::shared_ptr<UIBezierPath> bezierPath() { return std::make_shared<UIBezierPath>(); }

  void moveToPoint(CGPoint point);
  // A segment added before any moveToPoint starts from (0, 0).
  void addLineToPoint(CGPoint point);
  void addQuadCurveToPoint(CGPoint endPoint, CGPoint controlPoint);
  void addCurveToPoint(CGPoint endPoint, CGPoint controlPoint1, CGPoint controlPoint2);
  // Nothing when the current subpath has no segment.
  void closePath();

  const std::vector<Element>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }
  CGPoint currentPoint() const { return current_; }

  // The point a fraction `t` (0...1) along element `index`, which runs from
  // the end point of the element before it (a move jumps: its point for
  // every t). Requires: index < elements().size().
  CGPoint pointOnElement(std::size_t index, double t) const;

 private:
  void beginIfNeeded();

  std::vector<Element> elements_;
  CGPoint current_{0, 0};
  CGPoint subpathStart_{0, 0};
  bool subpathHasSegment_ = false;
};

}  // namespace kelvo
