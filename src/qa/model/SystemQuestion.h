// A question-bank question as photo-search results and collections carry
// it: the question and analysis in rich-text markup, its answers and
// choices, whether the user collected it, and the two texts the answer cell
// shows. A plain value object held by std::shared_ptr; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class Subject;

class SystemQuestion : public KVCObject {
 public:
  // Registers the class and its parts with the class registry; once.
  static void registerClass();

  SystemQuestion();
  ~SystemQuestion() override;

  // The question followed, for a choice question (questionType 0) with
  // options, by "<br>A. text", "<br>B. text", ... one per option; else the
  // question alone.
  std::string questionString() const;
  // The answers joined by "," without spaces; empty when there are none.
  std::string answerString() const;

  // The entry's kind as the server gives it.
  std::int64_t type = 0;
  std::optional<std::string> questionId;
  // Markup.
  std::optional<std::string> question;
  // 0 marks a choice question whose options follow it.
  std::int64_t questionType = 0;
  std::vector<std::string> answers;
  // The choices, the first being A.
  std::vector<std::string> options;
  // Markup.
  std::optional<std::string> analysis;
  bool collected = false;
  std::shared_ptr<Subject> subject;

  // The text lists as list values, for the mapper: texts are kept, numbers
  // become texts, anything else is skipped.
  Value answersValue() const;
  void setAnswersValue(const Value& list);
  Value optionsValue() const;
  void setOptionsValue(const Value& list);
};

}  // namespace kelvo
