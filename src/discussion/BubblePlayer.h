// The look of a voice player inside a chat bubble: which player pictures
// (`playerId`) go with a bubble skin (`bubbleId`) on one side. A plain
// value held by std::shared_ptr; any thread.
#pragma once

#include <cstdint>

namespace kelvo {

struct BubblePlayer {
  // The sides of a bubble.
  static constexpr std::int64_t kLeft = 0;   // another user's bubble
  static constexpr std::int64_t kRight = 1;  // the logged-in user's bubble

  std::int64_t bubbleId = 0;
  std::int64_t direction = kLeft;
  std::int64_t playerId = 0;
};

}  // namespace kelvo
