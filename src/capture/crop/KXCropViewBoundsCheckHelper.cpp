/*
 * Does geometry on Rectangle, a set of four corner points, so a turned rectangle can be moved and
 * clamped corner by corner. The main check turns both the photo and the crop rectangle back by the
 * photo's angle about the crop centre, where the photo becomes an axis-aligned box. It clamps the
 * crop corners into that box, turns the result forward again about the same centre, and reads the
 * inner axis-aligned rectangle off the corners.
 */
#include "capture/crop/KXCropViewBoundsCheckHelper.h"

#include <algorithm>
#include <array>

namespace kelvo {

namespace {

// Turning by `angle` about `centre`.
CGAffineTransform rotationAbout(CGPoint centre, CGFloat angle) {
  // Applied right to left: shift the centre to the origin, turn, then shift back, so the centre
  // itself stays put.
  CGAffineTransform t = CGAffineTransformMakeTranslation(centre.x, centre.y);
  t = CGAffineTransformRotate(t, angle);
  return CGAffineTransformTranslate(t, -centre.x, -centre.y);
}

CGPoint centreOf(CGRect rect) { return {CGRectGetMidX(rect), CGRectGetMidY(rect)}; }

std::array<CGPoint*, 4> cornersOf(Rectangle& r) { return {&r.topLeft, &r.topRight, &r.bottomLeft, &r.bottomRight}; }

}  // namespace

Rectangle KXCropViewBoundsCheckHelper::RectangleFromCGRect(CGRect rect) {
  const CGFloat x = rect.origin.x;
  const CGFloat y = rect.origin.y;
  const CGFloat w = rect.size.width;
  const CGFloat h = rect.size.height;
  return {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
}

CGRect KXCropViewBoundsCheckHelper::CGRectFromRectangle(const Rectangle& r) {
  // Example: corners top-left (10, 5), top-right (100, 8), bottom-left (12, 50) and bottom-right
  // (98, 52) give (12, 8, 86, 42).
  const CGFloat x = std::max(r.topLeft.x, r.bottomLeft.x);
  const CGFloat y = std::max(r.topLeft.y, r.topRight.y);
  const CGFloat w = std::min(r.bottomRight.x, r.topRight.x) - x;
  const CGFloat h = std::min(r.bottomRight.y, r.bottomLeft.y) - y;
  return CGRectMake(x, y, w, h);
}

Rectangle KXCropViewBoundsCheckHelper::applyTransform(CGAffineTransform transform, const Rectangle& rectangle) {
  Rectangle out = rectangle;
  for (CGPoint* p : cornersOf(out)) *p = CGPointApplyAffineTransform(*p, transform);
  return out;
}

Rectangle KXCropViewBoundsCheckHelper::applyRotate(CGFloat angle, CGRect rect) {
  return applyTransform(rotationAbout(centreOf(rect), angle), RectangleFromCGRect(rect));
}

Rectangle KXCropViewBoundsCheckHelper::applyOffset(CGPoint offset, const Rectangle& rectangle) {
  Rectangle out = rectangle;
  for (CGPoint* p : cornersOf(out)) {
    p->x += offset.x;
    p->y += offset.y;
  }
  return out;
}

CGPoint KXCropViewBoundsCheckHelper::minPointOfRectangle(const Rectangle& r) {
  return {std::min({r.topLeft.x, r.topRight.x, r.bottomLeft.x, r.bottomRight.x}),
          std::min({r.topLeft.y, r.topRight.y, r.bottomLeft.y, r.bottomRight.y})};
}

CGPoint KXCropViewBoundsCheckHelper::maxPointOfRectangle(const Rectangle& r) {
  return {std::max({r.topLeft.x, r.topRight.x, r.bottomLeft.x, r.bottomRight.x}),
          std::max({r.topLeft.y, r.topRight.y, r.bottomLeft.y, r.bottomRight.y})};
}

CGPoint KXCropViewBoundsCheckHelper::pointValidForPoint(CGPoint point, CGPoint minPoint, CGPoint maxPoint) {
  // When a box is inverted, the upper bound is raised to the lower one, because std::clamp needs
  // low ≤ high; the point then lands on minPoint.
  return {std::clamp(point.x, minPoint.x, std::max(minPoint.x, maxPoint.x)),
          std::clamp(point.y, minPoint.y, std::max(minPoint.y, maxPoint.y))};
}

CGRect KXCropViewBoundsCheckHelper::validFrameCheckByBoundsWithOriginalFrameToImage(CGRect frame, CGRect imageBounds,
                                                                                   CGFloat imageRotation,
                                                                                   bool holdSize,
                                                                                   bool* isTouchBounds) const {
  bool touched = false;
  const CGPoint frameCentre = centreOf(frame);
  // In the frame's turned-back axes the shown photo stands upright, so its
  // bounds become an axis-aligned box the crop corners can be clamped into.
  const Rectangle image =
      applyTransform(rotationAbout(frameCentre, -imageRotation), applyRotate(imageRotation, imageBounds));
  const CGPoint minP = minPointOfRectangle(image);
  const CGPoint maxP = maxPointOfRectangle(image);

  // Example, no rotation, photo (0, 0, 100, 100), frame (80, 10, 40, 40): the top-right corner at
  // x 120 is clamped to 100. With holdSize all corners shift by -20, giving (60, 10, 40, 40);
  // without it that corner and the bottom-right are pulled in, giving (80, 10, 20, 40).
  Rectangle crop = applyRotate(-imageRotation, frame);
  for (std::size_t i = 0; i < 4; ++i) {
    CGPoint* corner = cornersOf(crop)[i];
    const CGPoint clamped = pointValidForPoint(*corner, minP, maxP);
    if (clamped == *corner) continue;
    touched = true;
    if (holdSize) {
      crop = applyOffset({clamped.x - corner->x, clamped.y - corner->y}, crop);
    } else {
      *corner = clamped;
    }
  }

  if (isTouchBounds) *isTouchBounds = touched;
  // Returning the input exactly lets callers detect "no change" by equality.
  if (!touched) return frame;
  return CGRectFromRectangle(applyTransform(rotationAbout(frameCentre, imageRotation), crop));
}

}  // namespace kelvo
