/*
 * Registers SystemQuestion with the class registry and renders its question and answers as display
 * text. The answers and options lists pass through TextList value conversions, so the registry
 * reads and writes them as list values.
 */
#include "qa/model/SystemQuestion.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "qa/model/TextList.h"
#include "qa/subject/Subject.h"

namespace kelvo {

SystemQuestion::SystemQuestion() = default;
SystemQuestion::~SystemQuestion() = default;

void SystemQuestion::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Subject is registered first because the subject property holds one.
    Subject::registerClass();
    ClassRegistry::define<SystemQuestion>("SystemQuestion")
        .property("type", &SystemQuestion::type)
        .property("questionId", &SystemQuestion::questionId)
        .property("question", &SystemQuestion::question)
        .property("questionType", &SystemQuestion::questionType)
        .property("answers", &SystemQuestion::answersValue, &SystemQuestion::setAnswersValue)
        .property("options", &SystemQuestion::optionsValue, &SystemQuestion::setOptionsValue)
        .property("analysis", &SystemQuestion::analysis)
        .property("collected", &SystemQuestion::collected)
        .property("subject", &SystemQuestion::subject);
  });
}

// For questionType 0, appends each option on its own <br> line, lettered from A: "2+2?" with
// options {"3","4"} gives "2+2?<br>A. 3<br>B. 4". Other types return the question alone, and a
// missing question starts the text empty.
std::string SystemQuestion::questionString() const {
  std::string text = question.value_or(std::string());
  if (questionType != 0) return text;
  for (std::size_t i = 0; i < options.size(); ++i) {
    text += "<br>";
    text += static_cast<char>('A' + i);
    text += ". ";
    text += options[i];
  }
  return text;
}

// Joins the answers with commas and no spaces: {"A","C"} gives "A,C", and an empty list gives an
// empty text.
std::string SystemQuestion::answerString() const {
  std::string text;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (i > 0) text += ",";
    text += answers[i];
  }
  return text;
}

Value SystemQuestion::answersValue() const { return TextList::toValue(answers); }
void SystemQuestion::setAnswersValue(const Value& list) { answers = TextList::fromValue(list); }
Value SystemQuestion::optionsValue() const { return TextList::toValue(options); }
void SystemQuestion::setOptionsValue(const Value& list) { options = TextList::fromValue(list); }

}  // namespace kelvo
