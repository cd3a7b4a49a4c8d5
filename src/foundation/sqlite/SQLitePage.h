// The paging of one select: a signed and an unsigned 64-bit member, passed
// by value as an optional (no page means no paging clause). A plain value.
// A `limit` of 0 or more pages with " limit ? offset ?" bound to `limit` and
// `offset`; a negative `limit` gives only " limit ?", bound to `offset`, which
// then counts the first rows to return.
#pragma once

#include <cstdint>

namespace kelvo {

struct SQLitePage {
  std::int64_t limit = 0;
  std::uint64_t offset = 0;
};

}  // namespace kelvo
