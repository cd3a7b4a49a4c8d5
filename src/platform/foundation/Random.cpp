#include "platform/foundation/Random.h"

#include <memory>
#include <mutex>
#include <random>
#include <utility>

namespace kelvo {
namespace {

struct Source {
  std::mutex mutex;
  std::mt19937 engine{std::random_device{}()};
  std::function<std::uint32_t()> scripted;  // requires mutex
};

Source& source() {
  static Source s;
  return s;
}

}  // namespace

std::uint32_t arc4random() {
  Source& s = source();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.scripted) return s.scripted();
  return static_cast<std::uint32_t>(s.engine());
}

std::uint32_t arc4random_uniform(std::uint32_t bound) {
  if (bound < 2) return 0;
  // Numbers below 2^32 mod bound would make the low results likelier.
  const std::uint32_t floor = static_cast<std::uint32_t>(-bound) % bound;
  for (;;) {
    const std::uint32_t r = arc4random();
    if (r >= floor) return r % bound;
  }
}

void setRandomSourceForTesting(std::function<std::uint32_t()> scripted) {
  Source& s = source();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.scripted = std::move(scripted);
}

void setRandomSequenceForTesting(std::vector<std::uint32_t> numbers) {
  auto list = std::make_shared<std::vector<std::uint32_t>>(std::move(numbers));
  auto next = std::make_shared<std::size_t>(0);
  setRandomSourceForTesting([list, next] {
    const std::uint32_t r = (*list)[*next % list->size()];
    ++*next;
    return r;
  });
}

}  // namespace kelvo
