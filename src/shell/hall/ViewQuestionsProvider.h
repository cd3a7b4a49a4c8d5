// Pages through the question hall ten questions at a time and keeps the
// merged list that the list screen shows; the first page of the last run
// is available at once from the file cache. Outlives any screen: one
// instance for the process (getInstance). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelvo {

class ServiceResultObject;
class ViewQuestion;

class ViewQuestionsProvider : public std::enable_shared_from_this<ViewQuestionsProvider> {
 public:
  static constexpr std::int64_t kPageSize = 10;
  static constexpr const char* kFailEventId = "9004";

  using Rows = std::vector<std::shared_ptr<ViewQuestion>>;
  // Once per request, failures included: the whole list (unchanged on
  // failure), the filter's reward-only flag and the result.
  using Block = std::function<void(const Rows& questions, bool isReward,
                                   const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<ViewQuestionsProvider> getInstance();
  ~ViewQuestionsProvider();

  // Both load the first page again; a running request of the provider stops.
  void startGetFirstPageQuestions(Block block);
  void startGetRefreshQuestions(Block block);
  void startGetMoreQuestions(Block block);
  // The list rebuilt from the cached first page (empty when none); the
  // offset stays.
  Rows getCachedQuestions();

  const Rows& questions() const { return questions_; }
  // Where the next page starts on the server: the number of items the
  // server has returned since the first page, duplicates included.
  std::int64_t offset() const { return offset_; }

 private:
  ViewQuestionsProvider() = default;
  void request(bool more, Block block);

  Rows questions_;
  std::int64_t offset_ = 0;
};

}  // namespace kelvo
