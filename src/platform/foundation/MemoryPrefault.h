// Mapping pages ahead of the thread that is about to touch them. The first
// touch of a page the process has not mapped yet stops the thread for a
// fault; on the devices this client runs on, one fault costs about as much
// as mapping dozens of pages in a single call. The launch touches a few
// hundred such pages of the program's code and constants and of fresh heap,
// so it has them mapped by a background thread while it works.
//
// Mapping never changes what a page holds: a page already in use keeps its
// contents. On a kernel that cannot map ahead the calls do nothing and
// return false.
#pragma once

#include <cstddef>

namespace kelvo::MemoryPrefault {

// A span of the process's memory.
struct Range {
  char* start = nullptr;
  std::size_t size = 0;
};

// Maps every page of the program's read-only segments (its code and its
// constants), not those of the libraries it loads. Any thread; takes some
// milliseconds for a large program.
bool mapProgramImage();

// Grows the main thread's heap by about `bytes`, left free for its next
// allocations, and returns that free span, to be handed to mapForWriting.
// Main thread (the span belongs to its heap), before the allocations it is
// for. Empty when the heap did not grow there (an allocator other than the
// system's, or free blocks of its own already served the request).
// The allocator's settings stay as they were; a few bytes stay taken.
Range reserveHeap(std::size_t bytes);

// Maps the pages of `range` for writing. Any thread, even while another
// thread uses the memory.
bool mapForWriting(Range range);

}  // namespace kelvo::MemoryPrefault
