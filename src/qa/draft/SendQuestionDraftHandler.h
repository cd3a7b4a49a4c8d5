// Draft kind 0: the one question draft of a user, in the table
// "tableSendQuestionDraft". Saving replaces the held draft; taking gives it
// and deletes it, in memory and in the file. Owned by DraftManager; main
// thread.
#pragma once

#include <memory>

#include "qa/draft/QuestionDraft.h"
#include "qa/draft/SingleDraftHandler.h"

namespace kelvo {

class SendQuestionDraftHandler : public SingleDraftHandler<QuestionDraft> {
 public:
  const std::shared_ptr<QuestionDraft>& questionDraft() const { return draft_; }

 protected:
  const DraftTable* databaseTable() const override;
  void selectDraftFromDatabase(const Value& rows) override;
  std::vector<Value> rowsToInsert() const override;

 private:
  friend class BaseDraftHandler;
  using SingleDraftHandler::SingleDraftHandler;
};

}  // namespace kelvo
