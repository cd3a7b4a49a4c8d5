/*
 * Builds the hall's row list from fetched questions. getMergeArray copies the existing rows and
 * appends a fresh ViewQuestion for each question whose id text is new.
 * getNewQuestionsFromResultQuestions is that same merge into an empty list.
 */
#include "shell/hall/MainViewDataManager.h"

#include <string>
#include <unordered_set>

#include "qa/model/UserQuestion.h"
#include "shell/hall/ViewQuestion.h"

namespace kelvo {
namespace {

// Gives the id text, or an empty string for a null question or one without an id, so all such
// questions share one key.
std::string idOf(const std::shared_ptr<UserQuestion>& question) {
  return question && question->questionId ? *question->questionId : std::string();
}

}  // namespace

std::shared_ptr<MainViewDataManager> MainViewDataManager::sharedManager() {
  // A function-local static, built on the first call and returned to every caller after that.
  static const auto manager = std::make_shared<MainViewDataManager>();
  return manager;
}

MainViewDataManager::Rows MainViewDataManager::getNewQuestionsFromResultQuestions(const Questions& questions) const {
  return getMergeArray({}, questions);
}

MainViewDataManager::Rows MainViewDataManager::getMergeArray(const Rows& existing, const Questions& questions) const {
  Rows merged = existing;
  std::unordered_set<std::string> seen;
  // Seeds the set with the ids already shown. A row without a question counts as the empty id.
  for (const auto& row : merged) seen.insert(row && row->userQuestion ? idOf(row->userQuestion) : std::string());
  for (const auto& question : questions) {
    if (!question) continue;
    // insert reports false for an id already seen. This drops repeats of shown rows and repeats
    // within this page alike.
    if (!seen.insert(idOf(question)).second) continue;
    auto row = std::make_shared<ViewQuestion>();
    row->userQuestion = question;
    merged.push_back(std::move(row));
  }
  return merged;
}

}  // namespace kelvo
