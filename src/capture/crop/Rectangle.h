// A four-cornered figure that may be turned: the crop rectangle and the
// photo's bounds as the bounds check moves them. A plain value.
#pragma once

#include "platform/uikit/Geometry.h"

namespace kelvo {

struct Rectangle {
  CGPoint topLeft;
  CGPoint topRight;
  CGPoint bottomLeft;
  CGPoint bottomRight;
};

}  // namespace kelvo
