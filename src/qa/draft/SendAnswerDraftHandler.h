// Draft kind 1: a user's answer drafts, one per question, in the table
// "tableSendAnswerDraft" (text only; pictures are not kept). Taking a
// question's draft gives it and deletes it, in memory and in the file.
// Owned by DraftManager; main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "qa/draft/BaseDraftHandler.h"

namespace kelvo {

class AnswerDraft;

class SendAnswerDraftHandler : public BaseDraftHandler {
 public:
  // Ignores a draft without text or without a question id; otherwise holds
  // it under its question, its text filtered (possibly to nothing).
  void saveDraft(const std::shared_ptr<Draft>& draft) override;
  // `key`: the question; nothing without one.
  DraftTaken getDraftForKey(const std::shared_ptr<const Question>& key) override;

  // Question id -> draft.
  const std::map<std::string, std::shared_ptr<AnswerDraft>>& answerDraftDic() const { return answerDraftDic_; }

 protected:
  const DraftTable* databaseTable() const override;
  void selectDraftFromDatabase(const Value& rows) override;
  std::vector<Value> rowsToInsert() const override;

 private:
  friend class BaseDraftHandler;
  using BaseDraftHandler::BaseDraftHandler;

  std::map<std::string, std::shared_ptr<AnswerDraft>> answerDraftDic_;
};

}  // namespace kelvo
