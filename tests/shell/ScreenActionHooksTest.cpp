// Every screen's control actions, and those of its cells and views, are
// hookable by name: an analytics rule on such an action, whichever
// subsystem its class belongs to, sees the tap; a method hook put in place
// of the action keeps the class's own method from running.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActionRuleCheck.h"
#include "ShellFixture.h"
#include "account/model/User.h"
#include "analytics/KXUMSAgent.h"
#include "analytics/UMSAopLoader.h"
#include "analytics/aop/AopManager.h"
#include "analytics/aop/AopTarget.h"
#include "capture/dictation/SRLanguageSelectViewController.h"
#include "capture/dictation/SRWithMicViewController.h"
#include "capture/dictation/SpeechRecognizerViewController.h"
#include "community/screen/CommunityPostGradeViewController.h"
#include "community/view/CommunityBannerCell.h"
#include "community/view/CommunityJumpFloorInputView.h"
#include "daily/screen/DailyDetailViewController.h"
#include "daily/screen/DailyHomeViewController.h"
#include "daily/screen/OperatingFullScreenAdViewController.h"
#include "foundation/log/LogFoldViewController.h"
#include "foundation/log/LogUnfoldViewController.h"
#include "kit/image/ImagePreView.h"
#include "kit/image/KXImageView.h"
#include "kit/view/FirstLoadView.h"
#include "messages/cells/AdoptCell.h"
#include "messages/cells/ReplyNormalCell.h"
#include "messages/cells/SystemMsgCell.h"
#include "discussion/screen/TeacherInfoViewController.h"
#include "photosearch/ask/ChooseView.h"
#include "photosearch/ask/QuestionViewController.h"
#include "photosearch/bank/SubjectCorrectViewController.h"
#include "photosearch/propose/AudioProposeViewController.h"
#include "photosearch/propose/BaseProposeViewController.h"
#include "photosearch/search/SearchHistoryViewCell.h"
#include "photosearch/search/SearchInputCompositionLabelsView.h"
#include "photosearch/search/SearchInputViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MethodHooks.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIRotationGestureRecognizer.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITableView.h"
#include "settings/screen/home/SettingViewController.h"
#include "settings/screen/notification/NotificationSettingViewController.h"
#include "shell/base/ScreenTable.h"
#include "settings/screen/agreement/UserAgreementSetting.h"
#include "settings/screen/form/KeyboardFoldTap.h"
#include "settings/screen/help/TableHeaderView.h"
#include "settings/screen/login/LoginViewController.h"
#include "settings/screen/password/FindPasswordViewController.h"
#include "settings/screen/share/SoftwareShareViewController.h"
#include "social/screen/AddressBookAlreadyUserCell.h"
#include "social/screen/SinaCell.h"
#include "social/screen/SinaInvitingViewController.h"
#include "support/FixtureServer.h"
#include "support/SettleMainQueue.h"
#include "user/other/OtherUserDetailViewController.h"
#include "user/other/OtherUserSwitchViewController.h"
#include "user/other/OtherUserViewController.h"
#include "user/other/ShowOtherUserTableViewAdapter.h"
#include "user/lists/UserAnswerCell.h"
#include "user/lists/UserAnswersViewController.h"
#include "user/lists/UserBaseViewController.h"
#include "user/lists/UserQuestionCell.h"
#include "user/lists/UserQuestionsViewController.h"
#include "user/purchase/PurchaseView.h"
#include "user/purchase/PurchaseViewQuizCard.h"
#include "user/purchase/PurchaseViewSuperCard.h"

namespace kelvo {
namespace {

class ScreenActionHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    testing::useFixtureBundle({});
    testing::registerScreensForTesting();
    // Two screens of other subsystems, whose interface files the other tests
    // of this program do not expect: taken away again at teardown.
    CommunityPostGradeViewController::registerClass();
    TeacherInfoViewController::registerClass();
    // The same for the Weibo inviting page with its friend row, and another
    // user's profile with its header and tab strip.
    SinaInvitingViewController::registerClass();
    OtherUserViewController::registerClass();
    // The search input screen with its dictation panel, and the asking
    // screen.
    SearchInputViewController::registerClass();
    QuestionViewController::registerClass();
    // The own questions and answers lists with their rows, the two card
    // panels and the address book's row of a friend already here.
    UserQuestionsViewController::registerClass();
    UserAnswersViewController::registerClass();
    UserBaseViewController::registerNib();
    UserQuestionCell::registerNib();
    UserAnswerCell::registerNib();
    PurchaseViewQuizCard::registerNib();
    PurchaseViewSuperCard::registerNib();
    AddressBookAlreadyUserCell::registerNib();
  }
  void TearDown() override {
    AopTarget::removeAllTargetsForTesting();
    for (const char* nib :
         {"CommunityPostGradeViewController", "TeacherInfoViewController", SinaCell::kName, "OtherUserViewController",
          OtherUserDetailViewController::kName, OtherUserSwitchViewController::kName, SearchInputViewController::kName,
          SearchHistoryViewCell::kNibName, SearchInputCompositionLabelsView::kNibName,
          SpeechRecognizerViewController::kNibName, SRLanguageSelectViewController::kNibName,
          SRWithMicViewController::kNibName, QuestionViewController::kName, UserQuestionCell::kName,
          UserAnswerCell::kName, UserBaseViewController::kNibName, PurchaseView::kQuizCardNib, PurchaseView::kSuperCardNib,
          AddressBookAlreadyUserCell::kName}) {
      UINib::unregisterBuilderForTesting(nib);
    }
    EXPECT_TRUE(testing::settleMainQueue());
  }
};

// What a row taps: the control (or else the tap recogniser), and the
// object that owns it (the screen, the cell or the view), held while the tap
// runs.
struct Tappable {
  std::shared_ptr<KVCObject> owner;
  std::shared_ptr<UIControl> control;
  std::shared_ptr<UIGestureRecognizer> recognizer = nullptr;
  // What else must live while the tap runs (the row a screen made).
  std::shared_ptr<KVCObject> held = nullptr;
};

// The class a rule names, the action's selector, and what to tap.
struct HookedAction {
  const char* className;
  const char* selector;
  std::function<Tappable()> tappable;
};

// For each row: a rule logging a new event before the action, and a hook in
// place of the class's own method; one tap must log that event once and
// reach the hook once.
void expectEachRuleSeesItsTap(const std::vector<HookedAction>& rows, int firstEvent) {
  int event = firstEvent;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.className) + " " + row.selector);
    testing::expectRuleHearsOnce(row.className, row.selector, std::to_string(++event), [&] {
      const auto tapped = row.tappable();
      if (tapped.recognizer) {
        tapped.recognizer->setState(UIGestureRecognizerState::Recognized);
      } else {
        ASSERT_NE(tapped.control, nullptr);
        tapped.control->sendActionsForControlEvents(UIControlEventTouchUpInside);
      }
    });
  }
}

// The last recogniser on `view`, or null.
std::shared_ptr<UIGestureRecognizer> lastRecognizer(const std::shared_ptr<UIView>& view) {
  if (!view || view->gestureRecognizers().empty()) return nullptr;
  return view->gestureRecognizers().back();
}

// A form screen with its view loaded, and its keyboard fold tap switched on
// as it is while the keyboard shows.
template <typename S>
Tappable keyboardFold(const std::string& name) {
  auto screen = std::dynamic_pointer_cast<S>(ScreenTable::create(name));
  EXPECT_NE(screen, nullptr) << name;
  if (!screen || !screen->view() || !screen->keyboardTap()) return Tappable{};
  auto recognizer = screen->keyboardTap()->recognizer();
  recognizer->setEnabled(true);
  return Tappable{screen, nullptr, recognizer};
}

// The first row a list screen makes, and the recogniser on its picture.
template <typename S, typename Cell, typename Picture>
Tappable rowPicture(const std::string& name, std::shared_ptr<Picture> Cell::*picture) {
  auto screen = std::dynamic_pointer_cast<S>(ScreenTable::create(name));
  EXPECT_NE(screen, nullptr) << name;
  if (!screen) return Tappable{};
  auto table = UITableView::create(CGRectMake(0, 0, 320, 480));
  auto cell = std::dynamic_pointer_cast<Cell>(
      screen->tableViewCellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0)));
  EXPECT_NE(cell, nullptr) << name;
  if (!cell) return Tappable{};
  return Tappable{screen, nullptr, lastRecognizer((*cell).*picture), cell};
}

// The interface file `nib` loaded with a new `screen` as its owner: its
// controls are wired as the screen's, and nothing the screen does when it
// loads gets in the way.
template <typename S>
std::shared_ptr<S> loadedScreen(const std::string& screen, const std::string& nib) {
  auto made = std::dynamic_pointer_cast<S>(ScreenTable::create(screen));
  EXPECT_NE(made, nullptr) << screen;
  if (made) {
    EXPECT_FALSE(UINib::nibWithNibName(nib)->instantiateWithOwner(made).empty()) << nib;
  }
  return made;
}

template <typename S>
std::shared_ptr<S> loadedScreen(const std::string& screen) {
  return loadedScreen<S>(screen, screen);
}

TEST_F(ScreenActionHooks, ARuleOnAnyScreensActionSeesItsTap) {
  const std::vector<HookedAction> rows = {
      {"DailyHomeViewController", "onButtonBack:",
       [] {
         auto screen = loadedScreen<DailyHomeViewController>("DailyHomeViewController");
         return Tappable{screen, screen->buttonBack};
       }},
      {"CommunityPostGradeViewController", "onButtonBefore:",
       [] {
         auto screen = loadedScreen<CommunityPostGradeViewController>("CommunityPostGradeViewController");
         return Tappable{screen, screen->button};
       }},
      {"NotificationSettingViewController", "popViewcontroller:",
       [] {
         auto screen = loadedScreen<NotificationSettingViewController>("NotificationSettingViewController");
         return Tappable{screen, screen->buttonBack()};
       }},
      {"TeacherInfoViewController", "onButtonBack:",
       [] {
         auto screen = loadedScreen<TeacherInfoViewController>("TeacherInfoViewController");
         return Tappable{screen, screen->buttonBack};
       }},
      // A row of the settings home's table.
      {"SettingViewController", "onClickHelp:",
       [] {
         auto screen = loadedScreen<SettingViewController>("SettingViewController");
         return Tappable{screen, screen->helpButton()};
       }},
      // An action the Weibo page declares, tapped on its only subclass.
      {"WeiboInvitingViewController", "bindWeibo:",
       [] {
         auto screen =
             loadedScreen<SinaInvitingViewController>("SinaInvitingViewController", "WeiboInvitingViewController");
         return Tappable{screen, screen->bindButton};
       }},
      // Another user's profile: the retry button under its answers, whose
      // action the lists' common loader declares, and its header's follow
      // button.
      {"LoadOtherUserTableViewProxy", "loadMoreButtonOnClicked:",
       [] {
         auto screen = std::dynamic_pointer_cast<OtherUserViewController>(ScreenTable::create(
             "OtherUserViewController",
             "initWithOtherUser:", {std::static_pointer_cast<KVCObject>(std::make_shared<User>())}));
         EXPECT_NE(screen, nullptr);
         if (!screen) return Tappable{};
         EXPECT_FALSE(UINib::nibWithNibName("OtherUserViewController")->instantiateWithOwner(screen).empty());
         return Tappable{screen, screen->showAnswersAdapter->loadMoreDataButton};
       }},
      {"OtherUserDetailViewController", "followButtonOnClicked:",
       [] {
         auto header = std::make_shared<OtherUserDetailViewController>();
         EXPECT_FALSE(
             UINib::nibWithNibName(OtherUserDetailViewController::kName)->instantiateWithOwner(header).empty());
         return Tappable{header, header->followButton};
       }},
      // A cell's button: the friend row of the Weibo page.
      {"SinaCell", "onButtonInvite:",
       [] {
         auto cell = std::dynamic_pointer_cast<SinaCell>(
             UINib::nibWithNibName(SinaCell::kName)->instantiateWithOwner(nullptr).front());
         return Tappable{cell, cell ? cell->buttonInvite : nullptr};
       }},
      {"SearchInputViewController", "clickedButtonSearch:",
       [] {
         auto screen = loadedScreen<SearchInputViewController>(SearchInputViewController::kName);
         return Tappable{screen, screen->buttonSearch()};
       }},
      {"QuestionViewController", "sendQuestion:",
       [] {
         auto screen = loadedScreen<QuestionViewController>(QuestionViewController::kName);
         return Tappable{screen, screen->outlets().buttonSubmit};
       }},
      // A target of the share panel, and the share all five run.
      {"SoftwareShareViewController", "shareWeChatButtonOnClicked:",
       [] {
         auto panel = std::make_shared<SoftwareShareViewController>();
         if (!panel->view() || panel->targetButtons().size() != 5) return Tappable{};
         return Tappable{panel, panel->targetButtons()[2]};
       }},
      {"SoftwareShareViewController", "__commitShareWithType:",
       [] {
         auto panel = std::make_shared<SoftwareShareViewController>();
         if (!panel->view() || panel->targetButtons().empty()) return Tappable{};
         return Tappable{panel, panel->targetButtons().front()};
       }},
      // The dictation panel: a button, and the tap on its background.
      {"SpeechRecognizerViewController", "clickedStop:",
       [] {
         auto panel = std::make_shared<SpeechRecognizerViewController>();
         EXPECT_FALSE(
             UINib::nibWithNibName(SpeechRecognizerViewController::kNibName)->instantiateWithOwner(panel).empty());
         return Tappable{panel, panel->buttonStop()};
       }},
      {"SpeechRecognizerViewController", "tapBackground:",
       [] {
         auto panel = std::make_shared<SpeechRecognizerViewController>();
         EXPECT_FALSE(
             UINib::nibWithNibName(SpeechRecognizerViewController::kNibName)->instantiateWithOwner(panel).empty());
         return Tappable{panel, nullptr, panel->tapBackgroundRecognizer()};
       }},
  };
  expectEachRuleSeesItsTap(rows, 7100);
}

TEST_F(ScreenActionHooks, ARuleOnAFormsListsOrPanelsActionSeesItsTap) {
  const std::vector<HookedAction> rows = {
      // The forms' keyboard fold, under each form's own name for it.
      {"FindPasswordViewController", "tapCancelKeyboard:",
       [] { return keyboardFold<FindPasswordViewController>(FindPasswordViewController::kName); }},
      {"LoginViewController", "handleHidenKeyboard:",
       [] { return keyboardFold<LoginViewController>("LoginViewController"); }},
      // The tapped picture of a row of the own questions and answers.
      {"UserQuestionsViewController", "showPreView:",
       [] {
         return rowPicture<UserQuestionsViewController>(UserQuestionsViewController::kName,
                                                        &UserQuestionCell::questionPicContent);
       }},
      {"UserAnswersViewController", "showPreView:",
       [] {
         return rowPicture<UserAnswersViewController>(UserAnswersViewController::kName,
                                                      &UserAnswerCell::answer_pic_content);
       }},
      // A section header of the help page.
      {"TableHeaderView", "handleTapGes:",
       [] {
         auto header = TableHeaderView::initWithFrame(CGRectMake(0, 0, 320, 45), false);
         return Tappable{header, nullptr, lastRecognizer(header)};
       }},
      // The agreement notice under the registration pages.
      {"UserAgreementSetting", "__userAgreementLabelOnTouched:",
       [] {
         auto label = UILabel::create(CGRectMake(0, 0, 300, 40));
         auto setting = UserAgreementSetting::create(nullptr, label);
         setting->setStyleAndAddRecognizer();
         return Tappable{setting, nullptr, lastRecognizer(label)};
       }},
      // The head picture of an address-book friend already here.
      {"AddressBookAlreadyUserCell", "onTapUserHead:",
       [] {
         auto cell = std::dynamic_pointer_cast<AddressBookAlreadyUserCell>(
             UINib::nibWithNibName(AddressBookAlreadyUserCell::kName)->instantiateWithOwner(nullptr).front());
         return Tappable{cell, nullptr, cell ? lastRecognizer(cell->imageUserHead) : nullptr};
       }},
      // The buy buttons of the question-card and super-card panels.
      {"PurchaseViewQuizCard", "onButtonPurchase:",
       [] {
         auto panel = std::dynamic_pointer_cast<PurchaseViewQuizCard>(
             UINib::nibWithNibName(PurchaseView::kQuizCardNib)->instantiateWithOwner(nullptr).front());
         return Tappable{panel, panel ? panel->buttonPurchase : nullptr};
       }},
      {"PurchaseViewSuperCard", "onButtonPurchase:",
       [] {
         auto panel = std::dynamic_pointer_cast<PurchaseViewSuperCard>(
             UINib::nibWithNibName(PurchaseView::kSuperCardNib)->instantiateWithOwner(nullptr).front());
         return Tappable{panel, panel ? panel->buttonPurchase : nullptr};
       }},
  };
  expectEachRuleSeesItsTap(rows, 7200);
}

TEST_F(ScreenActionHooks, ARuleOnAGestureActionSeesItsTap) {
  // The message rows' cells; taken away again at the end.
  ReplyNormalCell::registerNibs();
  AdoptCell::registerNibs();
  SystemMsgCell::registerNib();
  CommunityJumpFloorInputView::registerNib();
  CommunityBannerCell::registerNib();
  // The launch makes the log window before it loads the rules.
  LogUnfoldViewController::registerNibs();
  // The article screen asks for its article as its view loads: it asks the
  // loopback, which knows none.
  testing::FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  ServerConfig::shared()->setSiteURL(server.baseUrl());
  const auto cell = [](const char* nib) {
    return std::dynamic_pointer_cast<KVCObject>(UINib::nibWithNibName(nib)->instantiateWithOwner(nullptr).front());
  };
  const std::vector<HookedAction> rows = {
      {"ReplyNormalCell", "tapImage:",
       [&] {
         auto row = std::dynamic_pointer_cast<ReplyNormalCell>(cell(ReplyNormalCell::kNibName));
         return Tappable{row, nullptr, row ? lastRecognizer(row->imageThumb) : nullptr};
       }},
      {"AdoptCell", "tapImage:",
       [&] {
         auto row = std::dynamic_pointer_cast<AdoptCell>(cell(AdoptCell::kAdoptNibName));
         return Tappable{row, nullptr, row ? lastRecognizer(row->imageThumb) : nullptr};
       }},
      // The best answer's row shows who chose it.
      {"AdoptCell", "tapUserHead:",
       [&] {
         auto row = std::dynamic_pointer_cast<AdoptCell>(cell(AdoptCell::kBestNibName));
         return Tappable{row, nullptr, row ? lastRecognizer(row->imageHead) : nullptr};
       }},
      {"SystemMsgCell", "handleTap:",
       [&] {
         auto row = std::dynamic_pointer_cast<SystemMsgCell>(cell(SystemMsgCell::kNibName));
         return Tappable{row, nullptr, row ? lastRecognizer(row->systemImg) : nullptr};
       }},
      {"OperatingFullScreenAdViewController", "actionTap:",
       [] {
         auto screen = std::dynamic_pointer_cast<OperatingFullScreenAdViewController>(
             ScreenTable::create("OperatingFullScreenAdViewController"));
         EXPECT_NE(screen, nullptr);
         if (!screen) return Tappable{};
         return Tappable{screen, nullptr, lastRecognizer(screen->view())};
       }},
      {"DailyDetailViewController", "handleReload:",
       [] {
         auto screen = std::dynamic_pointer_cast<DailyDetailViewController>(ScreenTable::create(
             "DailyDetailViewController", "initWithDailyId:", ScreenTable::Arguments{std::int64_t{42}}));
         EXPECT_NE(screen, nullptr);
         if (!screen || !screen->view()) return Tappable{};
         return Tappable{screen, nullptr, lastRecognizer(screen->reloadView)};
       }},
      // The picture viewer's taps and turn.
      {"ImagePreView", "singleTapScrollView:",
       [] {
         auto viewer = std::dynamic_pointer_cast<ImagePreView>(
             UINib::nibWithNibName(ImagePreView::kNibName)->instantiateWithOwner(nullptr).front());
         return Tappable{viewer, nullptr, viewer ? viewer->tapGestureRecognizerSingleTapScrollView : nullptr};
       }},
      {"ImagePreView", "rotateScrollView:",
       [] {
         auto viewer = std::dynamic_pointer_cast<ImagePreView>(
             UINib::nibWithNibName(ImagePreView::kNibName)->instantiateWithOwner(nullptr).front());
         return Tappable{viewer, nullptr,
                         viewer ? std::static_pointer_cast<UIGestureRecognizer>(viewer->rotationGestureRecognizer) : nullptr};
       }},
      // The tap that retries a list's first page.
      {"FirstLoadView", "tapToReload",
       [] {
         auto placeholder = FirstLoadView::initWithLoadingText("", CGRectMake(0, 0, 320, 400));
         return Tappable{placeholder, nullptr, lastRecognizer(placeholder)};
       }},
      // The log window's icon in both its states, and the expanded window's
      // background.
      {"LogUnfoldViewController", "tripleTapIcon:",
       [] {
         auto panel = std::make_shared<LogUnfoldViewController>();
         return Tappable{panel, nullptr, lastRecognizer(panel->view()->subviews().front())};
       }},
      {"LogUnfoldViewController", "tapBackground:",
       [] {
         auto panel = std::make_shared<LogUnfoldViewController>();
         return Tappable{panel, nullptr, lastRecognizer(panel->view())};
       }},
      {"LogFoldViewController", "tripleTapIcon:",
       [] {
         auto handle = std::make_shared<LogFoldViewController>();
         return Tappable{handle, nullptr, lastRecognizer(handle->view()->subviews().front())};
       }},
      // Two community actions whose names begin with two underscores: the
      // background of a thread while the jump bar types, and the banner's
      // close mark.
      {"CommunityJumpFloorInputView", "__viewBackgroundOnTouched:",
       [&] {
         auto bar = std::dynamic_pointer_cast<CommunityJumpFloorInputView>(cell(CommunityJumpFloorInputView::kNibName));
         if (!bar) return Tappable{};
         auto thread = UIView::create(CGRectMake(0, 0, 320, 480));
         bar->addBackgroundRecognizer(thread);
         // As while the keyboard shows.
         lastRecognizer(thread)->setEnabled(true);
         return Tappable{bar, nullptr, lastRecognizer(thread), thread};
       }},
      {"CommunityBannerCell", "__onClickCloseBanner:",
       [&] {
         auto row = std::dynamic_pointer_cast<CommunityBannerCell>(cell(CommunityBannerCell::kName));
         return Tappable{row, row ? row->viewDelete : nullptr};
       }},
  };
  expectEachRuleSeesItsTap(rows, 7300);
  // The advert's timed return comes for a screen that is gone.
  RunLoop::main().advance(OperatingFullScreenAdViewController::kDefaultDuration);
  ServerConfig::shared()->setSiteURL(std::nullopt);
  for (const char* nib : {ReplyNormalCell::kNibName, AdoptCell::kAdoptNibName, AdoptCell::kBestNibName,
                          SystemMsgCell::kNibName, CommunityJumpFloorInputView::kNibName, CommunityBannerCell::kName}) {
    UINib::unregisterBuilderForTesting(nib);
  }
}

// A name no screen registers stays unknown to the hooks, so a rule naming
// it is skipped.
TEST_F(ScreenActionHooks, OnlyTheActionsAScreenHasAreHookable) {
  EXPECT_TRUE(MethodHooks::respondsToSelector("DailyHomeViewController", "onButtonReload:"));
  EXPECT_TRUE(MethodHooks::respondsToSelector("CommunityPostGradeViewController", "onTapBackground:"));
  EXPECT_FALSE(MethodHooks::respondsToSelector("DailyHomeViewController", "onButtonNowhere:"));
  EXPECT_FALSE(MethodHooks::respondsToSelector("DailyHomeViewController", "onButtonBefore:"));
  // Gesture actions too, of screens, cells and kit views alike.
  ChooseView::registerActions();
  SubjectCorrectViewController::registerClass();
  BaseProposeViewController::registerActions();
  AudioProposeViewController::registerActions();
  for (const auto& [className, selector] :
       std::vector<std::pair<const char*, const char*>>{{"FeatureViewController", "go"},
                                                        {"QuestionViewController", "touchBackground:"},
                                                        {"SubjectCorrectViewController", "tapedBackground:"},
                                                        {"ChooseView", "disMiss:"},
                                                        {"KXImageCropUserGuideController", "onTouchView:"},
                                                        {"KXAlertView", "onTapUserDismiss:"},
                                                        {"KXLoadingView", "handleCancel:"},
                                                        {"ImagePreView", "doubleTapScrollView:"},
                                                        // The composers' taps, named with their underscores.
                                                        {"BaseProposeViewController", "__viewBackgroundOnTouched:"},
                                                        {"AudioProposeViewController", "__viewMaskOnTouched:"}}) {
    EXPECT_TRUE(MethodHooks::respondsToSelector(className, selector)) << className << " " << selector;
  }
  // A rule must spell such a name as the class does.
  EXPECT_FALSE(MethodHooks::respondsToSelector("BaseProposeViewController", "viewBackgroundOnTouched:"));
  UINib::unregisterBuilderForTesting(SubjectCorrectViewController::kName);
}

}  // namespace
}  // namespace kelvo
