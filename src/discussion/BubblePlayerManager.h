// The voice player looks that go with the bubble skins: the list kept in
// user defaults ("playerInofs") from the last launch, and the list the
// server gives during this run, which once received replaces the stored
// one for every look-up. Process-wide singleton (sharedManager); main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "discussion/BubblePlayer.h"

namespace kelvo {

class BubblePlayerManager : public std::enable_shared_from_this<BubblePlayerManager> {
 public:
  static constexpr const char* kPlayerInfosKey = "playerInofs";

  static std::shared_ptr<BubblePlayerManager> sharedManager();

  // Loads the stored list, then fetches the current one; a reply with code
  // 0 is stored and replaces the list of this run; any other keeps both.
  void getBubblePlayerInfos();
  // The first look for the skin and side: in the server's list once it
  // came, else in the stored one. Null when none matches.
  std::shared_ptr<BubblePlayer> getBubblePlayer(std::int64_t bubbleId, std::int64_t direction) const;

  const std::vector<std::shared_ptr<BubblePlayer>>& bubblePlayers() const { return bubblePlayers_; }
  const std::vector<std::shared_ptr<BubblePlayer>>& bubblePlayersCache() const { return bubblePlayersCache_; }

  // A fresh manager on the next sharedManager, as at a new launch.
  static void resetSharedManagerForTesting();

 private:
  BubblePlayerManager() = default;

  std::vector<std::shared_ptr<BubblePlayer>> bubblePlayers_;
  std::vector<std::shared_ptr<BubblePlayer>> bubblePlayersCache_;
};

}  // namespace kelvo
