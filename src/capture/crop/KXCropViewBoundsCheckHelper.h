// Keeps a crop rectangle inside a photo that is shown turned by an angle
// about the centre of its bounds. Pure geometry on values; any thread. The
// crop rectangle view holds one.
#pragma once

#include "capture/crop/Rectangle.h"
#include "platform/uikit/Geometry.h"

namespace kelvo {

class KXCropViewBoundsCheckHelper {
 public:
  // `frame` and `imageBounds` in the same coordinates; the photo is shown
  // turned by `imageRotation` radians about the centre of `imageBounds`.
  // The frame comes back inside the photo: with `holdSize` the rectangle
  // slides at its size, without it the corners that stick out are pulled in
  // (the rectangle shrinks). Corners are checked in the order top-left,
  // top-right, bottom-left, bottom-right; with `holdSize` each shift moves
  // the whole figure before the next corner is checked. `isTouchBounds`
  // (optional) becomes whether any corner had to move; a frame already
  // inside comes back as it was, untouched.
  CGRect validFrameCheckByBoundsWithOriginalFrameToImage(CGRect frame, CGRect imageBounds, CGFloat imageRotation,
                                                        bool holdSize, bool* isTouchBounds) const;

  // The corners of `rect` turned by `angle` about its own centre.
  static Rectangle applyRotate(CGFloat angle, CGRect rect);
  static Rectangle RectangleFromCGRect(CGRect rect);
  // The largest axis-aligned rectangle the corners' coordinates bound as
  // described: x from the larger left x, y from the larger top y, width to
  // the smaller right x, height to the smaller bottom y.
  static CGRect CGRectFromRectangle(const Rectangle& rectangle);
  static Rectangle applyTransform(CGAffineTransform transform, const Rectangle& rectangle);
  static Rectangle applyOffset(CGPoint offset, const Rectangle& rectangle);
  // The smallest / largest x and y over the four corners.
  static CGPoint minPointOfRectangle(const Rectangle& rectangle);
  static CGPoint maxPointOfRectangle(const Rectangle& rectangle);
  // `point` clamped into [minPoint, maxPoint] on each axis.
  static CGPoint pointValidForPoint(CGPoint point, CGPoint minPoint, CGPoint maxPoint);
};

}  // namespace kelvo
