// Fetches pages of the question hall ("mobile/qs-down.json") filtered by the
// saved list filter, and keeps the raw reply of the first page in the JSON
// file cache under the request URL alone (no query, user or build), so one
// entry serves every user and filter on the next start. Process-wide
// singleton (getInstance); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class Subject;
class UserQuestion;

class FilterUserQuestionsService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/qs-down.json";
  static constexpr const char* kMapping = "getUserQuestionList";

  using Questions = std::vector<std::shared_ptr<UserQuestion>>;
  // Called once when the request ends, failures included: the questions
  // (empty on failure), the reward-only and no-answer-only flags of the
  // filter in force when the request started, and the result.
  using FilterBlock = std::function<void(const Questions& questions, bool isReward, bool isNoAnswer,
                                         const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<FilterUserQuestionsService> getInstance();
  ~FilterUserQuestionsService() override;

  void startFilterUserQuestions(std::int64_t offset, std::int64_t limit, const std::shared_ptr<void>& object,
                                FilterBlock block);
  // Stops that owner's hall request; its block is not called.
  void stopFilterUserQuestions(const void* object);
  // The questions of the cached first page; nullopt when nothing is cached
  // or the entry is not a JSON dictionary.
  std::optional<Questions> getCachedUserQuestions() const;
  // "offset", "limit", "forAward", "withoutAnswer" and "filters" (one
  // "grade-course" text per chosen pair, or "0-0" for none) of the saved
  // filter.
  static Value getValuesForQuestionList(std::int64_t offset, std::int64_t limit);
  // The same values for the pairs and flags given (null pairs skipped).
  static Value hallValues(std::int64_t offset, std::int64_t limit, const std::vector<std::shared_ptr<Subject>>& subjects,
                          bool forAward, bool withoutAnswer);

 private:
  FilterUserQuestionsService();
};

}  // namespace kelvo
