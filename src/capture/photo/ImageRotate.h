// An image turned by any angle about its centre, on an opaque canvas of its
// own size and scale: corners that leave the frame are cut off and the
// uncovered parts are black (the crop view's output). Any thread; draws with
// bitmaps of its own.
#pragma once

#include <memory>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIImage;

// `angle` in radians, positive turning clockwise as shown. The result is of
// the source's size in points and scale, orientation up. Null for a null
// image or one whose canvas cannot be made.
std::shared_ptr<UIImage> imageWithRotate(const std::shared_ptr<UIImage>& image, double angle);

// The part `pixelRect` of what imageWithRotate(image, angle) shows, in the
// turned canvas's pixels, grown to whole pixels and clipped to the canvas
// as CGImageCreateWithImageInRect cuts; made without the rest: only the cut
// is turned and drawn, in one pass. At the source's scale, orientation up;
// null when nothing of the canvas is left.
std::shared_ptr<UIImage> imageWithRotate(const std::shared_ptr<UIImage>& image, double angle, CGRect pixelRect);

}  // namespace kelvo
