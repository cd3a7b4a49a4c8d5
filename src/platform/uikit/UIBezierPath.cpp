#include "platform/uikit/UIBezierPath.h"

namespace kelvo {
namespace {

CGPoint mix(CGPoint a, CGPoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

void UIBezierPath::beginIfNeeded() {
  if (elements_.empty()) moveToPoint(current_);
}

void UIBezierPath::moveToPoint(CGPoint point) {
  elements_.push_back({ElementType::MoveToPoint, point, {}, {}});
  current_ = subpathStart_ = point;
  subpathHasSegment_ = false;
}

void UIBezierPath::addLineToPoint(CGPoint point) {
  beginIfNeeded();
  elements_.push_back({ElementType::AddLineToPoint, point, {}, {}});
  current_ = point;
  subpathHasSegment_ = true;
}

void UIBezierPath::addQuadCurveToPoint(CGPoint endPoint, CGPoint controlPoint) {
  beginIfNeeded();
  elements_.push_back({ElementType::AddQuadCurveToPoint, endPoint, controlPoint, {}});
  current_ = endPoint;
  subpathHasSegment_ = true;
}

void UIBezierPath::addCurveToPoint(CGPoint endPoint, CGPoint controlPoint1, CGPoint controlPoint2) {
  beginIfNeeded();
  elements_.push_back({ElementType::AddCurveToPoint, endPoint, controlPoint1, controlPoint2});
  current_ = endPoint;
  subpathHasSegment_ = true;
}

void UIBezierPath::closePath() {
  if (!subpathHasSegment_) return;
  elements_.push_back({ElementType::CloseSubpath, subpathStart_, {}, {}});
  current_ = subpathStart_;
  subpathHasSegment_ = false;
}

CGPoint UIBezierPath::pointOnElement(std::size_t index, double t) const {
  const Element& element = elements_.at(index);
  const CGPoint start = index == 0 ? CGPoint{0, 0} : elements_[index - 1].point;
  switch (element.type) {
    case ElementType::MoveToPoint:
      return element.point;
    case ElementType::AddLineToPoint:
    case ElementType::CloseSubpath:
      return mix(start, element.point, t);
    case ElementType::AddQuadCurveToPoint:
      // De Casteljau: the curve's point is the mix of the mixes.
      return mix(mix(start, element.control1, t), mix(element.control1, element.point, t), t);
    case ElementType::AddCurveToPoint: {
      const CGPoint a = mix(start, element.control1, t);
      const CGPoint b = mix(element.control1, element.control2, t);
      const CGPoint c = mix(element.control2, element.point, t);
      return mix(mix(a, b, t), mix(b, c, t), t);
    }
  }
  return element.point;
}

}  // namespace kelvo
