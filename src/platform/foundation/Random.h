// The platform's random numbers: arc4random gives uniformly distributed
// 32-bit numbers from a process-wide generator started from the system's
// entropy. Tests replace the source with a script of their own so that
// every "random" choice of the client is known in advance. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kelvo {

// The next random 32-bit number of the source in force.
std::uint32_t arc4random();
// A number in [0, bound) without modulo bias; 0 for a bound of 0.
std::uint32_t arc4random_uniform(std::uint32_t bound);

// Null restores the system's generator.
void setRandomSourceForTesting(std::function<std::uint32_t()> source);
// A source that answers `numbers` in turn, starting again after the last.
// Requires: `numbers` is not empty.
void setRandomSequenceForTesting(std::vector<std::uint32_t> numbers);

}  // namespace kelvo
