// The address of a row in a table view: its section and its row in that
// section. A plain value, ordered by section, then row.
#pragma once

#include <compare>
#include <cstdint>

namespace kelvo {

struct NSIndexPath {
  std::int64_t section = 0;
  std::int64_t row = 0;

  static NSIndexPath indexPathForRow(std::int64_t row, std::int64_t section) { return NSIndexPath{section, row}; }

  auto operator<=>(const NSIndexPath&) const = default;
  bool operator==(const NSIndexPath&) const = default;
};

}  // namespace kelvo
