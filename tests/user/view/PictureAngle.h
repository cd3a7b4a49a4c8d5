// Shared by the pull indicators' tests: the angle a view's transform turns
// it by, in radians (-pi to pi).
#pragma once

#include <cmath>

#include "platform/uikit/UIView.h"

namespace kelvo::testing {

inline double angleOf(const UIView& view) {
  const CGAffineTransform t = view.transform();
  return std::atan2(t.b, t.a);
}

}  // namespace kelvo::testing
