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
#include "daily/screen/DailyHomeViewController.h"
#include "discussion/screen/TeacherInfoViewController.h"
#include "photosearch/ask/QuestionViewController.h"
#include "photosearch/search/SearchHistoryViewCell.h"
#include "photosearch/search/SearchInputCompositionLabelsView.h"
#include "photosearch/search/SearchInputViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MethodHooks.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UINib.h"
#include "settings/screen/home/SettingViewController.h"
#include "settings/screen/notification/NotificationSettingViewController.h"
#include "shell/base/ScreenTable.h"
#include "social/screen/SinaCell.h"
#include "social/screen/SinaInvitingViewController.h"
#include "support/SettleMainQueue.h"
#include "user/other/OtherUserDetailViewController.h"
#include "user/other/OtherUserSwitchViewController.h"
#include "user/other/OtherUserViewController.h"
#include "user/other/ShowOtherUserTableViewAdapter.h"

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
  }
  void TearDown() override {
    AopTarget::removeAllTargetsForTesting();
    for (const char* nib :
         {"CommunityPostGradeViewController", "TeacherInfoViewController", SinaCell::kName, "OtherUserViewController",
          OtherUserDetailViewController::kName, OtherUserSwitchViewController::kName, SearchInputViewController::kName,
          SearchHistoryViewCell::kNibName, SearchInputCompositionLabelsView::kNibName,
          SpeechRecognizerViewController::kNibName, SRLanguageSelectViewController::kNibName,
          SRWithMicViewController::kNibName, QuestionViewController::kName}) {
      UINib::unregisterBuilderForTesting(nib);
    }
    EXPECT_TRUE(testing::settleMainQueue());
  }

  static std::vector<std::string> loggedEvents() {
    std::vector<std::string> logged;
    for (const auto& event : KXUMSAgent::getInstance()->events()) logged.push_back(event.eventId);
    return logged;
  }
};

// What a row taps: the control (or else the tap recogniser), and the
// object that owns it (the screen, the cell or the view), held while the tap
// runs.
struct Tappable {
  std::shared_ptr<KVCObject> owner;
  std::shared_ptr<UIControl> control;
  std::shared_ptr<UIGestureRecognizer> recognizer = nullptr;
};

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
  struct Row {
    // The class the rule names and the action's selector.
    const char* className;
    const char* selector;
    std::function<Tappable()> tappable;
  };
  const Row rows[] = {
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
  int event = 7100;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.className) + " " + row.selector);
    const std::string eventId = std::to_string(++event);
    UMSAopLoader().loadRules(Value::array(
        {Value{{"target", {{"class", row.className}, {"selector", row.selector}, {"type", 0}}}, {"event", eventId}}}));
    // The class's own method stays out of the way: the hook stands in for it.
    int ownRuns = 0;
    AopManager::sharedManager()->insertAspectForClassInsteadExecutingSelector(row.className, row.selector,
                                                                              [&](Invocation&) { ++ownRuns; });
    const auto tapped = row.tappable();
    if (tapped.recognizer) {
      tapped.recognizer->setState(UIGestureRecognizerState::Recognized);
    } else {
      ASSERT_NE(tapped.control, nullptr);
      tapped.control->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    EXPECT_EQ(ownRuns, 1);
    const auto logged = loggedEvents();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), eventId), 1) << ::testing::PrintToString(logged);
  }
}

// A name no screen registers stays unknown to the hooks, so a rule naming
// it is skipped.
TEST_F(ScreenActionHooks, OnlyTheActionsAScreenHasAreHookable) {
  EXPECT_TRUE(MethodHooks::respondsToSelector("DailyHomeViewController", "onButtonReload:"));
  EXPECT_TRUE(MethodHooks::respondsToSelector("CommunityPostGradeViewController", "onTapBackground:"));
  EXPECT_FALSE(MethodHooks::respondsToSelector("DailyHomeViewController", "onButtonNowhere:"));
  EXPECT_FALSE(MethodHooks::respondsToSelector("DailyHomeViewController", "onButtonBefore:"));
}

}  // namespace
}  // namespace kelvo
