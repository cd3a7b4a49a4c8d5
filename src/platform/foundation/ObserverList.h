// Blocks that hear of a change, added and removed by token. notify calls
// the blocks registered when it starts, outside the lock, on the caller's
// thread, so a block may add or remove observers. Thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kelvo {

template <typename... Args>
class ObserverList {
 public:
  using Block = std::function<void(Args...)>;

  std::uint64_t add(Block block) {
    std::lock_guard lock(mutex_);
    const auto token = next_++;
    blocks_[token] = std::make_shared<Block>(std::move(block));
    return token;
  }

  void remove(std::uint64_t token) {
    std::lock_guard lock(mutex_);
    blocks_.erase(token);
  }

  void notify(Args... args) const {
    std::vector<std::shared_ptr<Block>> blocks;
    {
      std::lock_guard lock(mutex_);
      for (const auto& entry : blocks_) blocks.push_back(entry.second);
    }
    for (const auto& block : blocks) (*block)(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::uint64_t next_ = 1;
  std::map<std::uint64_t, std::shared_ptr<Block>> blocks_;
};

}  // namespace kelvo
