// The share payload: its share id from source, type and category, the
// target from a one-bit mask, and the landing-page link it completes.
#include "social/UserShareObject.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvo {
namespace {

TEST(UserShareObject, ShareIdIsSourceThenTypeThenCategory) {
  struct Row {
    const char* name;
    int source;
    int category;
    int type;
    const char* id;
  };
  const Row rows[] = {
      {"praised answer to the timeline", 8, 0, 4, "8_4_0"},
      {"daily article to QZone", 1, 1, 6, "1_6_1"},
      {"no target", 0, 0, -1, "undefined"},
      {"negative source", -1, 0, 0, "undefined"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UserShareObject share(row.source, row.category, row.type, "kelvo");
    EXPECT_EQ(share.shareId, row.id);
    EXPECT_EQ(share.shareKey, "kelvo");
  }
}

TEST(UserShareObject, MaskOfOneBitNamesTheTargetAndAnyOtherNone) {
  struct Row {
    const char* name;
    int mask;
    int type;
    const char* id;
  };
  const Row rows[] = {
      {"WeChat timeline", 16, 4, "2_4_2"},
      {"SMS", 32, 5, "2_5_2"},
      {"two bits", 3, -1, "undefined"},
      {"zero", 0, -1, "undefined"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto share = UserShareObject::withShareParam(2, 2, row.mask, "act");
    EXPECT_EQ(share.shareType, row.type);
    EXPECT_EQ(share.shareId, row.id);
  }
}

TEST(UserShareObject, LinkTakesTheAmpersandFormWhenTheAddressHasAQuery) {
  UserShareObject share(8, 0, 4, "kelvo");
  EXPECT_EQ(share.linkWithShareParameters("http://h/p.html"), "http://h/p.html?s=8_4_0&k=kelvo");
  EXPECT_EQ(share.linkWithShareParameters("http://h/p.html?id=3"), "http://h/p.html?id=3&s=8_4_0&k=kelvo");
}

}  // namespace
}  // namespace kelvo
