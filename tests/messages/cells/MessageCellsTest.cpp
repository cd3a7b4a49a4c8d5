// The message cells: row heights from the class measure agree with the
// filled frame, the stacks of the system notice, the unread background,
// the coloured subject of a request for help and the community and
// adoption texts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/config/RewardPibbetsStyleConfig.h"
#include "account/model/User.h"
#include "capture/model/AudioSource.h"
#include "kit/KitRegistration.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "messages/MessagesRegistration.h"
#include "messages/cells/AdoptCell.h"
#include "messages/cells/AtAskCell.h"
#include "messages/cells/CommunityCell.h"
#include "messages/cells/DiscussNormalCell.h"
#include "messages/cells/MessageCellsRegistration.h"
#include "messages/cells/MessageText.h"
#include "messages/cells/ReplyNormalCell.h"
#include "messages/cells/SystemMsgCell.h"
#include "messages/model/CommunityMessage.h"
#include "messages/model/ModuleMessage.h"
#include "community/model/CommunityArticle.h"
#include "community/model/CommunityComment.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"

namespace kelvo {
namespace {

constexpr const char* kOneLine = "第三边长为5。";
constexpr const char* kPicture = "http://img.example/a.jpg";

template <typename Cell>
std::shared_ptr<Cell> load(const std::string& nib) {
  auto objects = loadNibNamed(nib, nullptr);
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(objects.front());
}

class MessageCells : public ::testing::Test {
 protected:
  MessageCells() {
    clock_ = installManualClock();
    registerKit();
    registerMessages();
    registerMessageCells();
  }
  // Lets the pictures' cache look-ups end.
  ~MessageCells() override { RunLoop::main().advance(1); }

  std::shared_ptr<ManualClock> clock_;

  static std::shared_ptr<ReplyMessage> reply(std::optional<std::string> text, std::optional<std::string> picture,
                                             bool voice) {
    auto message = std::make_shared<ReplyMessage>();
    message->answer->content = UserTalking::talkingWithText(text, picture);
    if (voice) {
      message->answer->content->audio = std::make_shared<AudioSource>();
      message->answer->content->audio->setNetURL("http://voice.example/a.mp3");
    }
    return message;
  }
};

TEST_F(MessageCells, AReplyRowIsAsHighAsItsFilledCell) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    std::optional<std::string> picture;
    bool voice;
    // 0: the text's own height decides.
    CGFloat height;
  };
  const Case cases[] = {
      {"picture and a short text", kOneLine, kPicture, false, 145},
      {"picture, short text and voice", kOneLine, kPicture, true, 169},
      {"picture alone", std::nullopt, kPicture, false, 145},
      {"nothing", std::nullopt, std::nullopt, false, 71},
      {"nothing but a voice", std::nullopt, std::nullopt, true, 95},
      {"text alone", kOneLine, std::nullopt, false, 0},
      // Three lines of the small font stay under the thumbnail's height.
      {"long text and picture", "很长的回答，一行写不下，要折到第二行、第三行，最后还要省略。很长的回答，一行写不下。", kPicture,
       false, 145},
      {"long text alone", "很长的回答，一行写不下，要折到第二行、第三行，最后还要省略。很长的回答，一行写不下，还有很多。",
       std::nullopt, false, 0},
  };
  auto cell = load<ReplyNormalCell>(ReplyNormalCell::kNibName);
  ASSERT_TRUE(cell);
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    auto message = reply(row.text, row.picture, row.voice);
    const CGFloat measured = ReplyNormalCell::getCellHeight(message->answer->content);
    if (row.height > 0) {
      EXPECT_EQ(measured, row.height);
    } else {
      const bool picture = row.picture.has_value();
      const CGFloat text = MessageText::measure(row.text,
                                                picture ? CGRectMake(90, 56, w - 110, 14) : CGRectMake(10, 56, w - 30, 14),
                                                12, 3);
      EXPECT_DOUBLE_EQ(measured, text + 81);
    }
    cell->setCellData(*message);
    EXPECT_EQ(cell->frame().size.height, measured);
    EXPECT_EQ(cell->labelVoice->isHidden(), !row.voice);
    EXPECT_EQ(cell->imageThumb->isHidden(), !row.picture);
  }
}

TEST_F(MessageCells, AThumbnailRecordsItsAddressWithoutLoadingIt) {
  auto cell = load<ReplyNormalCell>(ReplyNormalCell::kNibName);
  const auto shown = cell->imageThumb->image();
  cell->setCellData(*reply(kOneLine, kPicture, false));
  EXPECT_EQ(cell->imageThumb->imageURL(), std::optional<std::string>("http://img.example/a_2.jpg"));
  EXPECT_EQ(cell->imageThumb->image(), shown);
}

TEST_F(MessageCells, TheHeaderNamesTheAnswererOrTheMascot) {
  auto cell = load<ReplyNormalCell>(ReplyNormalCell::kNibName);
  auto message = reply(kOneLine, std::nullopt, false);
  message->answer->answerer = std::make_shared<User>();
  message->answer->answerer->setUsername("小红");
  cell->setCellData(*message);
  EXPECT_EQ(cell->labelUserName->text(), "小红   回复你");
  message->messageType = 22;
  cell->setCellData(*message);
  EXPECT_EQ(cell->labelUserName->text(), "Kelvito   为你找到了参考答案");
}

TEST_F(MessageCells, TheUnreadBackgroundGoesWhenTheMessageIsReadAndRefilled) {
  auto cell = load<ReplyNormalCell>(ReplyNormalCell::kNibName);
  auto message = reply(kOneLine, std::nullopt, false);
  message->unReadNum = 1;
  cell->setCellData(*message);
  EXPECT_EQ(cell->imageViewBackground->image()->name(), BaseMessageCell::kUnreadBackground);
  message->unReadNum = 0;
  cell->setCellData(*message);
  EXPECT_EQ(cell->imageViewBackground->image()->name(), BaseMessageCell::kReadBackground);
  cell->setHighlighted(true);
  EXPECT_TRUE(cell->imageViewBackground->isHighlighted());
  cell->setHighlighted(false);
  cell->setSelected(true);
  EXPECT_TRUE(cell->imageViewBackground->isHighlighted());
}

TEST_F(MessageCells, ADiscussionShowsAVoiceOnlyForAComment) {
  auto cell = load<DiscussNormalCell>(DiscussNormalCell::kNibName);
  DiscussMessage message;
  message.commentAudioUrl = "http://voice.example/c.mp3";
  message.content = "为什么？";
  message.qExContent = "补充";
  message.messageType = 6;
  cell->setData(message);
  EXPECT_FALSE(cell->labelVoice->isHidden());
  EXPECT_EQ(cell->frame().size.height, DiscussNormalCell::getHeightWithMessage(message));
  message.messageType = 17;
  cell->setData(message);
  EXPECT_TRUE(cell->labelVoice->isHidden());
  message.messageType = 9;
  EXPECT_EQ(DiscussNormalCell::getHeightWithMessage(message), 71);
}

TEST_F(MessageCells, ARequestForHelpColoursItsSubjectAfterTheName) {
  auto cell = load<AtAskCell>(AtAskCell::kNibName);
  AtAskMessage message;
  message.senderName = "王小明";
  message.subject = Subject::subjectWithCourseId(2, "数学", 3, "初二");
  cell->setCellContentWithAtAskMessage(message);
  const auto& text = cell->labelContent->attributedText();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->string(), "王小明向我请教了一个初二数学问题");
  NSRange range;
  const auto subject = text->attributesAtIndex(10, range);
  EXPECT_EQ(range.location, 10u);
  EXPECT_EQ(range.length, 4u);
  ASSERT_TRUE(subject.foregroundColor);
  EXPECT_EQ(*subject.foregroundColor, UIColor::colorWithRed(0.32, 0.68, 0.87, 1));
  EXPECT_FALSE(text->attributesAtIndex(9).foregroundColor);
}

TEST_F(MessageCells, ACommunityReplySaysWhatItAnswers) {
  auto cell = load<CommunityCell>(CommunityCell::kNibName);
  CommunityMessage message;
  auto comment = std::make_shared<CommunityComment>();
  comment->setContent("我也是");
  comment->setImageURL("http://img.example/c.jpg");
  auto article = std::make_shared<CommunityArticle>();
  article->setContent("这道题怎么做");
  comment->setArticle(article);
  message.setCommunityComment(comment);
  message.quoteCommentId = -1;
  cell->setCellContentView(message);
  EXPECT_EQ(cell->labelReplyContent->text(), "[图片]我也是");
  EXPECT_EQ(cell->labelTopicContent->text(), "回复我的帖子:这道题怎么做");
  message.quoteCommentId = 0;
  cell->setCellContentView(message);
  EXPECT_EQ(cell->labelTopicContent->text(), "回复我的评论:这道题怎么做");
  EXPECT_EQ(CommunityCell::getCellContentHeight(message), 140);
}

TEST_F(MessageCells, AnAdoptionShowsItsRewardAndItsRowFitsItsContent) {
  auto cell = load<AdoptCell>(AdoptCell::kAdoptNibName);
  AdoptMessage message;
  message.content = kOneLine;
  message.imgUrl = kPicture;
  message.awardPibbet = 5;
  EXPECT_EQ(AdoptCell::getContentViewHeight(message.content, message.imgUrl, message.voiceUrl), 79);
  EXPECT_EQ(AdoptCell::getCellHeightWithMessage(message), 179);
  EXPECT_EQ(cell->layoutContentView(message.content, message.imgUrl, message.voiceUrl), 139);
  cell->setCellContentWithMessage(message);
  EXPECT_FALSE(cell->labelAward->isHidden());
  EXPECT_EQ(cell->labelAward->text(), "5");
  EXPECT_LT(CGRectGetMaxX(cell->labelAward->frame()), cell->imageViewPibbet->frame().origin.x);
  message.awardPibbet = 0;
  cell->setCellContentWithMessage(message);
  EXPECT_TRUE(cell->labelAward->isHidden());
  EXPECT_TRUE(cell->imageViewPibbet->isHidden());
}

TEST_F(MessageCells, ABestAnswerWithoutARecommenderShowsNoHead) {
  auto cell = load<AdoptCell>(AdoptCell::kBestNibName);
  BestAnswerMessage message;
  message.recommendUser = std::make_shared<User>();
  cell->setCellContentWithMessage(message);
  EXPECT_TRUE(cell->viewHead->isHidden());
  EXPECT_FALSE(cell->viewNotHead->isHidden());
  message.recommendUser->userId = "30021";
  cell->setCellContentWithMessage(message);
  EXPECT_FALSE(cell->viewHead->isHidden());
}

TEST_F(MessageCells, ANoticeStacksItsPartsSixApart) {
  auto cell = load<SystemMsgCell>(SystemMsgCell::kNibName);
  cell->initSubViewStyles();
  KxSystemMessage message;
  message.text = "你的回答未通过审核。";
  message.photoURL = kPicture;
  message.audioURL = "http://voice.example/n.mp3";
  message.messageSort = 2;
  message.displayType = 5;
  cell->setData(message);
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  const CGFloat text = MessageText::measure(message.text, CGRectMake(9, 36, w - 30, 12), 12, 0);
  EXPECT_EQ(SystemMsgCell::getHeightWithData(message), text + 258);
  const CGFloat textBottom = CGRectGetMaxY(cell->remixMsgContentLabel->frame());
  EXPECT_DOUBLE_EQ(cell->systemImgContent->frame().origin.y, textBottom + 6);
  EXPECT_EQ(cell->systemImgContent->frame().size.width, 106);
  EXPECT_DOUBLE_EQ(cell->audioLabel->frame().origin.y, CGRectGetMaxY(cell->systemImgContent->frame()) + 6);
  EXPECT_DOUBLE_EQ(cell->reviewTipLabel->frame().origin.y, CGRectGetMaxY(cell->audioLabel->frame()) + 6);
  EXPECT_DOUBLE_EQ(cell->dateLabel->frame().origin.y, CGRectGetMaxY(cell->reviewTipLabel->frame()) + 6);
  EXPECT_LE(CGRectGetMaxY(cell->dateLabel->frame()), SystemMsgCell::getHeightWithData(message));
  EXPECT_EQ(cell->messageMarkLabel->text(), "审核");

  message.displayType = 2;
  message.messageSort = 0;
  message.audioURL.reset();
  cell->setData(message);
  EXPECT_EQ(cell->systemImgContent->frame().size.width, 280);
  EXPECT_TRUE(cell->reviewTipLabel->isHidden());
  EXPECT_DOUBLE_EQ(cell->dateLabel->frame().origin.y, CGRectGetMaxY(cell->systemImgContent->frame()) + 6);
}

TEST_F(MessageCells, AnUnknownDisplayTypeIsAGreyNotice) {
  struct Case {
    std::int64_t type;
    const char* image;
    const char* text;
  };
  for (const Case& row : {Case{2, "image_system_message_yellow", "活动"}, Case{3, "image_system_message_blue", "任务"},
                          Case{4, "image_system_message_green", "达人"}, Case{5, "image_system_message_red", "审核"},
                          Case{1, "image_system_message_gray", "通知"}, Case{7, "image_system_message_gray", "通知"}}) {
    SCOPED_TRACE(row.type);
    const auto mark = SystemMsgCell::markForDisplayType(row.type);
    EXPECT_STREQ(mark.imageName, row.image);
    EXPECT_STREQ(mark.text, row.text);
  }
}

}  // namespace
}  // namespace kelvo
