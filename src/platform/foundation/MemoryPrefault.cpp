#include "platform/foundation/MemoryPrefault.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kelvo::MemoryPrefault {
namespace {

// Each block is below the smallest threshold at which the allocator maps a
// block of its own, so it comes from the heap and grows it.
constexpr std::size_t kGrowBlockBytes = 96 * 1024;
constexpr int kMostGrowBlocks = 64;
constexpr std::size_t kKeeperBytes = 16;

std::uintptr_t pageSize() { return static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)); }

// The pages that `start`..`end` touches (`whole`: only those it covers).
bool advise(std::uintptr_t start, std::uintptr_t end, int advice, bool whole) {
  const std::uintptr_t page = pageSize();
  start = whole ? (start + page - 1) & ~(page - 1) : start & ~(page - 1);
  end = whole ? end & ~(page - 1) : (end + page - 1) & ~(page - 1);
  if (end <= start) return true;
  return ::madvise(reinterpret_cast<void*>(start), end - start, advice) == 0;
}

}  // namespace

bool mapProgramImage() {
  bool mapped = true;
  // The program itself is the first object listed.
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* result) -> int {
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
          const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          if (!advise(start, start + segment.p_memsz, MADV_POPULATE_READ, false)) *static_cast<bool*>(result) = false;
        }
        return 1;
      },
      &mapped);
  return mapped;
}

Range reserveHeap(std::size_t bytes) {
  // Blocks taken from the top of the heap grow it. The last stays taken,
  // cut down to a few bytes: it keeps the others, once given back, from
  // joining the free top, which the allocator would hand back to the system
  // at once. Given back, they make one free span below it, where the next
  // allocations go.
  char* const before = static_cast<char*>(::sbrk(0));
  char* blocks[kMostGrowBlocks];
  int count = 0;
  for (std::size_t taken = 0; taken < bytes + kGrowBlockBytes && count < kMostGrowBlocks; taken += kGrowBlockBytes) {
    blocks[count] = static_cast<char*>(std::malloc(kGrowBlockBytes));
    if (!blocks[count]) break;
    ++count;
  }
  const auto giveBack = [&](int from) {
    for (int i = from; i < count; ++i) std::free(blocks[i]);
    return Range{};
  };
  if (count < 2 || static_cast<char*>(::sbrk(0)) == before) return giveBack(0);
  // The blocks lie one after the other when the heap grew under them.
  for (int i = 1; i < count; ++i) {
    if (blocks[i] < blocks[i - 1] || blocks[i] - blocks[i - 1] > static_cast<std::ptrdiff_t>(2 * kGrowBlockBytes)) {
      return giveBack(0);
    }
  }
  const auto last = reinterpret_cast<std::uintptr_t>(blocks[count - 1]);
  // Shrinking a block leaves it where it is.
  void* const shrunk = std::realloc(blocks[count - 1], kKeeperBytes);
  if (reinterpret_cast<std::uintptr_t>(shrunk) != last) {
    if (shrunk) {
      // Moved after all (the block is gone): nothing would keep the span.
      std::free(shrunk);
      --count;
    }
    return giveBack(0);
  }
  static auto* const kept = new std::vector<void*>;
  kept->push_back(shrunk);
  --count;
  giveBack(0);
  return {blocks[0], static_cast<std::size_t>(last - reinterpret_cast<std::uintptr_t>(blocks[0]))};
}

bool mapForWriting(Range range) {
  if (!range.start || range.size == 0) return true;
  const auto start = reinterpret_cast<std::uintptr_t>(range.start);
  return advise(start, start + range.size, MADV_POPULATE_WRITE, true);
}

}  // namespace kelvo::MemoryPrefault
