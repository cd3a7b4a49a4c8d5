// The answer row: heights that match the model's estimate, the voice area
// for who may hear it, the button bar per viewer, praising, the discuss
// button while sending, the failure strips, and the thumbnail of a picture
// still being sent landing only in the answer the row still shows.
#include "question/cells/AnswerTableViewCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "capture/model/AudioSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/voice/AudioPlayerManager.h"
#include "CaptureTestSupport.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/Praise.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "question/cells/AnswerTableViewCellDelegate.h"
#include "question/cells/PictureBeingSent.h"
#include "question/data/ViewingAnswer.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "QuestionOverLoopback.h"
#include "support/GoldenPicture.h"

namespace kelvo {
namespace {

// Long enough to wrap over several lines at the row's text width, so the text part of a height
// depends on wrapping.
constexpr const char* kText = "先求出长方形的宽，再用长乘宽得到面积，最后检查单位是否正确。注意题目中的条件。";

// A solid w-by-h image with four bytes per pixel, all holding one value; tests compare only its
// size.
std::shared_ptr<UIImage> picture(std::size_t w, std::size_t h) {
  return UIImage::imageWithCGImage(CGImage::create(w, h, Bytes(w * h * 4, 0x80)));
}

// Records each delegate call as a short word in heard, in the order the calls arrive, so tests
// check both which calls came and how many.
class Screen : public AnswerTableViewCellDelegate {
 public:
  void answerTableViewCellAnswerWillBeAdopted(AnswerTableViewCell&, const std::shared_ptr<UserAnswer>&) override {
    heard.push_back("adopt");
  }
  void answerTableViewCellAnswerWillBePraised(AnswerTableViewCell&, const std::shared_ptr<UserAnswer>&) override {
    heard.push_back("praise");
  }
  void answerTableViewCellAnswerWillBeComment(AnswerTableViewCell&, const std::shared_ptr<UserAnswer>&) override {
    heard.push_back("discuss");
  }
  void answerTableViewCell(AnswerTableViewCell&, const std::shared_ptr<UIImage>&, const std::optional<std::string>&,
                           bool) override {
    heard.push_back("preview");
  }
  void answerTableViewCellDidLongPress(AnswerTableViewCell&) override { heard.push_back("long press"); }
  void answerTableViewCellNeedReloading(AnswerTableViewCell&) override { heard.push_back("reload"); }
  void answerTableViewCell(AnswerTableViewCell&, const std::shared_ptr<User>&) override { heard.push_back("user"); }
  std::vector<std::string> heard;
};

class AnswerRowTest : public testing::QuestionOverLoopback {
 protected:
  AnswerRowTest() {
    registerQuestionScreens();
    registerCaptureScreens();
    window->makeKeyAndVisible();
    // The row is loaded from its nib and put in the key window before any test configures it.
    cell = makeCell();
    window->addSubview(cell);
    other = std::make_shared<User>();
    other->userId = kOtherUserId;
    other->setUsername("小红");
    // The proposer is other, so by default the logged-in user is neither the asker nor the
    // answerer.
    question->proposer = other;
  }
  std::shared_ptr<AnswerTableViewCell> makeCell() {
    // The row is the nib's first top-level object; it gets the fixture's shared player manager and
    // Screen as its delegate.
    const auto objects = loadNibNamed(AnswerTableViewCell::kNibName, nullptr);
    auto made = objects.empty() ? nullptr : std::dynamic_pointer_cast<AnswerTableViewCell>(objects.front());
    made->setPlayerManager(players);
    made->setDelegate(screen);
    return made;
  }
  // An answer to `question` by `by`.
  std::shared_ptr<ViewingAnswer> answer(const std::string& text, const std::string& photo = {},
                                        std::shared_ptr<User> by = nullptr) {
    auto a = std::make_shared<UserAnswer>();
    a->content = UserTalking::talkingWithText(text, photo);
    a->answerer = by ? by : other;
    a->question = question;
    // Each answer starts with a praise count of zero.
    a->praise = Praise::praiseWithCount(0, true);
    // The viewing wrapper gets no second argument; setImageWillSend later attaches a picture still
    // being sent.
    return std::make_shared<ViewingAnswer>(a, nullptr);
  }
  // Configures the row and checks it against the estimate.
  CGFloat configure(const std::shared_ptr<ViewingAnswer>& a, bool audioEnabled = true) {
    // Configures with the second flag false and then checks that the laid-out height equals the
    // static estimate for the same answer, so every test that configures also checks the two
    // agree.
    cell->setUserAnswer(a, false, audioEnabled);
    EXPECT_DOUBLE_EQ(cell->frame().size.height, AnswerTableViewCell::calHeightByViewingAnswer(*a, false));
    return cell->frame().size.height;
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<AnswerTableViewCell> cell;
  std::shared_ptr<Screen> screen = std::make_shared<Screen>();
  std::shared_ptr<AudioPlayerManager> players = std::make_shared<AudioPlayerManager>();
  std::shared_ptr<User> other;
};

TEST_F(AnswerRowTest, HeightsAgreeWithTheEstimate) {
  // Height of kText wrapped at 260 points wide with 15-point type; the text and everything rows
  // add it to their fixed parts.
  const CGFloat text = KXRemixView::getTextHeight(kText, CGRectMake(0, 0, 260, 16), 15);
  struct Row {
    const char* name;
    std::string text, photo;
    bool voice, adopted, sending;
    CGFloat height;
  };
  // Worked from these numbers: a bare row is 96 (25 above the text plus 71 below), adoption adds
  // 66, a picture alone 64 and a voice 60, so picture and voice give 96 + 64 + 60 = 220; with
  // text, the picture adds 74 instead of 64.
  const std::vector<Row> rows = {
      {"bare", "", "", false, false, false, 96},
      {"bare and adopted", "", "", false, true, false, 162},
      {"picture only", "", "http://img/a.jpg", false, false, false, 160},
      {"picture still being sent", "", "", false, false, true, 160},
      {"picture and voice", "", "http://img/a.jpg", true, false, false, 220},
      {"voice only", "", "", true, false, false, 156},
      {"text", kText, "", false, false, false, 25 + text + 71},
      {"everything", kText, "http://img/a.jpg", true, true, false, 25 + text + 74 + 60 + 71 + 66},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto a = answer(row.text, row.photo);
    // An empty audio source is enough for the row to lay out a voice area.
    if (row.voice) a->userAnswer()->content->audio = AudioSource::emptySource();
    a->userAnswer()->isAdopted = row.adopted;
    // A picture still being sent takes the same 64 points as a picture with an address.
    if (row.sending) a->setImageWillSend(picture(20, 20));
    EXPECT_NEAR(configure(a), row.height, 1e-9);
    EXPECT_EQ(cell->viewIsAdopted->isHidden(), !row.adopted);
  }
  // A picture without text sits at the text's top.
  configure(answer("", "http://img/a.jpg"));
  EXPECT_DOUBLE_EQ(cell->viewAnswerImage->frame().origin.y, 25);
  // The row asks for a derived address, with _2 inserted before the extension: a.jpg becomes
  // a_2.jpg.
  EXPECT_EQ(cell->imageViewAnswer->imageURL(), "http://img/a_2.jpg");
}

TEST_F(AnswerRowTest, AVoiceNobodyMayHearTakesTheSameRoomWithItsNote) {
  auto a = answer("");
  a->userAnswer()->content->audio = AudioSource::emptySource();
  // With voice disabled for the viewer the voice area keeps its height, shows the hidden-voice
  // note instead of the player, and its background stays 50 points tall.
  const CGFloat heard = configure(a, true);
  EXPECT_FALSE(testing::QuestionOverLoopback::viewShows(cell->viewAudioPlayer, AnswerTableViewCell::kVoiceHiddenText));
  const CGFloat hidden = configure(a, false);
  EXPECT_DOUBLE_EQ(hidden, heard);
  EXPECT_TRUE(testing::QuestionOverLoopback::viewShows(cell->viewAudioPlayer, AnswerTableViewCell::kVoiceHiddenText));
  EXPECT_DOUBLE_EQ(cell->viewAudioPlayerBackground->frame().size.height, 50);
}

TEST_F(AnswerRowTest, TheButtonBarDependsOnWhoIsLooking) {
  auto teacher = std::make_shared<User>();
  teacher->userId = "777";
  teacher->type = 1;
  struct Row {
    const char* name;
    bool asker;
    std::int64_t adopted;
    bool teacherAnswer;
    bool adopt, praise;
    int count;
  };
  // adopt and praise say which button shows, count how many buttons the bar holds; the asker sees
  // adopt only while nothing is adopted or for a teacher's answer, everyone else sees praise.
  const Row rows[] = {
      {"asker, already adopted", true, 1, false, false, false, 1},
      {"asker, a teacher's answer", true, 0, true, true, false, 1},
      {"asker, another answer", true, 0, false, true, false, 2},
      {"anyone else", false, 0, false, false, true, 2},
      {"anyone else, adopted", false, 1, false, false, true, 2},
  };
  const CGFloat half = 155;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The asker is whoever the proposer is; me makes the logged-in user the asker.
    question->proposer = row.asker ? me : other;
    question->adoptCnt = row.adopted;
    configure(answer("答", "", row.teacherAnswer ? teacher : other));
    EXPECT_EQ(!cell->buttonAdopt->isHidden(), row.adopt);
    EXPECT_EQ(!cell->buttonPraise->isHidden(), row.praise);
    EXPECT_FALSE(cell->buttonComment->isHidden());
    EXPECT_EQ(cell->buttonNumber(), row.count);
    ASSERT_TRUE(cell->imageViewButtonGroupBackground->image());
    // The bar background is chosen by button count, for example count 2 selects the image ending
    // in _2.
    EXPECT_EQ(cell->imageViewButtonGroupBackground->image()->name(),
              "image_answer_buttongroup_background_" + std::to_string(row.count));
    // Two buttons share the bar, so the discuss button never covers the
    // adopt button of a teacher's answer.
    const bool two = row.adopt || row.praise;
    // The bar is 310 wide; with two buttons the discuss button takes the right half, 155 from x =
    // 155, otherwise all 310 from x = 0.
    EXPECT_DOUBLE_EQ(cell->buttonComment->frame().origin.x, two ? half : 0);
    EXPECT_DOUBLE_EQ(cell->buttonComment->frame().size.width, two ? half : 310);
  }
}

TEST_F(AnswerRowTest, PraisingShowsOnceAndLeavesTheStoredCount) {
  auto a = answer("答");
  a->userAnswer()->praise = Praise::praiseWithCount(4, true);
  configure(a);
  EXPECT_EQ(cell->buttonPraise->titleForState(UIControlStateNormal), "4");
  // Tapped twice, yet the screen hears one praise; the title shows 4 + 1 = 5 while the stored
  // count stays 4 and isNewPraise marks the praise.
  cell->actionButtonPraise(*cell->buttonPraise);
  cell->actionButtonPraise(*cell->buttonPraise);
  EXPECT_EQ(screen->heard, std::vector<std::string>{"praise"});
  EXPECT_EQ(cell->buttonPraise->titleForState(UIControlStateNormal), "5");
  EXPECT_EQ(a->userAnswer()->praise->praiseCnt, 4);
  EXPECT_TRUE(a->userAnswer()->praise->isNewPraise);
  EXPECT_EQ(cell->buttonPraise->imageForState(UIControlStateNormal)->name(), "button_answer_praise_highlighted");
}

TEST_F(AnswerRowTest, PraisingOnesOwnAnswerOrLoggedOut) {
  auto mine = answer("答", "", me);
  configure(mine);
  EXPECT_EQ(cell->buttonPraise->titleForState(UIControlStateNormal), "赞");
  // On one's own answer each tap still reaches the screen, but the title and isNewPraise stay as
  // they were.
  cell->actionButtonPraise(*cell->buttonPraise);
  cell->actionButtonPraise(*cell->buttonPraise);
  // Only the screen is told: the button stays as it was.
  EXPECT_EQ(screen->heard, (std::vector<std::string>{"praise", "praise"}));
  EXPECT_EQ(cell->buttonPraise->titleForState(UIControlStateNormal), "赞");
  EXPECT_FALSE(mine->userAnswer()->praise->isNewPraise);

  screen->heard.clear();
  configure(answer("答"));
  // Logged out, the tap reaches no delegate and shows a toast instead; the toast appears
  // asynchronously, so the check waits up to 5 seconds.
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
  cell->actionButtonPraise(*cell->buttonPraise);
  EXPECT_TRUE(screen->heard.empty());
  RunLoop::main().runUntil([] { return !testing::shownToastTexts().empty(); }, 5);
  EXPECT_EQ(testing::shownToastTexts(), std::vector<std::string>{AnswerTableViewCell::kNoPraiseWhenLoggedOut});
}

TEST_F(AnswerRowTest, DiscussIsIgnoredWhileTheAnswerIsNotSent) {
  // Only state 0 forwards the discuss tap; states 1 to 3 swallow it.
  for (std::int64_t state : {0, 1, 2, 3}) {
    SCOPED_TRACE(state);
    screen->heard.clear();
    auto a = answer("答");
    a->setState(state);
    configure(a);
    cell->onButtonComment(*cell->buttonComment);
    EXPECT_EQ(screen->heard.size(), state == 0 ? 1u : 0u);
  }
}

TEST_F(AnswerRowTest, FailedAndRefusedAnswersShowTheirStripInPlaceOfTheTime) {
  struct Row {
    std::int64_t state;
    bool resend, reedit;
  };
  // State 2 shows the resend strip, state 3 the re-edit strip, and either one hides the time
  // label; states 0 and 1 show no strip.
  for (const Row& row : {Row{0, false, false}, Row{1, false, false}, Row{2, true, false}, Row{3, false, true}}) {
    SCOPED_TRACE(row.state);
    auto a = answer("答", "", me);
    a->setState(row.state);
    configure(a);
    EXPECT_EQ(!cell->viewSendFail->isHidden(), row.resend || row.reedit);
    EXPECT_EQ(!cell->labelResend->isHidden(), row.resend);
    EXPECT_EQ(!cell->labelReedit->isHidden(), row.reedit);
    EXPECT_EQ(cell->labelTime->isHidden(), row.resend || row.reedit);
  }
  // A state change redraws the strip and asks for a reload.
  auto sending = answer("答", "", me);
  sending->setState(1);
  configure(sending);
  screen->heard.clear();
  sending->setState(2);
  // After configuring, the row is the answer's delegate: the change redraws the strip and asks the
  // screen to reload.
  sending->delegate()->viewingAnswerStateDidChange(*sending);
  EXPECT_FALSE(cell->labelResend->isHidden());
  EXPECT_EQ(screen->heard, std::vector<std::string>{"reload"});
}

TEST_F(AnswerRowTest, ALateThumbnailLandsOnlyInTheAnswerStillShown) {
  // A running count of re-encoded pictures handed back, read before the first picture is sent so
  // the wait below can look for exactly one more.
  const std::size_t handedBack = PictureBeingSent::handedBackCountForTesting();
  auto first = answer("答");
  first->setImageWillSend(picture(40, 30));
  configure(first);
  // Reused for another answer, without a picture, before the re-encoded
  // picture came back: that answer shows none.
  configure(answer("答"));
  // Waits up to 10 seconds for that one re-encoded picture to be handed back; the row must then
  // still show the second answer, with no 40-by-30 image and its address untouched.
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return PictureBeingSent::handedBackCountForTesting() == handedBack + 1; }, 10));
  EXPECT_TRUE(cell->viewAnswerImage->isHidden());
  const auto shown = cell->imageViewAnswer->image();
  EXPECT_TRUE(!shown || shown->size() != CGSizeMake(40, 30));
  EXPECT_NE(cell->imageViewAnswer->imageURL(), "");

  // Still shown: it lands, without an address.
  auto again = answer("答");
  again->setImageWillSend(picture(40, 30));
  // This time the row still shows the answer whose picture is being sent, so the thumbnail lands
  // and the address is cleared.
  configure(again);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return cell->imageViewAnswer->imageURL() == ""; }, 10));
  EXPECT_EQ(cell->imageViewAnswer->image()->size(), CGSizeMake(40, 30));
}

TEST_F(AnswerRowTest, CopyingIsForTheAskerAndTheAnswererOnly) {
  struct Row {
    const char* name;
    bool asker, answerer, copy;
  };
  for (const Row& row : {Row{"asker", true, false, true}, Row{"answerer", false, true, true},
                         Row{"anyone else", false, false, false}}) {
    SCOPED_TRACE(row.name);
    // Copying the answer text is enabled when the logged-in user is the asker or the answerer, and
    // disabled for anyone else.
    question->proposer = row.asker ? me : other;
    configure(answer("答", "", row.answerer ? me : other));
    EXPECT_EQ(cell->labelAnswerContent->copyEnabled(), row.copy);
  }
}

TEST_F(AnswerRowTest, NamesTagsAndTitles) {
  auto robot = std::make_shared<User>();
  robot->userId = "9";
  // The robot's name alone picks the robot head image; the user id plays no part here.
  robot->setUsername(AnswerTableViewCell::kRobotName);
  auto a = answer("答", "", robot);
  a->userAnswer()->totalZwCnt = 12;
  configure(a);
  ASSERT_TRUE(cell->imageViewHead->image());
  EXPECT_EQ(cell->imageViewHead->image()->name(), "image_head_kelvo_robot");
  // With 12 discussions the discuss button shows the count; with none it falls back to its text
  // title.
  EXPECT_EQ(cell->buttonComment->titleForState(UIControlStateNormal), "12");
  EXPECT_EQ(cell->labelTeacher->text(), "");
  // With an empty teacher label the name moves left to start where that label starts.
  EXPECT_DOUBLE_EQ(cell->labelUserName->frame().origin.x, cell->labelTeacher->frame().origin.x);

  configure(answer("答", "", me));
  EXPECT_EQ(cell->buttonComment->titleForState(UIControlStateNormal), "讨论");
  // On one's own answer the label carries the self marker and the name is hidden.
  EXPECT_EQ(cell->labelTeacher->text(), " 我  ");
  EXPECT_TRUE(cell->labelUserName->isHidden());
}

TEST_F(AnswerRowTest, DrawnForAnotherViewer) {
  other->masterType = 2;
  auto a = answer("先求宽：48÷2÷(3+1)=6厘米，长是18厘米，面积是18×6=108平方厘米。");
  a->userAnswer()->latelyTime = "5分钟前";
  a->userAnswer()->praise = Praise::praiseWithCount(3, true);
  a->userAnswer()->totalZwCnt = 2;
  a->userAnswer()->isAdopted = true;
  a->userAnswer()->content->audio = AudioSource::emptySource();
  // Voice is disabled so the hidden-voice note is drawn; layoutIfNeeded finishes layout before the
  // row is rendered and compared with the stored picture.
  configure(a, false);
  cell->layoutIfNeeded();
  EXPECT_TRUE(testing::matchesGoldenPicture(testing::renderView(cell), "answer-row"));
}

}  // namespace
}  // namespace kelvo
