// The paging record of one list request: which page and how many entries
// were asked for, and what the reply said there is. Made per request by the
// list's service or screen, which fills it from a reply's
// "result.value.pager". A plain model; main thread.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class Page {
 public:
  // A new record asking for `limit` entries from entry `offset`; every other
  // field 0.
  static std::shared_ptr<Page> pageWithOffset(std::uint64_t offset, std::uint64_t limit);

  // The current page number.
  std::uint64_t pageIndex = 0;
  // The number of pages.
  std::uint64_t pageCount = 0;
  // Entries in the current page.
  std::uint64_t currentCount = 0;
  // Entries in all pages.
  std::uint64_t totalCount = 0;
  // The index of the first entry asked for.
  std::uint64_t offset = 0;
  // The number of entries asked for.
  std::uint64_t limit = 0;
};

}  // namespace kelvo
