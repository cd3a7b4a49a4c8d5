#include "foundation/legacy/Page.h"

namespace kelvo {

std::shared_ptr<Page> Page::pageWithOffset(std::uint64_t offset, std::uint64_t limit) {
  auto page = std::make_shared<Page>();
  page->offset = offset;
  page->limit = limit;
  return page;
}

}  // namespace kelvo
