/*
 * Checks three model conversions. DailyPaper keeps only the first address of an image array as its
 * picture, and none for an empty array. It turns milliseconds into seconds, so 1500 becomes 1.5. A
 * new DailyComment can be praised, has id 0 and a just-now time string, unescapes HTML entities in
 * its content, and passes an absent content through unchanged.
 */
#include <gtest/gtest.h>

#include "capture/model/PhotoSource.h"
#include "daily/model/DailyComment.h"
#include "daily/model/DailyPaper.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

TEST(DailyPaper, ImageArrayTakesTheFirstAddressAndAnEmptyListLeavesNoPicture) {
  DailyPaper paper;
  paper.setImageArray(Value::array());
  EXPECT_EQ(paper.image, nullptr);
  paper.setImageArray(Value{"http://img/1.jpg", "http://img/2.jpg"});
  ASSERT_TRUE(paper.image);
  EXPECT_EQ(paper.image->netURL(), "http://img/1.jpg");
}

TEST(DailyPaper, TimeMillisecondIsThousandthsOfSecondsSince1970) {
  DailyPaper paper;
  paper.setTimeMillisecond(1500);
  EXPECT_DOUBLE_EQ(paper.time, 1.5);
}

TEST(DailyComment, ANewCommentMayBePraisedAndWasWrittenJustNow) {
  DailyComment comment;
  EXPECT_TRUE(comment.praiseEnabled);
  EXPECT_EQ(comment.timeString, "刚刚");
  EXPECT_EQ(comment.commentID, 0);
  comment.setContent("a &amp; b");
  EXPECT_EQ(comment.content(), "a & b");
  comment.setContent(std::nullopt);
  EXPECT_EQ(comment.content(), std::nullopt);
}

}  // namespace
}  // namespace kelvo
