// The teacher question and answer cells: heights from the layout, the
// teacher's defaults, the reply lines and the voice area.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TeacherTestSupport.h"
#include "account/master/TeacherInfo.h"
#include "capture/model/AudioSource.h"
#include "capture/voice/AudioPlayerManager.h"
#include "discussion/teacher/TeacherAnswerCell.h"
#include "discussion/teacher/TeacherQuestionCell.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/UserTalking.h"

namespace kelvo::testing {
namespace {

class TeacherCells : public TeacherOverLoopback {
 protected:
  static std::shared_ptr<UserTalking> talking(const std::string& text, const std::string& photo = "",
                                              bool voice = false) {
    auto made = UserTalking::talkingWithText(text, photo);
    if (voice) {
      made->audio = std::make_shared<AudioSource>();
      made->audio->setNetURL(std::string("http://127.0.0.1/v.mp3"));
    }
    return made;
  }
  static std::shared_ptr<TeacherAnswerCell> answerCell() {
    return std::dynamic_pointer_cast<TeacherAnswerCell>(loadNibNamed(TeacherAnswerCell::kNibName, nullptr).front());
  }
  static std::shared_ptr<User> teacher() {
    auto user = std::make_shared<User>();
    user->userId = "t1";
    user->setUsername("周老师本人");
    user->isTeacher = true;
    return user;
  }
};

TEST_F(TeacherCells, QuestionHeightFollowsTextAndPicture) {
  const std::string text = "一个很长的问题，长到要折成好几行才能放下，看看高度是不是跟着文字一起变高了呢";
  const CGFloat textHeight = KXRemixView::getTextHeight(
      text, CGRectMake(15, 40, UIScreen::mainScreen()->bounds().size.width - 30, 14), 13);
  ASSERT_GT(textHeight, 20);  // more than one line
  auto asked = askedQuestion();
  asked->content = talking(text);
  EXPECT_DOUBLE_EQ(TeacherQuestionCell::getHeightWithQuestion(asked), 40 + textHeight + 12);
  asked->content = talking(text, "http://127.0.0.1/p.png");
  EXPECT_DOUBLE_EQ(TeacherQuestionCell::getHeightWithQuestion(asked), 40 + textHeight + 69 + 12);
  asked->content = talking("");
  EXPECT_DOUBLE_EQ(TeacherQuestionCell::getHeightWithQuestion(asked), 52);
  asked->content = nullptr;
  EXPECT_DOUBLE_EQ(TeacherQuestionCell::getHeightWithQuestion(asked), 0);
  EXPECT_DOUBLE_EQ(TeacherQuestionCell::getHeightWithQuestion(nullptr), 0);
}

TEST_F(TeacherCells, QuestionWithAPictureTellsTheListAndPlacesItUnderTheText) {
  std::string shown;
  auto token = NotificationCenter::defaultCenter()->addObserver(
      TeacherQuestionCell::kSetImageShowNotification, nullptr, [&](const Notification& n) {
        shown = n.userInfo()[TeacherQuestionCell::kShowQuestionIdKey].get<std::string>();
      });
  auto cell = std::dynamic_pointer_cast<TeacherQuestionCell>(loadNibNamed(TeacherQuestionCell::kNibName, nullptr).front());
  auto asked = askedQuestion();
  asked->content = talking("", "http://127.0.0.1/p.png");
  cell->setTeacherQuestion(asked);
  NotificationCenter::defaultCenter()->removeObserver(token);
  EXPECT_EQ(shown, kQuestionId);
  EXPECT_TRUE(cell->remixViewContent->isHidden());
  EXPECT_FALSE(cell->viewImageContent->isHidden());
  EXPECT_DOUBLE_EQ(cell->viewImageContent->frame().origin.y, 40);
  // The closing strip ends at the cell's height.
  EXPECT_DOUBLE_EQ(CGRectGetMaxY(cell->imageViewBottom->frame()), TeacherQuestionCell::getHeightWithQuestion(asked));
}

TEST_F(TeacherCells, TeacherDefaultsAndReplyLines) {
  auto cell = answerCell();
  auto card = std::make_shared<TeacherInfo>();
  card->teacherName = "周老师";
  cell->setTeacherWithTalking(talking("解答"), teacher(), "刚刚", card, true);
  EXPECT_FALSE(cell->viewTeacherInfo->isHidden());
  EXPECT_TRUE(cell->viewUserInfo->isHidden());
  EXPECT_EQ(cell->labelTeacherName->text(), "周老师");
  EXPECT_EQ(cell->labelTeacherIdentity->text(), "Kelvo高级老师");
  // Without a card the teacher's own name shows, and no identity.
  cell->setTeacherWithTalking(talking("解答"), teacher(), "刚刚", nullptr, true);
  EXPECT_EQ(cell->labelTeacherName->text(), "周老师本人");
  EXPECT_EQ(cell->labelTeacherIdentity->text(), "Kelvo高级老师");
  card->teacherName.clear();
  cell->setTeacherWithTalking(talking("解答"), teacher(), "刚刚", card, true);
  EXPECT_EQ(cell->labelTeacherName->text(), "Kelvo高级老师");

  cell->setTeacherWithTalking(talking("我问"), me, "刚刚", card, true);
  EXPECT_TRUE(cell->viewTeacherInfo->isHidden());
  EXPECT_EQ(cell->labelUserReplyTip->text(), "我的回复：");
  cell->setTeacherWithTalking(talking("他问"), other, "刚刚", card, true);
  EXPECT_EQ(cell->labelUserReplyTip->text(), "王小明同学的回复：");
}

TEST_F(TeacherCells, VoiceAreaPlaceAndTheHintForOthers) {
  auto cell = answerCell();
  // A voice alone sits at y 50.
  cell->setTeacherWithTalking(talking("", "", true), teacher(), "刚刚", nullptr, false);
  EXPECT_FALSE(cell->viewPlayerBackground->isHidden());
  EXPECT_DOUBLE_EQ(cell->viewPlayerBackground->frame().origin.y, 50);
  EXPECT_DOUBLE_EQ(cell->viewPlayerBackground->frame().size.height, 50);
  // Someone who may not hear it sees the hint in place of a player.
  ASSERT_EQ(cell->viewAudioPlayer->subviews().size(), 1u);
  auto hint = std::dynamic_pointer_cast<UILabel>(cell->viewAudioPlayer->subviews().front());
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->text(), "[语音回答-只对提问者可见]");
  // Under a picture; the hint is not kept from before.
  cell->setTeacherWithTalking(talking("", "http://127.0.0.1/p.png", true), teacher(), "刚刚", nullptr, false);
  EXPECT_DOUBLE_EQ(cell->viewPlayerBackground->frame().origin.y, CGRectGetMaxY(cell->viewImageContent->frame()) + 5);
  EXPECT_EQ(cell->viewAudioPlayer->subviews().size(), 1u);
  // Heights: 45 + 69 with a picture + 55 with a voice + 13.
  EXPECT_DOUBLE_EQ(TeacherAnswerCell::getHeightWithTalking(talking("", "http://127.0.0.1/p.png", true)),
                   45 + 69 + 55 + 13);
  cell->setTeacherWithTalking(talking("只有文字"), teacher(), "刚刚", nullptr, false);
  EXPECT_TRUE(cell->viewPlayerBackground->isHidden());
}

// The asker hears the voice: the player takes the holder's frame, narrower
// than its own, and keeps all of itself inside it.
TEST_F(TeacherCells, TheAskersPlayerFitsItsHolder) {
  auto cell = answerCell();
  auto players = std::make_shared<AudioPlayerManager>();
  cell->setPlayerManager(players);
  cell->setTeacherWithTalking(talking("", "", true), teacher(), "刚刚", nullptr, true);
  ASSERT_EQ(cell->viewAudioPlayer->subviews().size(), 1u);
  const auto player = cell->viewAudioPlayer->subviews().front();
  const CGRect holder = cell->viewAudioPlayer->bounds();
  EXPECT_DOUBLE_EQ(player->frame().size.width, holder.size.width);
  EXPECT_DOUBLE_EQ(player->frame().size.height, holder.size.height);
  player->layoutIfNeeded();
  for (const auto& part : player->subviews()) {
    if (part->isHidden()) continue;
    EXPECT_LE(CGRectGetMaxX(part->frame()), holder.size.width);
    EXPECT_GE(part->frame().origin.x, 0);
  }
}

}  // namespace
}  // namespace kelvo::testing
