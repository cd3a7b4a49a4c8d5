/*
 * Loads and stores the one question draft. A row holds the text, the JPEG picture and two grade
 * and course id pairs, one for the subject and one for the chooser's subject; the reward is not
 * stored. selectDraftFromDatabase reads only the first row, and rowsToInsert writes the held draft
 * as one row, or no row without a draft.
 */
#include "qa/draft/SendQuestionDraftHandler.h"

#include <utility>

#include "platform/foundation/Json.h"
#include "platform/uikit/UIImage.h"
#include "qa/draft/DraftTables.h"
#include "qa/draft/QuestionDraft.h"
#include "qa/subject/Subject.h"
#include "qa/subject/SubjectService.h"

namespace kelvo {
namespace {

// A subject is stored only through its two ids, and restored only when both
// name a real grade and course.
std::shared_ptr<Subject> subjectFor(std::int64_t gradeId, std::int64_t courseId) {
  // rowsToInsert writes 0 for a missing subject, so 0 and any negative id restore no subject; for
  // example, grade 3 with course 0 gives nullptr.
  if (gradeId <= 0 || courseId <= 0) return nullptr;
  // getSubject takes the course first and then the grade, while the row keeps the grade before the
  // course.
  return SubjectService::getInstance()->getSubject(static_cast<std::uint64_t>(courseId),
                                                   static_cast<std::uint64_t>(gradeId));
}

}  // namespace

const DraftTable* SendQuestionDraftHandler::databaseTable() const { return &sendQuestionDraftTable(); }

void SendQuestionDraftHandler::selectDraftFromDatabase(const Value& rows) {
  if (rows.empty()) return;
  const Value& row = rows[0];
  auto draft = std::make_shared<QuestionDraft>();
  draft->content = textAt(row, 1);
  if (const auto bytes = bytesAt(row, 2)) draft->setImage(UIImage::imageWithData(*bytes));
  draft->subject = subjectFor(integerAt(row, 3), integerAt(row, 4));
  draft->forwardSubject = subjectFor(integerAt(row, 5), integerAt(row, 6));
  draft_ = std::move(draft);
}

std::vector<Value> SendQuestionDraftHandler::rowsToInsert() const {
  if (!draft_) return {};
  const auto& draft = *draft_;
  const auto& jpeg = draft.jpegData();
  return {Value::array({userId(), textOrNull(draft.content), jpeg ? Value::binary(*jpeg) : Value(),
                        draft.subject ? draft.subject->gradeId : 0, draft.subject ? draft.subject->courseId : 0,
                        draft.forwardSubject ? draft.forwardSubject->gradeId : 0,
                        draft.forwardSubject ? draft.forwardSubject->courseId : 0})};
}

}  // namespace kelvo
