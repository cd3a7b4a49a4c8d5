// A question-bank question as the recommendation and similar-question
// replies carry it: text, answer, analysis, choices, grade and course names
// and knowledge points. A plain value object (its type is 0) held by
// std::shared_ptr by the screens that show it; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qa/model/Question.h"

namespace kelvo {

class Knowledge;
class SystemAnswer;
class SystemOption;
class SystemResolving;
class SystemTalking;

class KnowledgeQuestion : public Question {
 public:
  // A question of type 0.
  KnowledgeQuestion();
  ~KnowledgeQuestion() override;

  std::shared_ptr<SystemResolving> resolving;
  std::shared_ptr<SystemTalking> content;
  // Its contents are the answer texts (SystemTalking).
  std::shared_ptr<SystemAnswer> answer;
  std::optional<std::string> gradeName;
  std::optional<std::string> courseName;
  std::shared_ptr<SystemOption> option;
  std::vector<std::shared_ptr<Knowledge>> knowledgesAnswers;
  std::vector<std::string> knowledgesNames;
};

}  // namespace kelvo
