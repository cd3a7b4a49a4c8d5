/*
 * Keeps a user's answer drafts in a map keyed by question id and mirrors them to the answer draft
 * table through the base handler. saveDraft files a filtered draft under its question, and
 * getDraftForKey hands a draft out once, deleting its row. selectDraftFromDatabase rebuilds the
 * whole map from stored rows, and rowsToInsert turns the map back into one row per question.
 */
#include "qa/draft/SendAnswerDraftHandler.h"

#include <utility>

#include "platform/foundation/Json.h"
#include "qa/draft/AnswerDraft.h"
#include "qa/draft/DraftTables.h"
#include "qa/model/Question.h"

namespace kelvo {

const DraftTable* SendAnswerDraftHandler::databaseTable() const { return &sendAnswerDraftTable(); }

void SendAnswerDraftHandler::saveDraft(const std::shared_ptr<Draft>& draft) {
  auto answer = std::dynamic_pointer_cast<AnswerDraft>(draft);
  // A draft needs a question to be kept under.
  if (!answer || !answer->content || !answer->qId) return;
  answer->content = filterText(answer->content);
  // A second save for the same question replaces the first draft held there.
  answerDraftDic_[*answer->qId] = std::move(answer);
}

DraftTaken SendAnswerDraftHandler::getDraftForKey(const std::shared_ptr<const Question>& key) {
  if (!key || !key->questionId) return {};
  const auto found = answerDraftDic_.find(*key->questionId);
  if (found == answerDraftDic_.end()) return {};
  // The draft is moved out before the entry is erased, and its row is deleted too, so a second
  // call for the same question finds nothing.
  std::shared_ptr<Draft> taken = std::move(found->second);
  answerDraftDic_.erase(found);
  deleteDraftFromDatabase("fieldUserId = ? and fieldQuestionId = ?", Value::array({userId(), *key->questionId}));
  return taken;
}

void SendAnswerDraftHandler::selectDraftFromDatabase(const Value& rows) {
  std::map<std::string, std::shared_ptr<AnswerDraft>> loaded;
  for (const Value& row : rows) {
    auto draft = std::make_shared<AnswerDraft>();
    draft->qId = textAt(row, 1);
    // A row whose column 1 holds no question id has no key to be kept under and is skipped.
    if (!draft->qId) continue;
    draft->content = textAt(row, 2);
    loaded[*draft->qId] = std::move(draft);
  }
  // The loaded map replaces the held one whole, dropping any draft that was only in memory.
  answerDraftDic_ = std::move(loaded);
}

std::vector<Value> SendAnswerDraftHandler::rowsToInsert() const {
  std::vector<Value> rows;
  for (const auto& [questionId, draft] : answerDraftDic_) {
    rows.push_back(Value::array({userId(), questionId, textOrNull(draft->content)}));
  }
  return rows;
}

}  // namespace kelvo
