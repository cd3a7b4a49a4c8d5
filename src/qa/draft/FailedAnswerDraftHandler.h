// Draft kind 3: answers that failed to send, in memory only, listed per
// question. Owned by DraftManager; main thread.
#pragma once

#include "qa/draft/AnswerDraft.h"
#include "qa/draft/FailedDraftHandler.h"

namespace kelvo {

class FailedAnswerDraftHandler : public FailedDraftHandler<AnswerDraft> {
 public:
  const std::map<std::string, List>& failedAnswerDraftDic() const { return drafts(); }

 private:
  friend class BaseDraftHandler;
  using FailedDraftHandler::FailedDraftHandler;
};

}  // namespace kelvo
