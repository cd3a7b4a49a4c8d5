#include "qa/model/Praise.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(Praise, PraiseWithCountIsNeverANewPraise) {
  auto praise = Praise::praiseWithCount(5, false);
  EXPECT_EQ(praise->praiseCnt, 5);
  EXPECT_FALSE(praise->isEnablePraise);
  EXPECT_FALSE(praise->isNewPraise);
  EXPECT_TRUE(Praise::praiseWithCount(0, true)->isEnablePraise);
}

}  // namespace
}  // namespace kelvo
