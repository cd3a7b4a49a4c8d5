// An image turned by any angle about its centre, on an opaque canvas of its
// own size and scale: corners that leave the frame are cut off and the
// uncovered parts are black (the crop view's output). Any thread; draws with
// the calling thread's image contexts.
#pragma once

#include <memory>

namespace kelvo {

class UIImage;

// `angle` in radians, positive turning clockwise as shown. The result is of
// the source's size in points and scale, orientation up. Null for a null
// image or one whose canvas cannot be made.
std::shared_ptr<UIImage> imageWithRotate(const std::shared_ptr<UIImage>& image, double angle);

}  // namespace kelvo
