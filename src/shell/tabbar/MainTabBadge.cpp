/*
 * Badge text: the plain number up to 99, three dots from 100.
 */
#include "shell/tabbar/MainTabBadge.h"

namespace kelvo {

std::string mainTabBadgeText(std::uint64_t count) {
  return count > 99 ? "\u00B7\u00B7\u00B7" : std::to_string(count);
}

}  // namespace kelvo
