// Draft kind 2: the one community post draft of a user, in the table
// "tableSendCommunityDraft". Saving replaces the held draft; taking gives
// it and deletes it, in memory and in the file. Owned by DraftManager; main
// thread.
#pragma once

#include <memory>

#include "qa/draft/CommunityDraft.h"
#include "qa/draft/SingleDraftHandler.h"

namespace kelvo {

class SendCommunityDraftHandler : public SingleDraftHandler<CommunityDraft> {
 public:
  const std::shared_ptr<CommunityDraft>& communityDraft() const { return draft_; }

 protected:
  const DraftTable* databaseTable() const override;
  void selectDraftFromDatabase(const Value& rows) override;
  std::vector<Value> rowsToInsert() const override;

 private:
  friend class BaseDraftHandler;
  using SingleDraftHandler::SingleDraftHandler;
};

}  // namespace kelvo
