#include "qa/model/Discuss.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(Discuss, ANewEntryIsAnUnsentConversationEntryAndOnlyTypeFourIsSpecial) {
  Discuss entry;
  EXPECT_EQ(entry.inquiryType, 0);
  EXPECT_EQ(entry.inquiryState, 0);
  EXPECT_FALSE(entry.isSpecial());
  for (std::int32_t type : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(type);
    entry.inquiryType = type;
    EXPECT_EQ(entry.isSpecial(), type == 4);
  }
}

}  // namespace
}  // namespace kelvo
