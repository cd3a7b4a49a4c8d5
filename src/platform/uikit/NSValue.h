// Geometry inside a Value (notification user info, key-value changes), the
// platform's boxed NSValue: a point is {"x", "y"}, a size {"width",
// "height"}, a rectangle {"x", "y", "width", "height"}. Reading a Value of
// another shape gives zeros. Stateless functions.
#pragma once

#include "platform/foundation/Value.h"
#include "platform/uikit/Geometry.h"

namespace kelvo {

Value valueWithCGPoint(CGPoint point);
Value valueWithCGSize(CGSize size);
Value valueWithCGRect(CGRect rect);
CGPoint CGPointValue(const Value& value);
CGSize CGSizeValue(const Value& value);
CGRect CGRectValue(const Value& value);

}  // namespace kelvo
