#include "qa/model/SystemQuestion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

TEST(SystemQuestion, QuestionStringListsTheOptionsOfAChoiceQuestionOnly) {
  struct Row {
    const char* name;
    std::int64_t questionType;
    std::vector<std::string> options;
    std::string want;
  };
  const Row rows[] = {
      {"choice question", 0, {"3", "4", "5"}, "2+2=?<br>A. 3<br>B. 4<br>C. 5"},
      {"other kind with options", 1, {"3", "4"}, "2+2=?"},
      {"choice question without options", 0, {}, "2+2=?"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SystemQuestion question;
    question.question = "2+2=?";
    question.questionType = row.questionType;
    question.options = row.options;
    EXPECT_EQ(question.questionString(), row.want);
  }
}

TEST(SystemQuestion, AnswerStringJoinsTheAnswersWithBareCommas) {
  struct Row {
    const char* name;
    std::vector<std::string> answers;
    std::string want;
  };
  const Row rows[] = {
      {"three", {"A", "C", "D"}, "A,C,D"},
      {"one", {"B"}, "B"},
      {"none", {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SystemQuestion question;
    question.answers = row.answers;
    EXPECT_EQ(question.answerString(), row.want);
  }
}

}  // namespace
}  // namespace kelvo
