// The own-list rows with real text metrics: the class heights the table
// asks for agree with the rows' laid-out heights for every content case,
// the question row shows the right count and mark, and the list merge keeps
// one entry per id.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "capture/model/AudioSource.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "qa/model/UserAnswer.h"
#include "support/SettleMainQueue.h"
#include "support/SettleNetwork.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "user/lists/UserAnswerCell.h"
#include "user/lists/UserListRows.h"
#include "user/lists/UserQuestionCell.h"
#include "user/screen/UserScreensRegistration.h"

namespace kelvo {
namespace {

// Checks the own-list rows loaded from their nibs with real text metrics. For question and answer
// rows, the height after `setCellStyle` must equal what the class-level `getCellHeight` reports
// for the same model, so the table's row heights agree with the laid-out rows. The question cases
// cover text, picture, both and neither, plus the three-line cap on text beside a picture; a
// second table maps the counts and appraisal to the count text, marks and labels. The merge test
// checks that `mergeById` appends only ids it does not hold yet. Tests that may fetch thumbnails
// settle the network and the main queue before they end.
constexpr const char* kOneLine = "浮力的大小和什么有关？";
// Long enough to run past three lines beside the picture, so it exercises the cap.
constexpr const char* kLong =
    "“床前明月光”的下一句是什么？这首诗表达了作者怎样的思想感情？请结合全诗分析，写出你的理解，不少于五十字。";
constexpr const char* kPicture = "http://img.example/q.jpg";

// Every question gets id "1"; `talkingWithText` builds the content from whichever of text and
// photo are present.
std::shared_ptr<UserQuestion> question(std::int64_t type, std::optional<std::string> text,
                                       std::optional<std::string> photo) {
  auto q = std::make_shared<UserQuestion>();
  q->questionId = "1";
  q->type = type;
  q->content = UserTalking::talkingWithText(std::move(text), std::move(photo));
  return q;
}

// Screens are registered before each load so the row's nib name can be resolved; no owner is
// passed.
template <typename Row>
std::shared_ptr<Row> loadRow(const char* name) {
  registerUserScreens();
  return user_list_rows::loadRow<Row>(name, nullptr);
}

// Fixed heights: 95.5 with neither part, and 169.5 whenever the picture sets the height, alone or
// with one line of text.
TEST(UserQuestionCell, ClassHeightEqualsTheLaidOutHeightForEveryContentCase) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    std::optional<std::string> photo;
    std::optional<CGFloat> expected;  // set where the height is fixed
  };
  const Case cases[] = {
      {"neither", std::nullopt, std::nullopt, 95.5},
      {"picture only", std::nullopt, kPicture, 169.5},
      {"one line beside a picture", kOneLine, kPicture, 169.5},
      {"three lines beside a picture", kLong, kPicture, std::nullopt},
      {"one line", kOneLine, std::nullopt, std::nullopt},
      {"three lines", kLong, std::nullopt, std::nullopt},
  };
  auto row = loadRow<UserQuestionCell>(UserQuestionCell::kName);
  ASSERT_TRUE(row);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto q = question(1, c.text, c.photo);
    row->setCellStyle(q);
    const CGFloat height = UserQuestionCell::getCellHeight(*q);
    // The laid-out frame must match the class height the table uses for the same question.
    EXPECT_EQ(row->frame().size.height, height);
    if (c.expected) {
      EXPECT_EQ(height, *c.expected);
    }
    // Each part is hidden exactly when its input is absent.
    EXPECT_EQ(row->remixQuestionContent->isHidden(), !c.text);
    EXPECT_EQ(row->questionPic->isHidden(), !c.photo);
  }
  // Three lines beside the picture outgrow it; the text view stops at three.
  const CGFloat three = UserQuestionCell::getRemixLabelWithImageHeight(std::string(kLong));
  // 169.5 is 105.5 + 64, the fixed picture case; three lines reach at least 64, so that row
  // becomes the text height plus 105.5.
  EXPECT_GE(three, 64);
  EXPECT_EQ(UserQuestionCell::getCellHeight(*question(1, kLong, kPicture)), three + 105.5);
  // Doubling the text leaves the height unchanged, which shows the text view stops at three lines.
  EXPECT_EQ(UserQuestionCell::getRemixLabelWithImageHeight(std::string(kLong) + kLong), three);
  // The thumbnails asked for come back (or fail) before the test ends.
  testing::settleNetwork();
  testing::settleMainQueue();
}

// E.g. 3 new answers show "+3" in place of the count, 120 answers show "..." and type 3 hides the
// badge; for type 2, appraisedType 2 and 1 give different green marks, and 0 with answers shows
// the red mark.
TEST(UserQuestionCell, CountsMarksAndKindFollowTheQuestion) {
  struct Case {
    const char* name;
    std::int64_t type, answerCnt, newAnswerCnt, adoptCnt, appraisedType;
    const char* count;
    const char* green;  // null: hidden
    const char* red;
    bool badge, teacherLabel;
  };
  const Case cases[] = {
      {"new answers", 1, 10, 3, 0, 0, "+3", nullptr, "待采纳", true, false},
      {"too many to count", 1, 120, 0, 1, 0, "...", "已解决", nullptr, true, false},
      {"photo search without answers", 3, 0, 0, 0, 0, "0", "已解决", nullptr, false, false},
      {"teacher question evaluated", 2, 2, 0, 0, 2, "2", "已评价", nullptr, true, true},
      {"teacher question satisfied", 2, 1, 0, 0, 1, "1", "已解决", nullptr, true, true},
      {"teacher question awaiting", 2, 1, 0, 0, 0, "1", nullptr, "待采纳", true, true},
      {"ordinary question without answers", 1, 0, 0, 0, 0, "0", nullptr, nullptr, true, false},
  };
  auto row = loadRow<UserQuestionCell>(UserQuestionCell::kName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto q = question(c.type, kOneLine, std::nullopt);
    q->answerCnt = c.answerCnt;
    q->newAnswerCnt = c.newAnswerCnt;
    q->adoptCnt = c.adoptCnt;
    q->appraisedType = c.appraisedType;
    row->setCellStyle(q);
    EXPECT_EQ(row->answerAmt->text(), c.count);
    EXPECT_EQ(row->imageViewAdopt->isHidden(), c.green == nullptr);
    if (c.green) {
      EXPECT_EQ(row->labelAdopt->text(), c.green);
    }
    EXPECT_EQ(row->imageViewAwait->isHidden(), c.red == nullptr);
    if (c.red) {
      EXPECT_EQ(row->labelAwait->text(), c.red);
    }
    EXPECT_EQ(row->answerNumView->isHidden(), !c.badge);
    EXPECT_EQ(row->vipTipsLabel->isHidden(), !c.teacherLabel);
    // With no answers the teacher label moves into the await mark's place; otherwise it sits to
    // the right of the adopt mark.
    if (c.answerCnt == 0) {
      EXPECT_EQ(row->vipTipsLabel->frame().origin.x, row->imageViewAwait->frame().origin.x);
    } else {
      EXPECT_GT(row->vipTipsLabel->frame().origin.x, CGRectGetMaxX(row->imageViewAdopt->frame()));
    }
  }
  // Type 3 sets the subject label to its fixed photo-search text.
  row->setCellStyle(question(3, std::nullopt, kPicture));
  EXPECT_EQ(row->subjectLabel->text(), "拍照搜题");
  testing::settleNetwork();
  testing::settleMainQueue();
}

// These two sources let a case choose a voice part that is empty or not without any real audio.
class EmptyVoice : public AudioSource {
 public:
  bool empty() const override { return true; }
};

class SomeVoice : public AudioSource {
 public:
  bool empty() const override { return false; }
};

// Floats are compared with EXPECT_FLOAT_EQ here, because answer heights add measured text from
// both the question and the answer.
TEST(UserAnswerCell, ClassHeightEqualsTheLaidOutHeight) {
  struct Case {
    const char* name;
    std::optional<std::string> qText, qPhoto, aText, aPhoto;
    std::shared_ptr<AudioSource> voice;
  };
  const Case cases[] = {
      {"question text, empty answer", kOneLine, std::nullopt, std::nullopt, std::nullopt, nullptr},
      {"picture question, text answer", std::nullopt, kPicture, kLong, std::nullopt, nullptr},
      {"everything", kLong, kPicture, kLong, kPicture, std::make_shared<SomeVoice>()},
      {"empty voice part", kOneLine, std::nullopt, kOneLine, std::nullopt, std::make_shared<EmptyVoice>()},
  };
  auto row = loadRow<UserAnswerCell>(UserAnswerCell::kName);
  ASSERT_TRUE(row);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = std::make_shared<UserAnswer>();
    answer->question = question(1, c.qText, c.qPhoto);
    answer->content = UserTalking::talkingWithText(c.aText, c.aPhoto);
    answer->content->audio = c.voice;
    row->setCellStyle(answer);
    EXPECT_FLOAT_EQ(row->frame().size.height, UserAnswerCell::getCellHeight(*answer));
    // The audio tip shows only for a voice part that is present and not empty.
    EXPECT_EQ(row->aAudioTips->isHidden(), !(c.voice && !c.voice->empty()));
  }
  testing::settleNetwork();
  testing::settleMainQueue();
  // A text-only question with an empty answer: its text + 91.
  auto bare = std::make_shared<UserAnswer>();
  bare->question = question(1, kOneLine, std::nullopt);
  // The question text is measured 267 wide at the cell's font, and the empty answer adds a fixed
  // 91.
  const CGFloat questionText =
      KXRemixView::getTextHeight(std::string(kOneLine), CGRectMake(10, 10, 267, 17), UserAnswerCell::kFontSize);
  EXPECT_FLOAT_EQ(UserAnswerCell::getCellHeight(*bare), questionText + 91);
}

// Merging a page of 2, 3, 3, 4 into 1, 2 drops the repeated 2 and the second 3, giving 1, 2, 3, 4
// in first-seen order.
TEST(UserListRows, MergeKeepsOneEntryPerIdInPageOrder) {
  auto make = [](const char* id) {
    auto q = std::make_shared<UserQuestion>();
    q->questionId = id;
    return std::static_pointer_cast<KVCObject>(q);
  };
  user_list_rows::Items list{make("1"), make("2")};
  user_list_rows::mergeById<UserQuestion>(list, {make("2"), make("3"), make("3"), make("4")},
                                          [](const UserQuestion& q) { return q.questionId; });
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(*std::static_pointer_cast<UserQuestion>(list[2])->questionId, "3");
  EXPECT_EQ(*std::static_pointer_cast<UserQuestion>(list[3])->questionId, "4");
}

}  // namespace
}  // namespace kelvo
