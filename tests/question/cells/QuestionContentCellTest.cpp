// The question row: its height from its parts on the rich text's one
// metrics model, the picture's growth once loaded (and no second load), the
// @-users line, the reward icons by level, and the supplements' states,
// strips and taps, including a picture still being sent.
#include "question/cells/QuestionContentCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/config/UnifyConfigManager.h"
#include "account/config/UnifyConfigService.h"
#include "account/model/User.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/subject/Subject.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "question/cells/QuestionContentCellDelegate.h"
#include "question/cells/SupplyQuestionContentView.h"
#include "question/cells/SupplyQuestionContentViewDelegate.h"
#include "question/data/ViewingSupply.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "QuestionOverLoopback.h"
#include "support/GoldenPicture.h"

namespace kelvo {
namespace {
namespace question_content_cell_test {

// Long enough to wrap over several lines at 290 points, so the text part of the height depends on
// wrapping.
constexpr const char* kLongText = "一个长方形的长是宽的三倍，如果长和宽各增加四厘米，面积就增加一百二十八平方厘米，求原来长方形的面积。";

// A solid w-by-h image with four bytes per pixel, all holding one value; tests compare only its
// size.
std::shared_ptr<UIImage> picture(std::size_t w, std::size_t h) {
  return UIImage::imageWithCGImage(CGImage::create(w, h, Bytes(w * h * 4, 0x80)));
}

// What the screen hears from the row and its supplement views.
class Screen : public QuestionContentCellDelegate, public SupplyQuestionContentViewDelegate {
 public:
  void questionContentCellDidClickButtonSupply(QuestionContentCell&) override { heard.push_back("supply button"); }
  void questionContentCell(QuestionContentCell&, const std::shared_ptr<UIView>&) override {
    heard.push_back("picture");
  }
  void didQuestionContentCellFinishLoadImage(QuestionContentCell&) override { heard.push_back("loaded"); }
  void supplyQuestionContentViewDidResize(SupplyQuestionContentView&) override { heard.push_back("resize"); }
  void supplyQuestionContentViewDidResendViewingSupply(SupplyQuestionContentView&,
                                                       const std::shared_ptr<ViewingSupply>&) override {
    heard.push_back("resend");
  }
  void supplyQuestionContentViewNeedEditingViewingSupply(SupplyQuestionContentView&,
                                                         const std::shared_ptr<ViewingSupply>&) override {
    heard.push_back("edit");
  }
  void supplyQuestionContentViewOverLimitViewingSupply(SupplyQuestionContentView&,
                                                       const std::shared_ptr<ViewingSupply>&) override {
    heard.push_back("limit");
  }
  void supplyQuestionContentView(SupplyQuestionContentView&, const std::shared_ptr<UIView>&) override {
    heard.push_back("supply picture");
  }
  std::vector<std::string> heard;
};

class QuestionRowTest : public testing::QuestionOverLoopback {
 protected:
  QuestionRowTest() {
    registerQuestionScreens();
    const auto objects = loadNibNamed(QuestionContentCell::kNibName, nullptr);
    // The row is the nib's first top-level object, with Screen as its delegate.
    cell = objects.empty() ? nullptr : std::dynamic_pointer_cast<QuestionContentCell>(objects.front());
    cell->setDelegate(screen);
    // Records the question id carried by each image-show notification, or an empty string when the
    // id key is absent, so tests can count how often the row asked for its picture.
    imageShows = NotificationCenter::defaultCenter()->addObserver(
        QuestionContentCell::kSetImageShowNotification, nullptr,
        [this](const Notification& n) { shownIds.push_back(n.userInfo().value("ShowQuestionId", "")); });
  }
  // The observer's block captures this, so it is removed before the fixture goes away.
  ~QuestionRowTest() override { NotificationCenter::defaultCenter()->removeObserver(imageShows); }

  // Replaces the content of the fixture's one shared question and returns that same object, so
  // every call edits one question.
  std::shared_ptr<UserQuestion> ask(const std::string& text, const std::string& photo = {}) {
    question->content = UserTalking::talkingWithText(text, photo);
    return question;
  }
  // A supplement in the given state; a non-null sending image makes it a picture still being sent.
  static std::shared_ptr<ViewingSupply> supply(const std::string& text, std::int64_t state = 0,
                                               std::shared_ptr<UIImage> sending = nullptr) {
    auto s = std::make_shared<SupplyQuestion>();
    s->content = UserTalking::talkingWithText(text, std::nullopt);
    auto v = std::make_shared<ViewingSupply>(s, std::move(sending));
    v->setState(state);
    return v;
  }
  static CGFloat textHeight(const std::string& text, CGFloat width, CGFloat size) {
    // Text height for the given width and type size; the rect's height of 21 does not limit the
    // result, as the wrapped long text shows.
    return KXRemixView::getTextHeight(text, CGRectMake(0, 0, width, 21), size);
  }
  CGFloat height() const { return cell->frame().size.height; }
  // Serves the given sections from the settings endpoint with a zero status, starts the fetch, and
  // waits up to 10 seconds until the config service's observables list is empty.
  void fetchSettings(const Value& sections) {
    server.route("GET", "/m/s/setting.json", ::kelvo::testing::Reply::json(envelope(0, sections)));
    UnifyConfigManager::sharedManager()->getUnifyConfigData();
    ASSERT_TRUE(
        RunLoop::main().runUntil([] { return UnifyConfigService::getInstance()->observables().empty(); }, 10));
  }

  std::shared_ptr<QuestionContentCell> cell;
  std::shared_ptr<Screen> screen = std::make_shared<Screen>();
  std::vector<std::string> shownIds;
  ObserverToken imageShows;
};

TEST_F(QuestionRowTest, HeightIsTheSumOfItsParts) {
  auto a = std::make_shared<User>();
  a->setUsername("a");
  auto b = std::make_shared<User>();
  b->setUsername("b");
  auto c = std::make_shared<User>();
  c->setUsername("c");
  const CGFloat text = textHeight(kLongText, 290, 15);
  const CGFloat supplyText = textHeight("补充", 270, 12);
  struct Row {
    const char* name;
    std::string text, photo;
    std::vector<std::shared_ptr<User>> atUsers;
    std::vector<std::shared_ptr<ViewingSupply>> supplies;
    bool button;
    CGFloat height;
  };
  const std::vector<Row> rows = {
      {"bare", "", "", {}, {}, false, 59},
      {"text", kLongText, "", {}, {}, false, 59 + text},
      {"a picture not loaded yet", "", "http://img/q.jpg", {}, {}, false, 59 + 74},
      {"three called-on users", "", "", {a, b, c}, {}, false, 59 + 26},
      {"the supplement button", "", "", {}, {}, true, 59 + 60},
      // One supplement: its text + 10 inside, then 10 between.
      {"one supplement", "", "", {}, {supply("补充")}, false, 59 + supplyText + 10 + 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto q = ask(row.text, row.photo);
    q->atUsers = row.atUsers;
    // Clears any image a previous row left, so a loaded picture cannot change this row's height.
    cell->imageViewQuestion->setImage(nullptr);
    cell->setQuestion(q, row.supplies, screen, row.button);
    EXPECT_NEAR(height(), row.height, 1e-9);
    EXPECT_EQ(cell->viewGroupSupplyButton->isHidden(), !row.button);
  }
  // After the loop the last row had no called-on users, so the line's text is empty.
  EXPECT_EQ(cell->labelAtUsers->text(), "");
  auto q = ask("");
  q->atUsers = {a, b, c};
  cell->setQuestion(q, {}, screen, false);
  EXPECT_EQ(cell->labelAtUsers->text(), "这道题问了学霸 @a @b @c ");
  EXPECT_FALSE(cell->labelAtUsers->isHidden());
  // The line sits at the row's bottom.
  EXPECT_DOUBLE_EQ(cell->labelAtUsers->frame().origin.y, height() - 26);
}

TEST_F(QuestionRowTest, ALoadedPictureGrowsTheRowAndIsNotLoadedAgain) {
  auto q = ask("", "http://img/q.jpg");
  cell->setQuestion(q, {supply("补充")}, screen, true);
  const CGFloat before = height();
  // The picture is asked for at the derived _2 address, and the show notification fires once with
  // this question's id.
  EXPECT_EQ(cell->imageViewQuestion->imageURL(), "http://img/q_2.jpg");
  EXPECT_EQ(shownIds, std::vector<std::string>{kQuestionId});

  cell->imageViewQuestion->setImage(picture(600, 400));
  // The row is told by hand that its picture finished loading, as the image view would report it.
  cell->kxImageViewDidLoadImageFinished(*cell->imageViewQuestion);
  const CGRect area = cell->viewQuestionImage->frame();
  EXPECT_DOUBLE_EQ(area.size.width, 290);
  // A 600-by-400 picture fitted to 290 wide is 290 × 400 / 600 = 193.333 tall; the row grows by
  // 193.333 − 64 = 129.333, the unloaded area having been 64 tall.
  EXPECT_NEAR(area.size.height, 193.333, 1e-3);
  EXPECT_NEAR(height() - before, 129.333, 1e-3);
  EXPECT_EQ(screen->heard, std::vector<std::string>{"loaded"});
  // The supplement follows the picture.
  EXPECT_DOUBLE_EQ(cell->supplyViews().front()->frame().origin.y, CGRectGetMaxY(area) + 10);

  // Configured again: the picture keeps its size and is not asked for again.
  const CGFloat grown = height();
  // Reconfigured with the same question, the row keeps the loaded size, sends no second
  // notification and keeps its grown height.
  cell->setQuestion(q, {supply("补充")}, screen, true);
  EXPECT_EQ(cell->viewQuestionImage->frame().size, area.size);
  EXPECT_EQ(shownIds.size(), 1u);
  EXPECT_NEAR(height(), grown, 1e-9);
}

TEST_F(QuestionRowTest, RewardIconFollowsTheConfiguredLevels) {
  struct Row {
    const char* name;
    std::int64_t reward;
    const char* icon;  // null: no icon and no amount
    CGFloat width;
  };
  const Row rows[] = {
      {"no reward", 0, nullptr, 0},
      {"first level", 10, "image_pibbets_icon_one22x36", 11},
      {"second level", 50, "image_pibbets_icon_two32x36", 16},
      {"above the second level", 51, "image_pibbets_icon_three32x36", 16},
  };
  // With levels 10 and 50, a reward up to 10 gets the first icon, 11 wide, up to 50 the second, 16
  // wide, and above 50 the third; a reward of 0 gets neither icon nor amount.
  fetchSettings({{"rewardPibbetsStyleConfig", {{"firstLevelMaxRewardNums", 10}, {"secondLevelMaxRewardNums", 50}}}});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto q = ask("题");
    q->pibbetCnt = row.reward;
    cell->setQuestion(q, {}, screen, false);
    EXPECT_EQ(cell->imageViewPibbet->isHidden(), row.icon == nullptr);
    EXPECT_EQ(cell->labelAward->isHidden(), row.icon == nullptr);
    if (!row.icon) continue;
    EXPECT_EQ(cell->imageViewPibbet->image()->name(), row.icon);
    const CGRect icon = cell->imageViewPibbet->frame();
    EXPECT_DOUBLE_EQ(icon.size.width, row.width);
    // The icon sits 10 points in from the content's right edge, and the amount ends 2 points
    // before the icon.
    EXPECT_DOUBLE_EQ(icon.origin.x, cell->viewContent->frame().size.width - 10 - row.width);
    EXPECT_EQ(cell->labelAward->text(), std::to_string(row.reward));
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->labelAward->frame()) + 2, icon.origin.x);
  }
}

TEST_F(QuestionRowTest, WithoutTheSettingsSectionEveryRewardHasTheSmallestIcon) {
  // The settings hold only an unrelated section, so the reward levels are missing.
  fetchSettings({{"shopScrollMsgConfig", Value::object()}});
  auto q = ask("题");
  q->pibbetCnt = 500;
  cell->setQuestion(q, {}, screen, false);
  EXPECT_EQ(cell->imageViewPibbet->image()->name(), "image_pibbets_icon_one22x36");
}

TEST_F(QuestionRowTest, SupplementStatesShowTheirStripAndTakeTapsInFailedAndRefused) {
  struct Row {
    const char* name;
    std::int64_t state;
    bool sending, resend, reedit, tap;
  };
  const Row rows[] = {
      {"sent", 0, false, false, false, false},
      {"sending", 1, true, false, false, false},
      {"failed", 2, false, true, false, true},
      {"refused, to edit", 3, false, false, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Only the first of two supplements carries the row's state; the second stays sent, so the
    // separator line can be checked between them.
    cell->setQuestion(ask("题"), {supply("补充", row.state), supply("再补充")}, screen, true);
    const auto& view = cell->supplyViews().front();
    EXPECT_EQ(!view->labelSending->isHidden(), row.sending);
    EXPECT_EQ(!view->viewSendFailed->isHidden(), row.resend || row.reedit);
    EXPECT_EQ(!view->labelResend->isHidden(), row.resend);
    EXPECT_EQ(!view->labelReedit->isHidden(), row.reedit);
    EXPECT_EQ(view->tapGestureRecognizer->isEnabled(), row.tap);
    // A state other than 0 adds the strip's height plus 2 to the supplement's text height and the
    // 10 inside.
    const CGFloat strip = row.state == 0 ? 0 : view->viewSendFailed->frame().size.height + 2;
    EXPECT_NEAR(view->frame().size.height, view->labelContent->frame().size.height + strip + 10, 1e-9);
    // Lines only between supplements.
    EXPECT_TRUE(view->imageViewCutline->isHidden());
    EXPECT_FALSE(cell->supplyViews()[1]->imageViewCutline->isHidden());
  }
}

TEST_F(QuestionRowTest, SupplementTapsAndStateChanges) {
  auto refused = supply("补充", 3);
  cell->setQuestion(ask("题"), {refused}, screen, true);
  auto view = cell->supplyViews().front();
  // A refused supplement's tap asks the screen to edit it.
  view->actionTapGesture(*view->tapGestureRecognizer);
  EXPECT_EQ(screen->heard, std::vector<std::string>{"edit"});

  // Failed, then over the limit: the limit is told once and the view keeps
  // its look.
  screen->heard.clear();
  refused->setState(2);
  // Turning to failed resizes the view and shows the resend strip.
  refused->delegate()->viewingSupplyStateDidChange(*refused);
  EXPECT_EQ(screen->heard, std::vector<std::string>{"resize"});
  EXPECT_FALSE(view->labelResend->isHidden());
  const CGRect look = view->frame();
  screen->heard.clear();
  refused->setState(4);
  // State 4 tells the screen the limit was reached; the frame and the resend strip stay as they
  // were, but taps are now disabled.
  refused->delegate()->viewingSupplyStateDidChange(*refused);
  EXPECT_EQ(screen->heard, std::vector<std::string>{"limit"});
  EXPECT_EQ(view->frame(), look);
  EXPECT_FALSE(view->labelResend->isHidden());
  EXPECT_FALSE(view->tapGestureRecognizer->isEnabled());
}

TEST_F(QuestionRowTest, APictureBeingSentShowsReencodedWithoutAnAddress) {
  auto sending = supply("补充", 1, picture(40, 30));
  cell->setQuestion(ask("题"), {sending}, screen, true);
  auto view = cell->supplyViews().front();
  EXPECT_FALSE(view->viewContentImage->isHidden());
  // Waits up to 10 seconds until the re-encoded picture lands, which clears the image view's
  // address.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return view->imageViewContent->imageURL() == ""; }, 10));
  ASSERT_TRUE(view->imageViewContent->image());
  EXPECT_EQ(view->imageViewContent->image()->size(), CGSizeMake(40, 30));
  // Height worked out as the text, the 64-point picture, 5 below it, the sending strip plus 2, and
  // 10 inside.
  EXPECT_NEAR(view->frame().size.height,
              view->labelContent->frame().size.height + 64 + 5 + view->viewSendFailed->frame().size.height + 2 + 10,
              1e-9);
}

TEST_F(QuestionRowTest, TapsReachTheScreen) {
  cell->setQuestion(ask("题", "http://img/q.jpg"), {}, screen, true);
  // The picture tap and the supplement button tap are delivered by calling their action methods
  // directly; the screen hears them in that order.
  cell->onTapImageView(*cell->imageGestureRecognizer);
  cell->onButtonSupply(*std::static_pointer_cast<UIControl>(cell->viewGroupSupplyButton->subviews().front()));
  EXPECT_EQ(screen->heard, (std::vector<std::string>{"picture", "supply button"}));
}

TEST_F(QuestionRowTest, DrawnWithItsPictureAndSupplements) {
  auto a = std::make_shared<User>();
  a->setUsername("学霸小王");
  auto q = ask("一个长方形的长是宽的3倍，周长是48厘米，这个长方形的面积是多少平方厘米？", "http://img/q.jpg");
  q->subject = std::make_shared<Subject>(2, "数学", 5, "五年级");
  q->latelyTime = "10分钟前";
  q->pibbetCnt = 20;
  q->atUsers = {a};
  // The second supplement is failed, so the picture shows the resend strip beside a sent one.
  cell->setQuestion(q, {supply("是求面积不是周长", 0), supply("补充一下：要写过程", 2)}, screen, true);
  // A striped picture, as if it had loaded.
  Bytes stripes(160 * 90 * 4);
  // Pixel i lies in column i % 160; columns are grouped in bands of 20, and every other band is
  // dark.
  for (std::size_t i = 0; i < 160 * 90; ++i) {
    const bool dark = (i % 160) / 20 % 2 == 0;
    stripes[i * 4] = dark ? 60 : 200;
    stripes[i * 4 + 1] = dark ? 120 : 220;
    stripes[i * 4 + 2] = dark ? 180 : 240;
    stripes[i * 4 + 3] = 255;
  }
  cell->imageViewQuestion->setImage(UIImage::imageWithCGImage(CGImage::create(160, 90, std::move(stripes))));
  // Setting the image and reporting the load grows the row as a real load would, before layout and
  // rendering.
  cell->kxImageViewDidLoadImageFinished(*cell->imageViewQuestion);
  cell->layoutIfNeeded();
  EXPECT_TRUE(testing::matchesGoldenPicture(testing::renderView(cell), "question-row-with-supplements"));
}

}  // namespace question_content_cell_test
}  // namespace
}  // namespace kelvo
