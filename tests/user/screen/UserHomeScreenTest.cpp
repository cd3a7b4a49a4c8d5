// The user home tab through the headless screen against the loopback
// server: the visitor list while signed out (its gaps, its taps' two events,
// the sign-in toast and the login flow), the pull-to-refresh by drags (past
// the trigger once, short, while a refresh is in flight, scrolled up while
// spinning), the failure toast, the title cross-fade, the bind-phone banner
// and alert, the menu's screens and events, the avatar upload and the
// invitation reward.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "UserScreensOverLoopback.h"
#include "account/manager/TipsEventManager.h"
#include "account/model/Contacts.h"
#include "account/model/User.h"
#include "account/model/UserStatus.h"
#include "account/session/UserCenter.h"
#include "capture/model/PhotoSource.h"
#include "capture/photo/PhotoManager.h"
#include "kit/control/KXScrollView.h"
#include "foundation/util/StringStyle.h"
#include "kit/image/ImagePreView.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXToastBaseView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/pageforward/KXPageForwardDelegate.h"
#include "shell/base/pageforward/KXPageForwardManager.h"
#include "shell/base/pageforward/KXPageForwardVCConfig.h"
#include "shell/base/ScreenTable.h"
#include "support/Reply.h"
#include "user/home/UserBaseInfoView.h"
#include "user/home/UserOperationOptionsView.h"
#include "user/screen/UserViewController.h"
#include "user/view/KXRefreshLoadingView.h"
#include "user/view/UpdatingView.h"
#include "user/view/UserOperationListCell.h"
#include "user/view/VistorUserInfoAdapter.h"

namespace kelvo {
namespace {

using testing::openAlertMessages;
using testing::openAlertTitles;
using testing::Reply;
using testing::shownToastTexts;

// Profile endpoint. Tests count the requests recorded here to tell whether a load or refresh
// reached the server, and the constructor routes it to boundInfo.
constexpr const char* kMyInfoPath = "/mobile/myinfo.json";

// Stands in for the screens other libraries build, one type per name.
template <int N>
struct Elsewhere : BaseViewController {};

// Collects, in order, the class name of each controller the page-forward manager hands over. A
// null controller is kept as an empty name, so it still counts in `shown`. Both container
// accessors give null.
struct ForwardRecorder : KXPageForwardDelegate {
  void pageForwardToController(const std::shared_ptr<UIViewController>& controller, bool, bool,
                               std::int64_t) override {
    shown.push_back(controller ? controller->className() : "");
  }
  std::shared_ptr<UINavigationController> pageNavigationController() const override { return nullptr; }
  std::shared_ptr<UITabBarController> pageTabBarController() const override { return nullptr; }
  std::vector<std::string> shown;
};

// Registered under the login screen's name in the fixture constructor, so the page forward has a
// type to build for that name.
struct LoginStandIn : BaseViewController {};

// Each test starts from the loopback screens fixture with the names below registered and the
// forward recorder installed. The signed-in user holds a name and contacts, and the profile
// endpoint answers with a bound phone, so neither the banner nor the bind alert shows unless a
// test clears the contacts.
class UserHomeScreen : public testing::UserScreensOverLoopback {
 protected:
  // The screen names are defined and the delegate is set before any test calls open, so the first
  // forward or push already finds them.
  UserHomeScreen() {
    ScreenTable::define<Elsewhere<0>, BaseViewController>("MasterRoadViewController");
    ScreenTable::define<Elsewhere<2>, BaseViewController>("BindingPhoneViewController");
    ScreenTable::define<Elsewhere<3>, BaseViewController>("AddressBookViewController");
    ScreenTable::define<LoginStandIn, BaseViewController>("LoginNavigationController");
    // The login name is registered with an empty config pointer. It only has to be known to the
    // manager, and the recorder takes whatever it forwards.
    KXPageForwardManager::sharedPageForwardManager()->registerClass("LoginNavigationController", std::shared_ptr<KXPageForwardVCConfig>());
    KXPageForwardManager::sharedPageForwardManager()->setPageForwardDelegate(forward);
    me->setUsername("小明");
    // With contacts present the user counts as bound. Tests that want the banner or the alert
    // reset this field before showing the screen.
    me->contactsMsg = Contacts::contactsWithName("", "13800138000");
    // Every profile load in a test gets this reply unless the test routes the path again.
    routeMyInfo(boundInfo());
  }

  // My user as the server gives it, with a bound phone.
  static Value boundInfo() {
    // Starts from the fixture's profile body and adds a phone number under result.value, the part
    // the screen reads as the bound phone.
    Value body = myInfo();
    body["result"]["value"]["phoneNumber"] = "13800138000";
    return body;
  }

  // Pushes a fresh home screen and keeps it in `home`. page, drag and openLoaded all dereference
  // `home`, so open must run first.
  std::shared_ptr<UserViewController> open() {
    home = show(std::make_shared<UserViewController>());
    return home;
  }
  KXScrollView& page() { return *home->contentScrollerView; }
  // A slow stroke of `dy` points down (negative: up) through the page.
  void drag(CGFloat dy) {
    // Downward strokes start 100 points below the page's top and upward ones 40 points above its
    // bottom, so each stroke stays on the page. Example: a frame at y 64 and 500 high gives
    // (40,164)→(40,464) for dy 300, and (40,524)→(40,404) for dy -120.
    const CGRect frame = home->contentScrollerView->frame();
    // Clear of the title bars and the header's buttons.
    const CGPoint from = CGPointMake(40, frame.origin.y + (dy > 0 ? 100 : frame.size.height - 40));
    UIEventSimulator::drag(window, from, CGPointMake(from.x, from.y + dy));
  }
  // Counts every request recorded at the profile path since the server records were last cleared.
  std::size_t myInfoRequests() const { return server.requestsTo(kMyInfoPath).size(); }
  // Opens the home, waits for its profile, and puts the bind-phone banner up
  // or leaves it down.
  void openLoaded(bool banner) {
    // The count is taken before opening, so the wait needs a new request even when an earlier loop
    // of the same test already fetched the profile.
    const std::size_t asked = myInfoRequests();
    open();
    // The wait ends only after a new profile request has gone out and loading has stopped, so the
    // banner is touched after the profile has been taken in.
    ASSERT_TRUE(waitFor([&] { return myInfoRequests() > asked && !home->is_loading(); }));
    if (banner) {
      // Clearing the contacts makes the user look unbound, and showTips then puts the banner up.
      me->contactsMsg.reset();
      home->showTips();
    }
    // This ASSERT leaves only this helper on failure. That is why callers wrap openLoaded in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(home->isBindingPhoneTipsShown(), banner);
  }
  // Draws nothing, giving an image `side` points square. Tests tell uploads apart by this width,
  // for example 4 for the accepted picture and 8 for the refused one.
  static std::shared_ptr<UIImage> picture(CGFloat side) {
    UIGraphicsBeginImageContext(CGSizeMake(side, side));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
  }

  // The same recorder is set as the forward delegate in the constructor, so `shown` sees every
  // forward made in the test.
  std::shared_ptr<ForwardRecorder> forward = std::make_shared<ForwardRecorder>();
  std::shared_ptr<UserViewController> home;
};

TEST_F(UserHomeScreen, SignedOutShowsTheVisitorListWhoseTapsInviteASignIn) {
  // A null user is what makes the home open signed out, with the visitor list in place of the
  // profile.
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
  open();
  ASSERT_FALSE(home->loginView->isHidden());
  auto& table = *home->vistorTableView;
  ASSERT_EQ(table.numberOfSections(), 5);
  auto adapter = home->vistorInfoAdapter;
  // Gaps before sections 2 to 4, the footer after the last only.
  const CGFloat headers[] = {0, 0, 10, 10, 10};
  const CGFloat footers[] = {0, 0, 0, 0, 24};
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(adapter->tableViewHeightForHeaderInSection(table, s), headers[s]) << s;
    EXPECT_EQ(adapter->tableViewHeightForFooterInSection(table, s), footers[s]) << s;
  }
  // Section 0's single row is the 285-point header, and menu rows such as (2,1) are 44 points
  // high.
  EXPECT_EQ(adapter->tableViewHeightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)), 285);
  EXPECT_EQ(adapter->tableViewHeightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 1)), 44);

  // The header row (away from its buttons) starts nothing.
  ASSERT_TRUE(table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  // The point is 260 points into the 285-point header row at x 160, inside the row but away from
  // its buttons.
  UIEventSimulator::tapAtPoint(window, CGPointMake(160, table.frame().origin.y + 260));
  // Three seconds is longer than the delay of the second event below, so an empty event list here
  // means the header tap started nothing.
  RunLoop::main().advance(3);
  EXPECT_TRUE(eventIds().empty());
  EXPECT_TRUE(forward->shown.empty());

  // A menu-row tap sends its first event at once. After 0.1 s the sign-in toast and the login
  // forward follow. The second event arrives between 1.9 s and 2.1 s: none after 0.1 + 1.8, one
  // after a further 0.2.
  ASSERT_TRUE(table.simulateTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"1119"}));
  RunLoop::main().advance(0.1);
  EXPECT_EQ(shownToastTexts(), (std::vector<std::string>{"登录以后就能体验该功能啦！"}));
  EXPECT_EQ(forward->shown, (std::vector<std::string>{"LoginNavigationController"}));
  RunLoop::main().advance(1.8);
  EXPECT_EQ(eventIds().size(), 1u);
  RunLoop::main().advance(0.2);
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"1119", "4914"}));
}

TEST_F(UserHomeScreen, AReusedMenuRowHidesTheTasksPicture) {
  // A bare adapter and table, outside any screen, are enough to build and check a single cell.
  auto adapter = std::make_shared<VistorUserInfoAdapter>();
  auto table = UITableView::create(CGRectMake(0, 0, 320, 200));
  auto tasks = std::dynamic_pointer_cast<UserOperationListCell>(
      adapter->tableViewCellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 1)));
  ASSERT_TRUE(tasks);
  EXPECT_FALSE(tasks->rightImage->isHidden());
  // Refilling the row with a null icon, as a reused cell is, hides the picture that the tasks row
  // showed.
  tasks->setContentWithIconImage(nullptr, "我的提问", "0条");
  EXPECT_TRUE(tasks->rightImage->isHidden());
  // While highlighted the background takes the fixed grey, and it returns to white once released.
  tasks->setHighlighted(true);
  EXPECT_EQ(tasks->bgView->backgroundColor(), UIColor::colorWithRed(0.9255, 0.9373, 0.9451, 1));
  tasks->setHighlighted(false);
  EXPECT_EQ(tasks->bgView->backgroundColor(), UIColor::whiteColor());
}

TEST_F(UserHomeScreen, APullPastTheTriggerStartsOneRefresh) {
  open();
  ASSERT_TRUE(home->loginView->isHidden());
  // The first automatic load has to finish before any drag, so every later request count comes
  // from a pull.
  ASSERT_TRUE(waitFor([&] { return myInfoRequests() == 1 && !home->is_loading(); }));
  RunLoop::main().advance(1);

  // A 40-point stroke stays short of the trigger, so it sets no spinner and sends no request.
  drag(40);  // short of the trigger
  RunLoop::main().advance(0.5);
  EXPECT_FALSE(home->updateView->is_updating());
  EXPECT_EQ(myInfoRequests(), 1u);

  // The route is replaced before the pull, so the refresh's request gets the five-second reply.
  Reply slow = Reply::json(boundInfo());
  slow.delaySeconds = 5;  // long enough to pull again while it is in flight
  server.route("GET", kMyInfoPath, slow);
  // A 300-point pull passes the trigger. The spinner and the refreshing state are set on release,
  // and loading starts about 0.1 s later.
  drag(300);
  EXPECT_TRUE(home->updateView->is_updating());
  EXPECT_EQ(home->refreshUpdateView->currentSate(), KXRefreshLoadingView::kStateRefreshing);
  RunLoop::main().advance(0.1);
  EXPECT_TRUE(home->is_loading());
  ASSERT_TRUE(server.waitForRequestCount(2, 10));

  // Scrolled up into the content while it spins: the indicator stops at
  // once, the refresh still runs, and a second pull starts nothing.
  drag(-120);
  EXPECT_FALSE(home->updateView->is_updating());
  // The page is put back at its top so that the next stroke is a genuine pull from the top.
  page().setContentOffset(CGPointZero);
  // This pull comes while the first refresh is still loading. It must not start a second one, so
  // the count stays at 2 below.
  drag(300);
  RunLoop::main().advance(0.5);
  EXPECT_FALSE(home->updateView->is_updating());
  ASSERT_TRUE(waitFor([&] { return !home->is_loading(); }));
  RunLoop::main().advance(1);
  EXPECT_EQ(myInfoRequests(), 2u);
  // A successful refresh shows no toast.
  EXPECT_TRUE(shownToastTexts().empty());
}

TEST_F(UserHomeScreen, AFailedRefreshStopsTheIndicatorAndSaysSo) {
  // Set before opening. The failed refresh below must leave it false (checked at the end).
  me->status->isFirstEnterUserCenter = true;
  open();
  ASSERT_TRUE(waitFor([&] { return myInfoRequests() == 1; }));
  RunLoop::main().advance(1);
  // The refresh after the pull gets a reply with code -3, which the screen treats as a failure.
  server.route("GET", kMyInfoPath, Reply::json(envelope(-3)));
  drag(300);
  RunLoop::main().advance(0.1);  // the update starts a moment after the release
  ASSERT_TRUE(waitFor([&] { return !home->is_loading() && myInfoRequests() == 2; }))
      << home->is_loading() << " " << myInfoRequests() << " " << home->refreshUpdateView->currentSate();
  RunLoop::main().advance(0.1);
  EXPECT_EQ(shownToastTexts(), (std::vector<std::string>{UserViewController::kRefreshFailedToast}));
  // Two seconds after the failure toast the spinner has stopped and the loader is back in its pull
  // state.
  RunLoop::main().advance(2);
  EXPECT_FALSE(home->updateView->is_updating());
  EXPECT_EQ(home->refreshUpdateView->currentSate(), KXRefreshLoadingView::kStatePull);
  EXPECT_FALSE(UserCenter::myUserCenter()->myUser()->status->isFirstEnterUserCenter);
}

TEST_F(UserHomeScreen, AProfileUpdateThatBringsNoUserSaysSo) {
  open();
  ASSERT_TRUE(waitFor([&] { return myInfoRequests() == 1 && !home->is_loading(); }));
  RunLoop::main().advance(2);
  auto kept = UserCenter::myUserCenter()->myUser();
  // The user center briefly holds no user while it notifies, so the screen hears an update with no
  // user. The stored user is restored before the run loop turns.
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
  UserCenter::myUserCenter()->notifyIfNeed();
  UserCenter::myUserCenter()->setMyUserForTesting(kept);
  RunLoop::main().advance(0.1);
  EXPECT_EQ(shownToastTexts(), (std::vector<std::string>{UserViewController::kUpdateFailedToast}));
  // The stored user stays on screen.
  EXPECT_EQ(home->currentUser(), kept);
}

TEST_F(UserHomeScreen, TheNameIsCentredAndTheBadgeFollowsTheExpertType) {
  open();
  auto user = std::make_shared<User>();
  // A long name tests the width cap and the centring.
  user->setUsername("一个名字非常非常长的同学啊啊啊");
  struct Row {
    bool isMaster;
    std::int64_t type;
    const char* badge;  // null: hidden
  };
  // Non-masters get no badge whatever the type, and type 0 gets none either. Types 1 to 3 have
  // their own badge, and type 4 reuses the type 3 badge.
  const Row rows[] = {{false, 1, nullptr}, {true, 0, nullptr},
                      {true, 1, "image_master_1_mini.png"}, {true, 2, "image_master_2_mini.png"},
                      {true, 3, "image_master_3_mini.png"}, {true, 4, "image_master_3_mini.png"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    user->isMaster = row.isMaster;
    user->masterType = row.type;
    home->setUserInfo(user);
    const CGRect name = home->userName->frame();
    EXPECT_LE(name.size.width, UserViewController::kNameMaxWidth);
    // Centred on the screen's width. Example: a 320-point screen and a 200-point name give x = 60.
    EXPECT_DOUBLE_EQ(name.origin.x, (UIScreen::mainScreen()->bounds().size.width - name.size.width) / 2);
    EXPECT_EQ(home->navUserName->text(), user->username());
    EXPECT_EQ(home->starImageView->isHidden(), row.badge == nullptr);
    if (row.badge) {
      EXPECT_EQ(home->starImageView->image()->name(), row.badge);
    }
  }
}

TEST_F(UserHomeScreen, TheTitleCrossFadesBetweenEightyAndOneSixtySix) {
  open();
  struct Row {
    CGFloat y;
    double first;
  };
  // The plain title stays fully shown up to 80 and is gone from 166, and the other bar's alpha is
  // always its complement. Between them the fade is linear: at 123, (166 − 123) / (166 − 80) = 43
  // / 86 = 0.5.
  for (const Row row : {Row{0, 1}, Row{80, 1}, Row{123, 0.5}, Row{166, 0}, Row{300, 0}}) {
    home->changeNavTitleViewStatusWithOffset(row.y);
    EXPECT_DOUBLE_EQ(home->navTitleView->alpha(), row.first) << row.y;
    EXPECT_DOUBLE_EQ(home->unavTitleView->alpha(), 1 - row.first) << row.y;
  }
}

TEST_F(UserHomeScreen, TheBindPhoneBannerMovesFiveFramesAndPutsThemBackExactly) {
  open();
  // All frames and offsets are recorded before the banner shows, so the close can be checked
  // against them exactly.
  ASSERT_FALSE(home->isBindingPhoneTipsShown());
  const CGRect update = home->updateView->frame(), refresh = home->refreshUpdateView->frame(),
               nav = home->navTitleView->frame(), unav = home->unavTitleView->frame(),
               page = home->contentScrollerView->frame();
  const double maxOffset = home->updateView->maxOffset(), maxOffsetY = home->refreshUpdateView->maxOffsetY(),
               phaseOne = home->refreshUpdateView->phaseOneOffsetY();
  const CGRect phaseOneFrame = home->refreshUpdateView->PhaseOneFrame();

  me->contactsMsg.reset();
  home->showTips();
  ASSERT_TRUE(home->isBindingPhoneTipsShown());
  // The shifts below are given in the banner's height h. The update view moves down by h, while
  // the title bar and page move by h − 20. The page also shrinks by h: for h = 44 it moves down 24
  // points and loses 44 points of height.
  const CGFloat h = home->viewBindingPhoneTips->frame().size.height;
  EXPECT_EQ(home->updateView->frame().origin.y, update.origin.y + h);
  EXPECT_EQ(home->updateView->maxOffset(), maxOffset + h - 20);
  EXPECT_EQ(home->refreshUpdateView->OriginalFrame().origin.y, refresh.origin.y + h);
  // With the banner up, phase one's offset equals the refresh view's own height.
  EXPECT_EQ(home->refreshUpdateView->phaseOneOffsetY(), home->refreshUpdateView->frame().size.height);
  EXPECT_EQ(home->navTitleView->frame().origin.y, nav.origin.y + h - 20);
  EXPECT_EQ(home->contentScrollerView->frame(),
            CGRectMake(page.origin.x, page.origin.y + h - 20, page.size.width, page.size.height - h));

  ASSERT_TRUE(UIEventSimulator::tapAtPoint(window, CGPointMake(300, h / 2)));  // the close button
  EXPECT_FALSE(home->isBindingPhoneTipsShown());
  EXPECT_EQ(home->updateView->frame(), update);
  EXPECT_EQ(home->updateView->OriginalFrame(), update);
  EXPECT_EQ(home->refreshUpdateView->frame(), refresh);
  EXPECT_EQ(home->refreshUpdateView->OriginalFrame(), refresh);
  EXPECT_EQ(home->refreshUpdateView->PhaseOneFrame(), phaseOneFrame);
  EXPECT_EQ(home->navTitleView->frame(), nav);
  EXPECT_EQ(home->unavTitleView->frame(), unav);
  EXPECT_EQ(home->contentScrollerView->frame(), page);
  EXPECT_EQ(home->updateView->maxOffset(), maxOffset);
  EXPECT_EQ(home->refreshUpdateView->maxOffsetY(), maxOffsetY);
  EXPECT_EQ(home->refreshUpdateView->phaseOneOffsetY(), phaseOne);
  // Closed for good.
  home->showTips();
  EXPECT_FALSE(home->isBindingPhoneTipsShown());
}

TEST_F(UserHomeScreen, AnUnboundPhoneIsAskedOnceAndABoundOneNever) {
  open();
  EXPECT_TRUE(openAlertTitles().empty());
  // The first home saw a bound phone and asked nothing. It is popped before the second is shown,
  // so any alert comes from the unbound one.
  navigation->popToRootViewControllerAnimated(false);
  RunLoop::main().advance(1);

  me->contactsMsg.reset();
  auto second = show(std::make_shared<UserViewController>());
  ASSERT_EQ(openAlertTitles(), (std::vector<std::string>{UserViewController::kBindAlertTitle}));
  // Answering the alert's first button stores the answered tip event, and that event keeps later
  // appearances from asking again.
  ASSERT_TRUE(testing::answerAlert(0));
  RunLoop::main().advance(1);
  EXPECT_TRUE(TipsEventManager::sharedManager()->existsTipsEvent(UserViewController::kTipBindAlertAnswered));
  second->viewWillAppear(false);
  EXPECT_TRUE(openAlertTitles().empty());
}

TEST_F(UserHomeScreen, EachMenuEntryOpensItsScreenWithItsEvent) {
  open();
  struct Row {
    std::int64_t type;
    const char* screen;
    const char* event;
  };
  // The menu type numbers skip 5 and 6. Type 5 is checked after the loop and must open nothing.
  const Row rows[] = {
      {0, "MasterRoadViewController", "1107"},  // for a user who is no master too
      {1, "UserQuestionsViewController", "1105"},
      {2, "UserAnswersViewController", "1106"},
      {3, "MyItemsViewController", "1125"},
      {4, "MyRelationViewController", "1124"},
      {7, "UserCollectionsViewController", "1117"},
      {8, "UserCommunityViewController", "1118"},
      {9, "VerificaitonCodeViewController", "1122"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.screen);
    // Events are compared only from this index on, so each row checks just the event its own entry
    // sent.
    const std::size_t before = eventIds().size();
    home->userOperationOptionsViewDidSelectedOperationType(*home->userOperationOptionsView, row.type);
    RunLoop::main().advance(1);
    EXPECT_TRUE(ScreenTable::isKindOf(*navigation->topViewController(), row.screen));
    const auto ids = eventIds();
    EXPECT_EQ(std::vector<std::string>(ids.begin() + static_cast<std::ptrdiff_t>(before), ids.end()),
              (std::vector<std::string>{row.event}));
    // Popping back to `home` before the next row keeps each row's top screen its own.
    navigation->popToViewController(home, false);
    RunLoop::main().advance(1);
  }
  home->userOperationOptionsViewDidSelectedOperationType(*home->userOperationOptionsView, 5);
  RunLoop::main().advance(1);
  EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(UserHomeScreen, AnAcceptedCodeShowsTheRewardOnceAndDropsTheEntry) {
  open();
  ASSERT_TRUE(waitFor([&] { return myInfoRequests() == 1 && !home->is_loading(); }));
  // The invitation entry shows before the notification arrives.
  ASSERT_FALSE(home->userOperationOptionsView->userSectionTemp->isHidden());
  // The success notification shows the reward alert, marks the current user invited and hides the
  // entry.
  NotificationCenter::defaultCenter()->post(UserViewController::kInvitationSuccessNotification);
  RunLoop::main().advance(1);
  EXPECT_EQ(openAlertMessages(), (std::vector<std::string>{"填写完成，送你10Pibbet，\n一起来邀请同学拿Pibbet"}));
  EXPECT_TRUE(home->currentUser()->isInvited);
  EXPECT_TRUE(home->userOperationOptionsView->userSectionTemp->isHidden());
  // The box's cancel button invites.
  ASSERT_TRUE(testing::answerAlert(0));
  RunLoop::main().advance(1);
  EXPECT_TRUE(ScreenTable::isKindOf(*navigation->topViewController(), "AddressBookViewController"));

  // A second notification for the same user brings no alert, so the reward shows once.
  NotificationCenter::defaultCenter()->post(UserViewController::kInvitationSuccessNotification);
  RunLoop::main().advance(1);
  EXPECT_TRUE(openAlertMessages().empty());
}

TEST_F(UserHomeScreen, TheAvatarUploadReportsItsOutcome) {
  open();
  ASSERT_TRUE(waitFor([&] { return myInfoRequests() == 1 && !home->is_loading(); }));
  // The head-icon update and the upload both answer with code 0, so the first upload succeeds.
  server.route("POST", "/mobile/updateHeadIcon.json", Reply::json(envelope(0)));
  routeUpload(0);
  home->userHeaderView->selectImageCallBack(picture(4));
  ASSERT_TRUE(waitFor([&] { return !shownToastTexts().empty(); }));
  // The accepted upload sends one event and the avatar shows the new 4-point picture.
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"1102"}));
  EXPECT_EQ(home->userHeaderView->imageViewAvatar->image()->size().width, 4);
  ASSERT_EQ(server.requestsTo(kUploadPath).size(), 1u);

  RunLoop::main().advance(3);
  // The second upload is refused with code -1.
  routeUpload(-1);
  home->userHeaderView->selectImageCallBack(picture(8));
  ASSERT_TRUE(waitFor([&] { return server.requestsTo(kUploadPath).size() == 2 && !shownToastTexts().empty(); }));
  RunLoop::main().advance(0.1);
  // A refused upload adds no event, so the list still holds only the first upload's event.
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"1102"}));
  // The refused picture gives way to the previous one.
  EXPECT_EQ(home->userHeaderView->imageViewAvatar->image()->size().width, 4);
}

// Where a label's letters lie on the screen, whichever window holds it.
CGRect lettersOnScreen(const UILabel& label) {
  // Converting to a null view gives the rectangle in its window's coordinates. Adding the window's
  // origin then places it on the screen. A label without a window keeps the converted rectangle as
  // it is.
  CGRect rect = label.convertRectToView(label.textRectForBounds(label.bounds(), label.numberOfLines()), nullptr);
  if (const auto window = label.window()) {
    rect.origin.x += window->frame().origin.x;
    rect.origin.y += window->frame().origin.y;
  }
  return rect;
}

// The upload's toast lies at the top of the screen; with the bind-phone
// banner there or not, it covers none of the letters of the banner and the
// title bar.
TEST_F(UserHomeScreen, TheAvatarToastCoversNoTextAtTheTop) {
  for (const bool banner : {false, true}) {
    SCOPED_TRACE(banner ? "with the banner" : "without the banner");
    ASSERT_NO_FATAL_FAILURE(openLoaded(banner));
    server.route("POST", "/mobile/updateHeadIcon.json", Reply::json(envelope(0)));
    routeUpload(0);
    home->userHeaderView->selectImageCallBack(picture(4));
    ASSERT_TRUE(waitFor([&] { return !shownToastTexts().empty(); }));

    // Visible status-bar-level windows hold the toasts. From each toast view the first subview is
    // taken when it is a label. Every other window gives its visible non-empty labels and button
    // titles.
    std::vector<std::shared_ptr<UILabel>> toasts, texts;
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
      if (window->windowLevel() == UIWindowLevelStatusBar && !window->isHidden()) {
        for (const auto& view : window->subviews()) {
          if (std::dynamic_pointer_cast<KXToastBaseView>(view) && !view->subviews().empty()) {
            if (auto label = std::dynamic_pointer_cast<UILabel>(view->subviews().front())) toasts.push_back(label);
          }
        }
        // Toast windows add nothing to `texts`, so the toast is never compared with itself.
        continue;
      }
      for (const auto& label : UIScreenProbe::findViews<UILabel>(window)) {
        if (UIScreenProbe::isVisible(label) && !label->text().empty()) texts.push_back(label);
      }
      for (const auto& button : UIScreenProbe::findViews<UIButton>(window)) {
        if (UIScreenProbe::isVisible(button) && !button->titleLabel()->text().empty()) {
          texts.push_back(button->titleLabel());
        }
      }
    }
    ASSERT_EQ(toasts.size(), 1u);
    const CGRect toast = lettersOnScreen(*toasts.front());
    std::size_t atTop = 0;
    for (const auto& label : texts) {
      const CGRect letters = lettersOnScreen(*label);
      // Only text whose letters start within the top 100 points counts as lying at the top.
      if (letters.origin.y > 100) continue;
      ++atTop;
      EXPECT_FALSE(CGRectIntersectsRect(toast, letters)) << "over \"" << label->text() << "\"";
    }
    EXPECT_GE(atTop, banner ? 4u : 2u);  // feedback and settings, and the banner's two

    RunLoop::main().advance(3);
    // Both steps restore the start state, so the next loop opens a fresh home with no banner.
    home->removeBindingPhoneTips();
    navigation->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(1);
  }
}

// The avatar and its camera badge both answer: a tap on the picture shows it
// at its full-size address, over the screen that holds the tabs (here the
// home itself), with the picture shown until the full one comes; a tap on
// the badge offers the picker, not the preview.
TEST_F(UserHomeScreen, TheAvatarShowsItsFullPictureAndItsBadgeOffersThePicker) {
  open();
  ASSERT_TRUE(waitFor([&] { return myInfoRequests() == 1 && !home->is_loading(); }));
  const auto& header = *home->userHeaderView;
  // A small picture and a thumbnail address stand in for the loaded avatar. The preview must open
  // with the full-size address derived from it.
  header.imageViewAvatar->setImage(picture(6));
  header.imageViewAvatar->setImageURL("http://img.example/head/42_s.jpg");

  ASSERT_TRUE(UIEventSimulator::tapView(header.imageViewAvatar));
  RunLoop::main().advance(ImagePreView::kSlideInSeconds + 0.01);
  auto viewers = UIScreenProbe::findViews<ImagePreView>();
  ASSERT_EQ(viewers.size(), 1u);
  EXPECT_EQ(viewers[0]->imageURL(), StringStyle::getOringinURLString("http://img.example/head/42_s.jpg"));
  EXPECT_EQ(viewers[0]->viewOwner(), home);
  // A null photo manager shows that the avatar tap did not open the picker.
  EXPECT_EQ(header.photoManager(), nullptr) << "the picture is not the picker";
  viewers[0]->dismiss();
  RunLoop::main().advance(1);
  ASSERT_FALSE(ImagePreView::alreadyShow());

  // The badge is a picture: the picker's button under it takes the tap.
  EXPECT_EQ(UIEventSimulator::tapAtPoint(window, UIScreenProbe::screenCenterOf(header.imgaeViewCamera)),
            header.buttonHead);
  RunLoop::main().advance(0.5);
  ASSERT_NE(header.photoManager(), nullptr);
  const auto& sheet = header.photoManager()->actionSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_TRUE(UIScreenProbe::findViews<ImagePreView>().empty());
  // The sheet is closed with its cancel button, so nothing stays over the screen.
  sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
  RunLoop::main().advance(1);
}

// The clear title bar lies over the avatar's top: a tap there, with the
// bind-phone banner up or not, still shows the picture; the bar's buttons
// keep their own taps.
TEST_F(UserHomeScreen, TheAvatarsTopUnderTheTitleBarStillShowsThePicture) {
  for (const bool banner : {false, true}) {
    SCOPED_TRACE(banner ? "with the banner" : "without the banner");
    ASSERT_NO_FATAL_FAILURE(openLoaded(banner));
    // The page at its top, where the clear bar shows and the opaque one
    // (which rightly covers what scrolled under it) is faded out.
    page().setContentOffset(CGPointZero);
    home->changeNavTitleViewStatusWithOffset(0);
    RunLoop::main().advance(0.5);
    const auto& avatar = home->userHeaderView->imageViewAvatar;
    avatar->setImage(picture(6));
    avatar->setImageURL("http://img.example/head/42_s.jpg");
    // The avatar's rectangle in window coordinates. The tap point lies 6 points below its top at
    // the horizontal middle and must fall inside the bar.
    const CGRect face = avatar->convertRectToView(avatar->bounds(), nullptr);
    const CGRect bar = home->navTitleView->convertRectToView(home->navTitleView->bounds(), nullptr);
    const CGPoint top = CGPointMake(CGRectGetMidX(face), face.origin.y + 6);
    ASSERT_TRUE(CGRectContainsPoint(bar, top)) << "the bar lies over the avatar's top";

    // The tap must reach the avatar even though the clear bar lies over this point.
    const auto hit = UIEventSimulator::tapAtPoint(window, top);
    EXPECT_EQ(hit, avatar) << (hit ? UIScreenProbe::classNameOf(*hit) : std::string("nothing")) << " took the tap";
    RunLoop::main().advance(ImagePreView::kSlideInSeconds + 0.01);
    auto viewers = UIScreenProbe::findViews<ImagePreView>();
    ASSERT_EQ(viewers.size(), 1u);
    viewers[0]->dismiss();
    RunLoop::main().advance(1);
    // The bar's own settings button still takes a tap made at its centre.
    EXPECT_EQ(UIEventSimulator::tapAtPoint(window, UIScreenProbe::screenCenterOf(home->navTitleSetting)),
              home->navTitleSetting);
    RunLoop::main().advance(1);

    // Removes the banner and pops to the root, so the next loop opens a fresh home.
    home->removeBindingPhoneTips();
    navigation->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(1);
  }
}

// The developers' test button (builds with their tools) opens the ask
// screen with the bundle's test picture as the question photo.
struct AskStandIn : BaseViewController {
  // Holds the photo that the registered initializer received, so the test can check it.
  std::shared_ptr<PhotoSource> photo;
};

TEST_F(UserHomeScreen, TheDevelopersTestButtonAsksWithTheTestPicture) {
  ScreenTable::define<AskStandIn, BaseViewController>("QuestionViewController")
      .initializer("initWithQuestionImage:", [](std::shared_ptr<PhotoSource> photo) {
        auto ask = std::make_shared<AskStandIn>();
        ask->photo = std::move(photo);
        return ask;
      });
  open();
  ASSERT_TRUE(waitFor([&] { return myInfoRequests() == 1 && !home->is_loading(); }));
  // The button is found by its visible title.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("test"));
  RunLoop::main().advance(1);
  auto ask = std::dynamic_pointer_cast<AskStandIn>(navigation->topViewController());
  ASSERT_NE(ask, nullptr);
  ASSERT_NE(ask->photo, nullptr);
  // A non-null image shows that the bundle's test picture was loaded and handed on.
  EXPECT_NE(ask->photo->image(), nullptr) << "the bundle holds " << UserViewController::kTestPicture;
  // Popping the ask screen leaves the navigation as the test found it.
  navigation->popViewControllerAnimated(false);
  RunLoop::main().advance(1);
}

}  // namespace
}  // namespace kelvo
