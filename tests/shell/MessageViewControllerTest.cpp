// The message centre opened from the home page: entries open their module
// lists made with the lists' shared interface file; an entry that needs a
// login shows the login flow first and opens its list once the login
// succeeds; the badges follow the counts; the login prompt's login opens
// only a list an earlier cancelled login left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppFixture.h"
#include "account/manager/UserDefaultKeys.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "messages/count/UserMessageManager.h"
#include "messages/model/MessageCnt.h"
#include "messages/model/ModuleMessage.h"
#include "messages/screen/BaseMessageViewController.h"
#include "messages/screen/MessageViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/home/HomePageMessageView.h"
#include "shell/home/HomePageViewController.h"
#include "shell/main/QKControllerManager.h"

namespace kelvo {
namespace {

using testing::AppFixture;

// Fixture that launches logged out, taps the home page's message view and keeps the screen then on
// top as `centre`; the cast leaves it null if something else opened, which is why each test
// asserts it first.
class MessageCentre : public AppFixture {
 protected:
  MessageCentre() {
    // Nobody logged in: no stored login for the launch to use.
    UserDefaults::standardUserDefaults()->removeObjectForKey(UserDefaultKeys::kLoginUserID);
    // The user in memory is cleared as well as the stored ID, so a user left by an earlier test
    // cannot log the launch in.
    UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
    HomePageViewController::registerClass();
    launch();
    nav = QKControllerManager::sharedManager()->mainNavigationController();
    EXPECT_TRUE(UIScreenProbe::tapViewWithText(HomePageMessageView::kLabel));
    settle();
    // The message centre is pushed onto the main navigation stack, so it is read as the top
    // controller after the tap settles.
    centre = std::dynamic_pointer_cast<MessageViewController>(nav->topViewController());
  }

  std::shared_ptr<BaseNavigationViewController> nav;
  std::shared_ptr<MessageViewController> centre;
};

TEST_F(MessageCentre, TheHomePagesMessageButtonOpensItAndAnEntryForEverybodyOpensItsList) {
  ASSERT_TRUE(centre);
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("系统消息"));
  settle();
  // Every module list shares this base, which gives the title label checked below.
  auto list = std::dynamic_pointer_cast<BaseMessageViewController>(nav->topViewController());
  ASSERT_TRUE(list);
  EXPECT_EQ(UIScreenProbe::classNameOf(*list), "SystemMsgViewController");
  EXPECT_EQ(list->labelTitle->text(), "系统消息");
  bool logged = false;
  // Every recorded event is searched for this ID, so its place among other events does not matter.
  for (const auto& event : KXUMSAgent::getInstance()->events()) logged = logged || event.eventId == "1112";
  EXPECT_TRUE(logged);
}

TEST_F(MessageCentre, AnEntryThatNeedsALoginOpensItsListAfterTheLoginOnly) {
  ASSERT_TRUE(centre);
  // The stack depth before the tap; the login is presented over it, so a change in depth means a
  // list was pushed.
  const std::size_t depth = nav->viewControllers().size();
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("回复我的"));
  settle();
  auto login = std::dynamic_pointer_cast<LoginNavigationController>(nav->presentedViewController());
  ASSERT_TRUE(login);
  // The entry's list class is remembered while the login runs, so it can be opened once the login
  // succeeds.
  EXPECT_EQ(centre->loginMessageClassName(), std::optional<std::string>("ReplyViewController"));
  EXPECT_EQ(nav->viewControllers().size(), depth);

  // Cancelled: nothing opens and the entry stays remembered.
  login->dismissViewControllerAnimated(false);
  settle();
  // After a cancelled login the remembered name stays, and the entry is tapped again below.
  EXPECT_EQ(nav->viewControllers().size(), depth);

  ASSERT_TRUE(UIScreenProbe::tapViewWithText("回复我的"));
  settle();
  login = std::dynamic_pointer_cast<LoginNavigationController>(nav->presentedViewController());
  ASSERT_TRUE(login);
  // The user is set before the dismiss, so the dismiss counts as a successful login.
  UserCenter::myUserCenter()->setMyUserForTesting(std::make_shared<User>());
  login->dismissViewControllerAnimated(false);
  settle();
  // Exactly one list is pushed, it is the remembered reply list, and the remembered name is then
  // cleared.
  ASSERT_EQ(nav->viewControllers().size(), depth + 1);
  EXPECT_TRUE(ScreenTable::isKindOf(*nav->topViewController(), "ReplyViewController"));
  EXPECT_FALSE(centre->loginMessageClassName());
}

TEST_F(MessageCentre, TheEntriesStartUnderTheLoginPromptOrRightUnderTheTitleBarWithoutIt) {
  ASSERT_TRUE(centre);
  const auto& outlets = centre->outlets();
  ASSERT_TRUE(outlets.viewLogin && outlets.scrollView);
  // The top of the first entry and of the panel under the title bar, on the
  // screen.
  const auto firstEntryTop = [&] {
    // Looks for the entry's text only inside the centre's view and returns the top of its row in
    // window coordinates, or -1 if the text is missing.
    auto text = UIScreenProbe::findViewWithText("回复我的", centre->view());
    return text ? text->superview()->convertRectToView(text->superview()->bounds(), nullptr).origin.y : -1;
  };
  // The panel top is measured once, while logged out, and compared with the entry top after the
  // login.
  const CGFloat panelTop = outlets.scrollView->convertRectToView(outlets.scrollView->bounds(), nullptr).origin.y;
  const CGRect prompt = outlets.viewLogin->convertRectToView(outlets.viewLogin->bounds(), nullptr);
  EXPECT_FALSE(outlets.viewLogin->isHidden());
  // Logged out, the first entry begins below the bottom of the login prompt.
  EXPECT_GT(firstEntryTop(), CGRectGetMaxY(prompt));

  // Logged in, back from a list: the prompt hides and leaves no band.
  UserCenter::myUserCenter()->setMyUserForTesting(std::make_shared<User>());
  // Opening a list and popping it makes the centre appear again, and the centre then reads the
  // login state afresh.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("系统消息"));
  settle();
  nav->popViewControllerAnimated(false);
  settle();
  ASSERT_EQ(nav->topViewController(), centre);
  EXPECT_TRUE(outlets.viewLogin->isHidden());
  // Logged in, the first entry starts right at the panel top, so no empty band is left where the
  // prompt was.
  EXPECT_EQ(firstEntryTop(), panelTop);
  EXPECT_LE(outlets.scrollView->contentSize().height, outlets.scrollView->bounds().size.height);
  // The user center is shared between tests, so the user is cleared again before the test ends.
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
}

TEST_F(MessageCentre, ThePhotoSearchResultsOpenForEverybody) {
  ASSERT_TRUE(centre);
  // This entry opens its list directly and presents no login, even though nobody is logged in.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("搜题结果"));
  settle();
  EXPECT_TRUE(ScreenTable::isKindOf(*nav->topViewController(), "OCRMessageViewController"));
  EXPECT_FALSE(nav->presentedViewController());
}

TEST_F(MessageCentre, BadgesHideAtZeroCountAndCutAtAHundred) {
  ASSERT_TRUE(centre);
  // A user is set so the counts apply; the question count feeds the reply badge and the ask-help
  // count its own badge.
  UserCenter::myUserCenter()->setMyUserForTesting(std::make_shared<User>());
  struct Case {
    std::int64_t count;
    bool shown;
    const char* text;
  };
  // A count of 0 hides the badge's container; 99 shows digits; 100 shows the cut text.
  for (const Case& row : {Case{0, false, ""}, Case{99, true, "99"}, Case{100, true, "..."}}) {
    SCOPED_TRACE(row.count);
    auto counts = std::make_shared<MessageCnt>();
    counts->questionMsgCnt = row.count;
    counts->askHelpMsgCnt = row.count;
    // The counts go into the manager first; updateMessageCount then reads them into the badges.
    UserMessageManager::sharedManager()->didGetUserMessageSuccess(counts);
    centre->updateMessageCount();
    auto badge = centre->badgeLabel(kReplyModule);
    ASSERT_TRUE(badge);
    EXPECT_EQ(!badge->superview()->isHidden(), row.shown);
    if (row.shown) {
      EXPECT_EQ(badge->text(), row.text);
    }
  }
  // Requests for help have a badge but no entry.
  EXPECT_TRUE(centre->badgeLabel(kAskHelpModule));
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
}

TEST_F(MessageCentre, TheLoginPromptOpensTheEntryThatACancelledLoginLeftBehind) {
  ASSERT_TRUE(centre);
  ASSERT_TRUE(centre->outlets().viewLogin);
  EXPECT_FALSE(centre->outlets().viewLogin->isHidden());
  // The depth before any login, used to see whether a login pushed a list.
  const std::size_t depth = nav->viewControllers().size();

  // A login from the prompt alone opens no list.
  ASSERT_TRUE(UIScreenProbe::tapView(centre->outlets().buttonLogin));
  settle();
  auto login = std::dynamic_pointer_cast<LoginNavigationController>(nav->presentedViewController());
  ASSERT_TRUE(login);
  // A login started from the prompt remembers no list, so its success pushes nothing.
  EXPECT_FALSE(centre->loginMessageClassName());
  UserCenter::myUserCenter()->setMyUserForTesting(std::make_shared<User>());
  login->dismissViewControllerAnimated(false);
  settle();
  EXPECT_EQ(nav->viewControllers().size(), depth);
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);

  // An entry's login cancelled, then the prompt's login: the entry's list.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("采纳"));
  settle();
  login = std::dynamic_pointer_cast<LoginNavigationController>(nav->presentedViewController());
  ASSERT_TRUE(login);
  login->dismissViewControllerAnimated(false);
  settle();
  // The prompt's login then succeeds and opens the list that the cancelled login left, one level
  // deeper.
  ASSERT_TRUE(UIScreenProbe::tapView(centre->outlets().buttonLogin));
  settle();
  login = std::dynamic_pointer_cast<LoginNavigationController>(nav->presentedViewController());
  ASSERT_TRUE(login);
  UserCenter::myUserCenter()->setMyUserForTesting(std::make_shared<User>());
  login->dismissViewControllerAnimated(false);
  settle();
  ASSERT_EQ(nav->viewControllers().size(), depth + 1);
  EXPECT_TRUE(ScreenTable::isKindOf(*nav->topViewController(), "AdoptViewController"));
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
}

}  // namespace
}  // namespace kelvo
