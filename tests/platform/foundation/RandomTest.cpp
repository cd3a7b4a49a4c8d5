#include "platform/foundation/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

TEST(Random, AScriptedSequenceAnswersInTurnAndStartsAgain) {
  setRandomSequenceForTesting({7, 2, 9});
  std::vector<std::uint32_t> got;
  for (int i = 0; i < 5; ++i) got.push_back(arc4random());
  EXPECT_EQ(got, (std::vector<std::uint32_t>{7, 2, 9, 7, 2}));
  // A bound of 0 gives 0; the scripted number stays within the bound.
  EXPECT_EQ(arc4random_uniform(0), 0u);
  setRandomSequenceForTesting({5});
  EXPECT_LT(arc4random_uniform(3), 3u);
  setRandomSourceForTesting(nullptr);
  // The system's generator: not stuck on one number.
  std::uint32_t first = arc4random(), differs = 0;
  for (int i = 0; i < 8; ++i) differs += arc4random() != first ? 1 : 0;
  EXPECT_GT(differs, 0u);
}

}  // namespace
}  // namespace kelvo
