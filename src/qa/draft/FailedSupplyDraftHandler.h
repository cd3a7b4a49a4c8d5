// Draft kind 4: supplements that failed to send, in memory only, listed per
// question. Owned by DraftManager; main thread.
#pragma once

#include "qa/draft/FailedDraftHandler.h"
#include "qa/draft/SupplyDraft.h"

namespace kelvo {

class FailedSupplyDraftHandler : public FailedDraftHandler<SupplyDraft> {
 public:
  const std::map<std::string, List>& failedSupplyDraftDic() const { return drafts(); }

 private:
  friend class BaseDraftHandler;
  using FailedDraftHandler::FailedDraftHandler;
};

}  // namespace kelvo
