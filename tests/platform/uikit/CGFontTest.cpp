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

// A paragraph of Latin text is kept within a budget of its own: laid out
// again it is not shaped again, and typing one (a new paragraph at every
// key) pushes out older paragraphs, never the short runs of rows.
TEST(CGFont, AParagraphIsKeptWithinItsOwnBudgetAndPushesOutNoShortRun) {
  const auto font = freshFont();
  ASSERT_TRUE(font);
  font->setMaxShapedRunsForTesting(2);
  const auto row = font->shape(U"row");
  const std::u32string paragraph(CGFont::kMaxLineRunLength + 1, U'a');
  const auto typed = font->shape(paragraph);
  EXPECT_EQ(font->shape(paragraph), typed) << "a paragraph laid out again is not shaped again";
  // Room for about three such paragraphs: typing on pushes the first out.
  const std::size_t one = font->keptRunBytes();
  font->setMaxParagraphRunBytesForTesting(3 * one);
  std::u32string more = paragraph;
  for (int key = 0; key < 10; ++key) {
    more += U'b';
    font->shape(more);
  }
  EXPECT_EQ(font->shape(U"row"), row);
  EXPECT_LE(font->keptRunBytes(), 4 * one);
  EXPECT_EQ(font->shape(more), font->shape(more));
  const auto again = font->shape(paragraph);
  EXPECT_NE(again, typed);
  EXPECT_EQ(again->advances, typed->advances);
  // A line of the longest length counts as a row's run.
  const std::u32string line(CGFont::kMaxLineRunLength, U'a');
  const auto kept = font->shape(line);
  for (int key = 0; key < 10; ++key) font->shape(more + std::u32string(key + 1, U'c'));
  EXPECT_EQ(font->shape(line), kept);
}

// Typing 2,000 keys of Latin text shapes a paragraph one character longer at
// each key: what stays kept is a few megabytes, and the paragraph as it
// ends is kept, so it is not shaped again at its next layout.
TEST(CGFont, TypingALongParagraphKeepsAFewMegabytes) {
  const auto font = freshFont();
  ASSERT_TRUE(font);
  const std::u32string sentence = U"Then check the answer twice, because x = 4 fits 2x + 3 = 11. ";
  std::u32string typed;
  for (std::size_t key = 0; key < 2000; ++key) {
    typed += sentence[key % sentence.size()];
    font->shape(typed);
  }
  EXPECT_LE(font->keptRunBytes(), CGFont::kMaxParagraphRunBytes + (std::size_t{2} << 20));
  EXPECT_GT(font->keptRunBytes(), CGFont::kMaxParagraphRunBytes / 2) << "the cache is full, not idle";
  EXPECT_EQ(font->shape(typed), font->shape(typed));
}

// A paragraph bigger than the whole budget is shaped each time and pushes
// out no paragraph kept before it.
TEST(CGFont, AParagraphBiggerThanTheBudgetIsNotKept) {
  const auto font = freshFont();
  ASSERT_TRUE(font);
  const std::u32string small(CGFont::kMaxLineRunLength + 1, U'a');
  const auto kept = font->shape(small);
  font->setMaxParagraphRunBytesForTesting(2 * font->keptRunBytes());
  const std::u32string huge(50 * CGFont::kMaxLineRunLength, U'z');
  const auto first = font->shape(huge);
  EXPECT_NE(font->shape(huge), first);
  EXPECT_EQ(font->shape(small), kept);
}

}  // namespace
}  // namespace kelvo
