#include "foundation/data/ColorExtension.h"

namespace kelvo::ColorExtension {

UIColor colorWithHex(std::int64_t hex, double alpha) {
  auto component = [hex](int shift) { return static_cast<double>((hex >> shift) & 0xFF) / 255.0; };
  return UIColor::colorWithRed(component(16), component(8), component(0), alpha);
}

}  // namespace kelvo::ColorExtension
