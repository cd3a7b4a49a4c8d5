// The voice player looks that go with the bubble skins: the list kept in
// user defaults ("playerInofs"), loaded at launch. Process-wide singleton
// (sharedManager); main thread.
#pragma once

#include <memory>

#include "platform/foundation/Json.h"

namespace kelvo {

class BubblePlayerManager {
 public:
  static constexpr const char* kPlayerInfosKey = "playerInofs";

  static std::shared_ptr<BubblePlayerManager> sharedManager();

  // Loads the stored list (a list; anything else counts as none).
  void getBubblePlayerInfos();

  const Value& playerInfos() const { return playerInfos_; }

 private:
  BubblePlayerManager() = default;

  Value playerInfos_ = Value::array();
};

}  // namespace kelvo
