// The discussion's chat bubbles: heights from the row alone that match the
// filled cells, skins and default looks by side, the send states of a new
// follow-up with its resend, and what a viewer may hear and copy.
#include "discussion/screen/bubble/LeftFlexoCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "capture/model/AudioSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "discussion/BubblePlayer.h"
#include "discussion/KXBubbleManager.h"
#include "kit/image/KXImageView.h"
#include "discussion/screen/DiscussionScreensRegistration.h"
#include "discussion/screen/InquiryPlayerManager.h"
#include "discussion/screen/InquiryPlayerViewController.h"
#include "discussion/screen/ViewingInquiry.h"
#include "discussion/screen/bubble/RightFlexoCell.h"
#include "kit/text/KXRemixView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "QuestionOverLoopback.h"

namespace kelvo {
namespace {

using testing::Reply;

class ChatBubbles : public testing::QuestionOverLoopback {
 protected:
  // Screens are registered before any cell nib is loaded. `other` writes the answer and `me`
  // proposes the question, so `me` is the asker in these tests.
  ChatBubbles() {
    registerCaptureScreens();
    registerDiscussionScreens();
    other = std::make_shared<User>();
    other->userId = kOtherUserId;
    other->setUsername("小王");
    answer = std::make_shared<UserAnswer>();
    answer->answerId = 88;
    answer->answerer = other;
    answer->question = question;
    question->proposer = me;
    window->makeKeyAndVisible();
  }
  // Resets the event simulator so taps do not carry into the next test.
  ~ChatBubbles() override { UIEventSimulator::resetForTesting(); }

  std::shared_ptr<ViewingInquiry> row(const std::shared_ptr<User>& writer, const std::string& text,
                                      const std::string& photo = {}, bool voice = false) {
    auto entry = std::make_shared<Discuss>();
    entry->answer = answer;
    entry->inquirer = writer;
    // An empty `photo` means no picture.
    entry->content = UserTalking::talkingWithText(text, photo.empty() ? std::nullopt : std::optional(photo));
    if (voice) {
      entry->content->audio = std::make_shared<AudioSource>();
      // The counter gives every voice clip its own address, so no two rows in a test share one.
      entry->content->audio->setNetURL("http://files.example/v/" + std::to_string(++clips) + ".mp3");
    }
    entry->submitTime = "12-01 10:30";
    entry->inquiryState = Discuss::kLoaded;
    auto r = std::make_shared<ViewingInquiry>();
    r->setInquiry(entry);
    return r;
  }
  // The player manager is set before the data, so filling the cell uses the fixture's `players`.
  // Adding to the window puts the cell on screen for taps.
  std::shared_ptr<LeftFlexoCell> leftCell(const std::shared_ptr<ViewingInquiry>& r, bool hideVoice = false) {
    auto cell = std::dynamic_pointer_cast<LeftFlexoCell>(loadNibNamed(LeftFlexoCell::kNibName, nullptr).front());
    cell->setManager(players);
    cell->setCellData(r, hideVoice);
    window->addSubview(cell);
    return cell;
  }
  std::shared_ptr<RightFlexoCell> rightCell(const std::shared_ptr<ViewingInquiry>& r) {
    auto cell = std::dynamic_pointer_cast<RightFlexoCell>(loadNibNamed(RightFlexoCell::kNibName, nullptr).front());
    cell->setManager(players);
    cell->setCellData(r);
    window->addSubview(cell);
    return cell;
  }

  std::shared_ptr<User> other;
  std::shared_ptr<UserAnswer> answer;
  std::shared_ptr<InquiryPlayerManager> players = std::make_shared<InquiryPlayerManager>();
  std::shared_ptr<UIWindow> window = UIWindow::create();
  int clips = 0;
};

TEST_F(ChatBubbles, RowHeightsComeFromTheRowAndMatchTheFilledCells) {
  const std::string longText(120, 'x');
  struct Row {
    const char* name;
    std::string text;
    std::string photo;
    bool voice;
    bool addressee;
    // A value of 0 skips the exact check; the cell must still match the measured height.
    CGFloat left;   // 0: whatever the text measures
    CGFloat right;
  };
  const std::vector<Row> rows = {
      {"voice only", "", "", true, false, 121, 101},
      {"a picture only", "", "http://img.example/p/1.jpg", false, false, 15 + 74 + 25 + 20 + 10 + 1,
       15 + 74 + 25 + 10 + 1},
      {"a picture and an addressee", "", "http://img.example/p/1.jpg", false, true, 40 + 74 + 25 + 20 + 10 + 1,
       40 + 74 + 25 + 10 + 1},
      {"short text", "好的", "", false, false, 0, 0},
      {"long text, picture and voice", longText, "http://img.example/p/2.jpg", true, true, 0, 0},
      {"nothing at all", "", "", false, false, 1, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto left = row(other, r.text, r.photo, r.voice);
    auto right = row(me, r.text, r.photo, r.voice);
    if (r.addressee) {
      left->inquiry()->toUserName = right->inquiry()->toUserName = "小李";
      left->inquiry()->toUserId = right->inquiry()->toUserId = "31";
    }
    // Heights are computed from the row alone, before any cell exists.
    const CGFloat leftHeight = LeftFlexoCell::getCellHeight(*left);
    const CGFloat rightHeight = RightFlexoCell::getCellHeight(*right);
    if (r.left != 0) {
      EXPECT_EQ(leftHeight, r.left);
    }
    if (r.right != 0) {
      EXPECT_EQ(rightHeight, r.right);
    }
    // The filled cell's frame must be exactly the height computed from the row.
    EXPECT_EQ(leftCell(left)->frame().size.height, leftHeight);
    EXPECT_EQ(rightCell(right)->frame().size.height, rightHeight);
  }
  // A content view's floor: a left bubble is never under 40 high; a right
  // one has none.
  EXPECT_EQ(LeftContentView::getViewContent(*row(other, "")), 60);
  EXPECT_EQ(RightContentView::getViewContent(*row(me, "")), 40);
}

TEST_F(ChatBubbles, LocalPictureNotYetUploadedShowsAndCountsOnTheRight) {
  auto r = row(me, "");
  r->setImage(cameraPhoto()->image());
  // A local image not yet uploaded counts like a remote picture on the right: 15 + 74 + 25 + 10 +
  // 1 = 125.
  EXPECT_EQ(RightFlexoCell::getCellHeight(*r), 15 + 74 + 25 + 10 + 1);
  auto cell = rightCell(r);
  EXPECT_FALSE(cell->rightContentView()->viewImage->isHidden());
  EXPECT_EQ(cell->rightContentView()->imageViewContent->image(), r->image());
}

TEST_F(ChatBubbles, ShortTextMakesANarrowBubbleNeverNarrowerThanFifty) {
  auto r = row(other, ".");
  // With no submit time, the bubble's size depends on the text alone.
  r->inquiry()->submitTime = "";
  auto cell = leftCell(r);
  // A single "." is clamped up to a width of 50.
  EXPECT_EQ(cell->leftContentView()->viewBubble->frame().size.width, 50);
  EXPECT_GE(cell->leftContentView()->viewBubble->frame().size.height, 40);
  auto wide = leftCell(row(other, "这一行字要比五十点宽得多"));
  EXPECT_GT(wide->leftContentView()->viewBubble->frame().size.width, 50);
}

TEST_F(ChatBubbles, AddresseeLineNamesMeOrTheOtherUser) {
  struct Row {
    const char* name;
    std::optional<std::string> toUserId;
    std::optional<std::string> toUserName;
    std::optional<std::string> line;
    CGFloat textY;
  };
  const std::vector<Row> rows = {
      {"to me", std::string(kUserId), std::string("小李"), std::string("对 我 说:"), 40},
      {"to someone else", std::string("31"), std::string("小张"), std::string("对 小张 说:"), 40},
      {"to nobody", std::nullopt, std::nullopt, std::nullopt, 15},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto entry = row(other, "看这里");
    entry->inquiry()->toUserId = r.toUserId;
    entry->inquiry()->toUserName = r.toUserName;
    auto view = leftCell(entry)->leftContentView();
    EXPECT_EQ(!view->labelToUserName->isHidden(), r.line.has_value());
    if (r.line) {
      EXPECT_EQ(view->labelToUserName->text(), *r.line);
    }
    EXPECT_EQ(view->discussContent->frame().origin.y, r.textY);
  }
}

TEST_F(ChatBubbles, OnlyAFailedFollowUpIsResentByATap) {
  // A resend is answered with code 0, which moves the entry to sent.
  server.route("POST", "/mobile/achat.json", Reply::json(envelope(0, {{"msgId", 7}})));
  struct Row {
    const char* name;
    std::int32_t state;
    const char* date;
    bool redShown;
  };
  const std::vector<Row> rows = {
      {"sending", Discuss::kSending, "发送中...", false},
      {"sent", Discuss::kSent, "刚刚", false},
      {"loaded", Discuss::kLoaded, "12-01 10:30", false},
      {"failed", Discuss::kSendFailed, "发送失败", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    server.clearRecords();
    auto entry = row(me, "再问一句");
    entry->inquiry()->inquiryState = r.state;
    auto cell = rightCell(entry);
    auto view = cell->rightContentView();
    // Each state's date label: sending and failed have their own words, sent shows a just-now
    // label, and loaded shows its submit time.
    EXPECT_EQ(view->labelDate->text(), r.date);
    EXPECT_EQ(!view->redFail->isHidden(), r.redShown);
    if (r.redShown) {
      // The red failure mark sits fully left of the bubble.
      EXPECT_LT(CGRectGetMaxX(view->redFail->frame()), view->viewBubble->frame().origin.x) << "beside the bubble";
    }
    UIEventSimulator::tapView(view->imageViewBubble);
    if (r.state == Discuss::kSendFailed) {
      // The label changes at once, before the server answers.
      EXPECT_EQ(view->labelDate->text(), "发送中...") << "the resend shows at once";
      ASSERT_TRUE(waitFor([&] { return entry->inquiry()->inquiryState == Discuss::kSent; }));
      EXPECT_EQ(view->labelDate->text(), "刚刚");
      // Exactly one POST proves the resend was sent once.
      EXPECT_EQ(server.requestsTo("/mobile/achat.json").size(), 1u);
    } else {
      // Advances the run loop so any request a tap would start has had time to go out before the
      // check.
      RunLoop::main().advance(1);
      EXPECT_TRUE(server.requestsTo("/mobile/achat.json").empty());
    }
    // Each row's cell leaves the window before the next row is added.
    cell->removeFromSuperview();
  }
}

TEST_F(ChatBubbles, SkinsAreMirroredOnTheLeftAndDefaultsWearTheirSidesLooks) {
  // Every bubble picture request fails. The skin comes only from the picture written directly to
  // disk and the catalogue fed below.
  server.routePrefix("GET", "/mobile/i/item/bubble/", Reply::text("none", "text/plain", 404));
  auto skins = KXBubbleManager::sharedManager();
  auto bytes = Files::read(Bundle::mainBundle()->pathForResource("image_blueArrow", "png"));
  ASSERT_TRUE(bytes.ok());
  ASSERT_TRUE(Files::writeAtomically(skins->picturePath("12", false), *bytes).ok());
  skins->didGetBubbleInfosSuccess({{{"id", "12"}, {"insets", "{20, 30, 15, 20}"}}});
  ASSERT_NE(skins->getBubbleById(12), nullptr);

  auto skinned = std::make_shared<User>(*other);
  skinned->bubbleId = 12;
  auto mine = std::make_shared<User>(*me);
  mine->bubbleId = 12;
  // The current user becomes a copy of me wearing skin 12, so the right cell of `mine` picks up
  // the skin.
  UserCenter::myUserCenter()->setMyUserForTesting(mine);
  auto left = leftCell(row(skinned, "左边"))->leftContentView()->imageViewBubble;
  auto right = rightCell(row(mine, "右边"))->rightContentView()->imageViewBubble;
  EXPECT_EQ(left->image(), skins->getBubbleById(12));
  EXPECT_EQ(right->image(), skins->getBubbleById(12));
  // The left skin is mirrored by a horizontal scale of -1. Its frame is still the full bounds of
  // its superview.
  EXPECT_EQ(left->layer()->affineTransform(), CGAffineTransformMakeScale(-1, 1)) << "mirrored";
  EXPECT_EQ(left->frame(), CGRectMake(0, 0, left->superview()->bounds().size.width,
                                      left->superview()->bounds().size.height))
      << "the mirrored picture still covers its bubble";
  EXPECT_EQ(right->layer()->affineTransform(), CGAffineTransformIdentity);

  // Without a skin: the side's default bubble and player look.
  auto plainLeft = leftCell(row(other, "", "", true));
  auto plainRight = rightCell(row(me, "", "", true));
  EXPECT_EQ(plainLeft->leftAudioView()->imageViewBubble->layer()->affineTransform(), CGAffineTransformIdentity);
  EXPECT_EQ(plainLeft->leftAudioView()->imageViewBubble->image()->name(), "image_bubble_left.png");
  ASSERT_FALSE(plainLeft->leftAudioView()->viewPlayerBackground->subviews().empty()) << "the player shows";
  auto leftPlayer = std::dynamic_pointer_cast<InquiryPlayerViewController>(
      players->getAndSavePlayerWithAudio(plainLeft->viewingInquiry()->inquiry()->content->audio));
  auto rightPlayer = std::dynamic_pointer_cast<InquiryPlayerViewController>(
      players->getAndSavePlayerWithAudio(plainRight->viewingInquiry()->inquiry()->content->audio));
  ASSERT_TRUE(leftPlayer && leftPlayer->bubblePlayer() && rightPlayer && rightPlayer->bubblePlayer());
  // The test expects player id 3 on the left and 1 on the right.
  EXPECT_EQ(leftPlayer->bubblePlayer()->playerId, 3);
  EXPECT_EQ(rightPlayer->bubblePlayer()->playerId, 1);
}

TEST_F(ChatBubbles, ViewerHearsAndCopiesOnlyWhatTheirRoleAllows) {
  auto stranger = std::make_shared<User>();
  stranger->userId = "777";
  struct Row {
    const char* name;
    std::shared_ptr<User> viewer;  // null: logged out
    // The test passes `hideVoice` itself. The cell must then show either the no-audio view or the
    // player, never both, and add no player when hidden.
    bool hideVoice;                // as the adapter decides for this viewer
    bool copyEntry;                // another user's follow-up
  };
  const std::vector<Row> rows = {
      {"the asker", me, false, true},
      {"a third party", stranger, true, false},
      {"logged out", nullptr, true, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    UserCenter::myUserCenter()->setMyUserForTesting(r.viewer);
    auto voice = leftCell(row(other, "", "", true), r.hideVoice)->leftAudioView();
    EXPECT_EQ(voice->viewNoAudio->isHidden(), !r.hideVoice);
    EXPECT_EQ(voice->viewPlayerBackground->isHidden(), r.hideVoice);
    EXPECT_EQ(voice->viewPlayerBackground->subviews().empty(), r.hideVoice);

    auto entry = leftCell(row(other, "别人的话"));
    // Another user's follow-up can be copied only by the asker; a third party or a logged-out
    // viewer cannot.
    EXPECT_EQ(entry->leftContentView()->discussContent->copyEnabled(), r.copyEntry);
    auto questionRow = row(other, "题目");
    // A row of question type can be copied by every viewer.
    questionRow->inquiry()->inquiryType = Discuss::kQuestionType;
    EXPECT_TRUE(leftCell(questionRow)->leftContentView()->discussContent->copyEnabled()) << "the question, always";
  }
  // Restores me as the current user so later checks in the fixture see the asker.
  UserCenter::myUserCenter()->setMyUserForTesting(me);
}

}  // namespace
}  // namespace kelvo
