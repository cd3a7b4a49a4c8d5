#include "qa/model/SupplyQuestion.h"

#include <gtest/gtest.h>

#include <memory>

#include "qa/model/UserQuestion.h"

namespace kelvo {
namespace {

TEST(SupplyQuestion, DoesNotKeepItsQuestionAlive) {
  auto question = std::make_shared<UserQuestion>();
  auto supply = std::make_shared<SupplyQuestion>();
  supply->question = question;
  question->supplyQuestions.push_back(supply);
  EXPECT_EQ(supply->question.lock(), question);
  question.reset();
  // The question held its supplement, not the other way round: no cycle.
  EXPECT_EQ(supply->question.lock(), nullptr);
}

}  // namespace
}  // namespace kelvo
