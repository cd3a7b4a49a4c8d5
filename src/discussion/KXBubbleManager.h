// The chat-bubble skins: the catalogue of bubble ids the server offers,
// refreshed once per launch through CommonService and kept in memory.
// Process-wide singleton (sharedManager); main thread.
#pragma once

#include <memory>

#include "account/common/GetBubblesInfosDelegate.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class KXBubbleManager : public GetBubblesInfosDelegate, public std::enable_shared_from_this<KXBubbleManager> {
 public:
  static std::shared_ptr<KXBubbleManager> sharedManager();

  // Becomes CommonService's catalogue delegate and starts the request.
  void updateBubbles();

  void didGetBubbleInfosSuccess(const Value& bubblesInfos) override;
  void didGetBubbleInfosFail(const std::shared_ptr<ServiceResultObject>& result) override;

  // The last catalogue received (a list); empty before any.
  const Value& bubbles() const { return bubbles_; }

 private:
  KXBubbleManager() = default;

  Value bubbles_ = Value::array();
};

}  // namespace kelvo
