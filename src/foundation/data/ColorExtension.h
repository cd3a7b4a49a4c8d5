// Colours written as a hexadecimal number, as the styles and screens give
// them (0xRRGGBB). Stateless functions; any thread.
#pragma once

#include <cstdint>

#include "platform/uikit/UIColor.h"

namespace kelvo::ColorExtension {

// Red, green and blue from bits 16-23, 8-15 and 0-7 of `hex`, each over 255;
// higher bits are ignored. `alpha` in 0...1.
UIColor colorWithHex(std::int64_t hex, double alpha);

}  // namespace kelvo::ColorExtension
