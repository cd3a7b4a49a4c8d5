#include "qa/model/UserQuestion.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(UserQuestion, NewQuestionIsAnOrdinaryQuestionWithoutIdThatAcceptsVoice) {
  UserQuestion question;
  EXPECT_EQ(question.type, 1);
  EXPECT_TRUE(question.isAudioAnswerEnable());
  EXPECT_FALSE(question.isCollected);
  EXPECT_TRUE(question.supplyQuestions.empty());
  // Onlooker numbers and requests rely on "no id yet" being told apart.
  EXPECT_FALSE(question.questionId.has_value());
}

TEST(UserQuestion, ProposeTimeStampIsMillisecondsAndKeepsFractionsOfASecond) {
  UserQuestion fromMilliseconds;
  fromMilliseconds.setProposeTimeStamp(1700000000123.0);
  ASSERT_TRUE(fromMilliseconds.time.has_value());
  EXPECT_DOUBLE_EQ(*fromMilliseconds.time, 1700000000.123);
  EXPECT_DOUBLE_EQ(fromMilliseconds.proposeTimeStamp(), 1700000000123.0);
}

}  // namespace
}  // namespace kelvo
