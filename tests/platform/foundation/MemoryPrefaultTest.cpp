#include "platform/foundation/MemoryPrefault.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kelvo {
namespace {

const std::uintptr_t kPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));

// Whether each page from `start` on is in the process's page table (the
// kernel's page map: one 64-bit entry per page, bit 63 set when present).
std::vector<bool> presentPages(std::uintptr_t start, std::size_t pages) {
  std::vector<bool> present;
  const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return present;
  std::vector<std::uint64_t> entries(pages);
  const auto bytes = static_cast<ssize_t>(pages * sizeof(std::uint64_t));
  if (::pread(fd, entries.data(), static_cast<std::size_t>(bytes), static_cast<off_t>(start / kPage * 8)) == bytes) {
    for (std::uint64_t entry : entries) present.push_back((entry >> 63) & 1);
  }
  ::close(fd);
  return present;
}

struct Segment {
  std::uintptr_t start, end;
};

// The program's own read-only segments, page-aligned.
std::vector<Segment> readOnlySegments() {
  std::vector<Segment> segments;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) -> int {
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& header = info->dlpi_phdr[i];
          if (header.p_type != PT_LOAD || (header.p_flags & PF_W)) continue;
          const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
          static_cast<std::vector<Segment>*>(out)->push_back(
              {start & ~(kPage - 1), (start + header.p_memsz + kPage - 1) & ~(kPage - 1)});
        }
        return 1;
      },
      &segments);
  return segments;
}

TEST(MemoryPrefault, TheProgramsCodeAndConstantsAreMappedWhole) {
  if (!MemoryPrefault::mapProgramImage()) GTEST_SKIP() << "this kernel does not map pages ahead";
  const auto segments = readOnlySegments();
  ASSERT_FALSE(segments.empty());
  for (const Segment& segment : segments) {
    const std::size_t pages = (segment.end - segment.start) / kPage;
    const auto present = presentPages(segment.start, pages);
    ASSERT_EQ(present.size(), pages) << "the page map cannot be read";
    std::size_t missing = 0;
    for (bool page : present) missing += page ? 0 : 1;
    EXPECT_EQ(missing, 0u) << "of " << pages << " pages at " << std::hex << segment.start;
  }
}

TEST(MemoryPrefault, MappingForWritingKeepsWhatThePagesHoldAndStaysInsideTheRange) {
  constexpr std::size_t kPages = 16;
  void* mapped = ::mmap(nullptr, kPages * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* base = static_cast<char*>(mapped);
  std::memset(base + 3 * kPage, 'a', kPage);
  std::memset(base + 7 * kPage + 100, 'b', 10);
  // The range starts and ends inside pages: only the pages it covers whole
  // are mapped, so no neighbour outside it is touched.
  if (!MemoryPrefault::mapForWriting({base + 100, kPages * kPage - 200})) {
    ::munmap(mapped, kPages * kPage);
    GTEST_SKIP() << "this kernel does not map pages ahead";
  }
  const auto present = presentPages(reinterpret_cast<std::uintptr_t>(base), kPages);
  ASSERT_EQ(present.size(), kPages) << "the page map cannot be read";
  EXPECT_FALSE(present.front());
  EXPECT_FALSE(present.back());
  for (std::size_t page = 1; page + 1 < kPages; ++page) EXPECT_TRUE(present[page]) << "page " << page;
  EXPECT_EQ(std::string(base + 3 * kPage, 4), "aaaa");
  EXPECT_EQ(std::string(base + 7 * kPage + 100, 10), std::string(10, 'b'));
  EXPECT_EQ(base[5 * kPage], 0);
  ::munmap(mapped, kPages * kPage);
}

TEST(MemoryPrefault, TheReservedHeapIsFreeAndTakesTheNextAllocations) {
  constexpr std::size_t kBytes = 1 << 20;
  const auto range = MemoryPrefault::reserveHeap(kBytes);
  if (range.size == 0) GTEST_SKIP() << "the heap belongs to another allocator here";
  EXPECT_GE(range.size, kBytes);
  EXPECT_LE(range.start + range.size, static_cast<char*>(::sbrk(0)));
  EXPECT_TRUE(MemoryPrefault::mapForWriting(range));
  // The span is free heap: a large block, which no block kept per thread
  // can serve, comes from it.
  void* block = std::malloc(40000);
  EXPECT_GE(static_cast<char*>(block), range.start);
  EXPECT_LT(static_cast<char*>(block), range.start + range.size);
  std::free(block);
}

}  // namespace
}  // namespace kelvo
