#include "platform/uikit/NSValue.h"

#include "platform/foundation/Json.h"

namespace kelvo {

namespace {

CGFloat number(const Value& value, const char* key) {
  if (!value.is_object()) return 0;
  auto it = value.find(key);
  return it != value.end() && it->is_number() ? it->get<CGFloat>() : 0;
}

}  // namespace

Value valueWithCGPoint(CGPoint point) { return Value{{"x", point.x}, {"y", point.y}}; }

Value valueWithCGSize(CGSize size) { return Value{{"width", size.width}, {"height", size.height}}; }

Value valueWithCGRect(CGRect rect) {
  return Value{{"x", rect.origin.x}, {"y", rect.origin.y}, {"width", rect.size.width}, {"height", rect.size.height}};
}

CGPoint CGPointValue(const Value& value) { return {number(value, "x"), number(value, "y")}; }

CGSize CGSizeValue(const Value& value) { return {number(value, "width"), number(value, "height")}; }

CGRect CGRectValue(const Value& value) {
  return CGRectMake(number(value, "x"), number(value, "y"), number(value, "width"), number(value, "height"));
}

}  // namespace kelvo
