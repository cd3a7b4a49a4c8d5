// Merges pages of the question hall into rows without duplicates: a question
// whose id is already shown is dropped, and rows already shown keep their
// place, object and opened picture. One instance (sharedManager); stateless;
// main thread.
#pragma once

#include <memory>
#include <vector>

namespace kelvo {

class UserQuestion;
class ViewQuestion;

class MainViewDataManager {
 public:
  using Rows = std::vector<std::shared_ptr<ViewQuestion>>;
  using Questions = std::vector<std::shared_ptr<UserQuestion>>;

  static std::shared_ptr<MainViewDataManager> sharedManager();

  // A merge into an empty list.
  Rows getNewQuestionsFromResultQuestions(const Questions& questions) const;
  // `existing` followed by a new row for each question whose id (as text)
  // is not yet among the rows, including those appended in this pass.
  Rows getMergeArray(const Rows& existing, const Questions& questions) const;
};

}  // namespace kelvo
