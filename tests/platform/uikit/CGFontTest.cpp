#include "platform/uikit/CGFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kelvo {
namespace {

// A font of the test's own, so a small cache bound touches no other test.
std::shared_ptr<CGFont> freshFont() {
  const auto system = CGFont::systemFont();
  if (!system) return nullptr;
  return CGFont::fontWithPath(system->path());
}

TEST(CGFont, AShapedRunIsKeptWhileItIsInUse) {
  const auto font = freshFont();
  ASSERT_TRUE(font) << "the platform's font file is missing (scripts/setup installs it)";
  font->setMaxShapedRunsForTesting(3);
  const auto title = font->shape(U"标题");
  font->shape(U"一");
  font->shape(U"二");
  // The title is used again before the cache fills, so the next new text
  // pushes out the one unused longest ("一"), not the title.
  EXPECT_EQ(font->shape(U"标题"), title);
  font->shape(U"三");
  EXPECT_EQ(font->shape(U"标题"), title);
  const auto two = font->shape(U"二");
  EXPECT_EQ(font->shape(U"二"), two);
}

TEST(CGFont, AFullCacheLetsGoOfTheLeastRecentlyUsedRunOnly) {
  const auto font = freshFont();
  ASSERT_TRUE(font);
  font->setMaxShapedRunsForTesting(2);
  const auto a = font->shape(U"a");
  const auto b = font->shape(U"b");
  font->shape(U"c");  // "a" goes
  EXPECT_EQ(font->shape(U"c"), font->shape(U"c"));
  EXPECT_EQ(font->shape(U"b"), b);
  const auto again = font->shape(U"a");  // shaped anew; "c" goes
  EXPECT_NE(again, a);
  // Shaped anew, the run measures the same.
  EXPECT_EQ(again->advances, a->advances);
  EXPECT_EQ(font->shape(U"b"), b);
}

TEST(CGFont, ARunShapedTwiceUnderABoundOfOneStaysTheSame) {
  const auto font = freshFont();
  ASSERT_TRUE(font);
  font->setMaxShapedRunsForTesting(0);  // taken as 1
  const auto run = font->shape(U"x");
  EXPECT_EQ(font->shape(U"x"), run);
  font->shape(U"y");
  EXPECT_NE(font->shape(U"x"), run);
}

// Typing a paragraph of Latin text shapes the whole paragraph anew at each
// key: none of those runs is kept, and the runs of rows stay.
TEST(CGFont, ALongRunIsShapedEachTimeAndPushesOutNoShortOne) {
  const auto font = freshFont();
  ASSERT_TRUE(font);
  font->setMaxShapedRunsForTesting(2);
  const auto row = font->shape(U"row");
  const std::u32string paragraph(CGFont::kMaxKeptRunLength + 1, U'a');
  const auto typed = font->shape(paragraph);
  font->shape(paragraph + U'b');
  EXPECT_EQ(font->shape(U"row"), row);
  const auto again = font->shape(paragraph);
  EXPECT_NE(again, typed);
  EXPECT_EQ(again->advances, typed->advances);
  // A run of the longest kept length is kept.
  const std::u32string line(CGFont::kMaxKeptRunLength, U'a');
  EXPECT_EQ(font->shape(line), font->shape(line));
}

}  // namespace
}  // namespace kelvo
