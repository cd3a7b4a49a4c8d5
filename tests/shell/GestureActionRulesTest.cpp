// Every gesture action the screens, cells and views name can be watched by
// an analytics rule written with the class and the action as they are
// named: the rule is installed, and a tap (or, where the screen cannot be
// built here, a call through the hook registry) logs its event once, with
// the class's own method run once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActionRuleCheck.h"
#include "ShellFixture.h"
#include "analytics/KXUMSAgent.h"
#include "analytics/UMSAopLoader.h"
#include "analytics/aop/AopManager.h"
#include "analytics/aop/AopTarget.h"
#include "foundation/log/LogUnfoldViewController.h"
#include "kit/image/KXImageView.h"
#include "kit/input/KXInputViewKeyboardAdapter.h"
#include "kit/modal/KXActionSheet.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MethodHooks.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/UserQuestion.h"
#include "settings/screen/agreement/UserAgreementSetting.h"
#include "settings/screen/form/TextFieldKeyboardAdapter.h"
#include "shell/app/ApplicationRegistration.h"
#include "support/SettleMainQueue.h"
#include "user/lists/UserQuestionCell.h"
#include "user/other/ShowOtherUserQuestionsAdapter.h"

namespace kelvo {
namespace {

class GestureActionRules : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    testing::useFixtureBundle({});
    // Every class the application names, as at launch, the ones registered
    // at their first use included.
    registerApplication();
    ClassRegistry::completeDeferred();
    // The launch makes the log window before it loads the rules.
    LogUnfoldViewController::registerNibs();
    UserQuestionCell::registerNib();
  }
  void TearDown() override {
    AopTarget::removeAllTargetsForTesting();
    UINib::unregisterBuilderForTesting(UserQuestionCell::kName);
    EXPECT_TRUE(testing::settleMainQueue());
  }
};

// The recogniser a row taps, the object whose action it runs, and what else
// must live while the tap runs.
struct Tap {
  std::shared_ptr<UIGestureRecognizer> recognizer;
  std::shared_ptr<void> owner;
  std::shared_ptr<void> held = nullptr;
};

// A class, one of its gesture actions spelled as the class names it, and,
// where the screen or view can be built here, how to reach its recogniser.
struct GestureAction {
  const char* className;
  const char* selector;
  std::function<Tap()> tap = nullptr;
};

std::shared_ptr<UIGestureRecognizer> lastRecognizer(const std::shared_ptr<UIView>& view) {
  if (!view || view->gestureRecognizers().empty()) return nullptr;
  return view->gestureRecognizers().back();
}

// A registered object standing in as the receiver of a call made through
// the hook registry.
class Receiver : public KVCObject {};

TEST_F(GestureActionRules, ARuleWrittenFromEachNamedGestureActionHearsIt) {
  const std::vector<GestureAction> rows = {
      // The log window, expanded and folded.
      {"LogUnfoldViewController", "tapBackground:"},
      {"LogUnfoldViewController", "tripleTapIcon:"},
      {"LogFoldViewController", "tripleTapIcon:"},
      // The feature tour.
      {"FeatureViewController", "go"},
      // A row of the question list.
      {"QuestionListCell", "handleTap:"},
      {"QuestionListCell", "handleTapUser:"},
      {"QuestionListCell", "handleLongTap:"},
      // The picture viewer.
      {"ImagePreView", "singleTapScrollView:"},
      {"ImagePreView", "doubleTapScrollView:"},
      {"ImagePreView", "rotateScrollView:"},
      // The alert, the loading panel and the first-load placeholder.
      {"KXAlertView", "onTapUserDismiss:"},
      {"KXLoadingView", "handleCancel:"},
      {"FirstLoadView", "tapToReload"},
      // The bottom menu: a tap outside its panel.
      {"KXActionSheet", "dismiss",
       [] {
         auto sheet = KXActionSheet::initWithTitle("", {}, "取消", {"举报"});
         return Tap{lastRecognizer(sheet), sheet};
       }},
      // The forms' keyboard adapter: a tap on the form's background.
      {"KXInputViewKeyboardAdapter", "backgroundOnTouched:",
       [] {
         auto adapter = KXInputViewKeyboardAdapter::create();
         return Tap{adapter->backgroundRecognizer(), adapter};
       }},
      // The crop guide and the dictation panel.
      {"KXImageCropUserGuideController", "onTouchView:"},
      {"SpeechRecognizerViewController", "tapBackground:"},
      // The search input, the bank question's error report, the asking
      // screen and its subject picker.
      {"SearchInputViewController", "clickedBackground:"},
      {"SubjectCorrectViewController", "tapedBackground:"},
      {"QuestionViewController", "touchBackground:"},
      {"ChooseView", "disMiss:"},
      // The composers.
      {"BaseProposeViewController", "__viewBackgroundOnTouched:"},
      {"AudioProposeViewController", "__viewMaskOnTouched:"},
      // The question and its supplement, and an answer's row.
      {"QuestionContentCell", "onTapImageView:"},
      {"SupplyQuestionContentView", "actionTapGesture:"},
      {"SupplyQuestionContentView", "onTapImageView:"},
      {"AnswerTableViewCell", "handleLongPress:"},
      {"AnswerTableViewCell", "onTapImageView:"},
      {"OcrAnswerTableViewCell", "swipedContentView:"},
      {"ImagePreViewGuideView", "tapBackgound:"},
      // The discussion's bubbles.
      {"LeftContentView", "handleTap:"},
      {"LeftContentView", "handleLongPress:"},
      {"LeftAudioView", "handleTapUser:"},
      {"LeftAudioView", "handleLongPress:"},
      {"RightContentView", "handleTap:"},
      // The teacher answer's rows and the appraisal form.
      {"TeacherQuestionCell", "onImageTapGesture:"},
      {"TeacherAnswerCell", "onImageTapGesture:"},
      {"TeacherAnswerCell", "onHeadIconTapGesture:"},
      {"VipAppraiseViewController", "handleTap:"},
      // The message rows.
      {"ReplyNormalCell", "tapImage:"},
      {"AdoptCell", "tapUserHead:"},
      {"AdoptCell", "tapImage:"},
      {"SystemMsgCell", "handleTap:"},
      // The community's rows, banner, floor preview, jump bar and editor.
      {"CommunityListCell", "onLongPress:"},
      {"CommunityArticleDetailCell", "onTapImage:"},
      {"CommunityCommentCell", "onTapImage:"},
      {"CommunityCommentCell", "onLongPress:"},
      {"CommunityBannerCell", "__onClickCloseBanner:"},
      {"CommunityCommentPreviewView", "onTapBackground:"},
      {"CommunityCommentPreviewView", "onTapImage:"},
      {"CommunityJumpFloorInputView", "__viewBackgroundOnTouched:"},
      {"CommunityPostEditViewController", "handleBackgroundOnTaped:"},
      // The daily pages, the leaderboards and the master road.
      {"ActivityViewController", "onShowHtml:"},
      {"ActivityViewController", "onViewReload:"},
      {"OperatingFullScreenAdViewController", "actionTap:"},
      {"DailyDetailViewController", "handleReload:"},
      {"DailyCommentViewController", "handleHideKeyboard:"},
      {"RankTopCell", "onLongPressUserAvatar1:"},
      {"RankTopCell", "onLongPressUserAvatar2:"},
      {"RankTopCell", "onLongPressUserAvatar3:"},
      {"RankCell", "onLongPressCell:"},
      {"MasterRoadViewController", "reloadData:"},
      // Another user's lists: a row's picture.
      {"ShowOtherUserTableViewAdapter", "showPreView:",
       [] {
         auto adapter = std::make_shared<ShowOtherUserQuestionsAdapter>();
         adapter->data = {std::make_shared<UserQuestion>()};
         auto table = UITableView::create(CGRectMake(0, 0, 320, 480));
         auto cell = std::dynamic_pointer_cast<UserQuestionCell>(
             adapter->tableViewCellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(2, 0)));
         EXPECT_NE(cell, nullptr);
         if (!cell) return Tap{};
         return Tap{lastRecognizer(cell->questionPicContent), adapter, cell};
       }},
      // The user home, the own lists and the collections.
      {"UserViewController", "showPreView:"},
      {"UserViewController", "handlePinch:"},
      {"UserQuestionsViewController", "showPreView:"},
      {"UserAnswersViewController", "showPreView:"},
      {"SystemCollectionCell", "handleLongPress:"},
      {"UserCollectionCell", "handleLongPress:"},
      {"UserCollectionCell", "handleTapImage:"},
      // The login, quick login, password and registration forms.
      {"LoginViewController", "handleHidenKeyboard:"},
      {"QuickLoginViewController", "handleHidenKeyboard:"},
      {"FindPasswordViewController", "tapCancelKeyboard:"},
      {"ResetPasswordViewController", "handleTap:"},
      {"TextFieldKeyboardAdapter", "backgroundOnTouched:",
       [] {
         auto adapter = TextFieldKeyboardAdapter::create();
         return Tap{adapter->backgroundRecognizer(), adapter};
       }},
      // The agreement notice under the registration pages, and the
      // agreement screen's failure view.
      {"UserAgreementSetting", "__userAgreementLabelOnTouched",
       [] {
         auto label = UILabel::create(CGRectMake(0, 0, 300, 40));
         auto setting = UserAgreementSetting::create(nullptr, label);
         setting->setStyleAndAddRecognizer();
         return Tap{lastRecognizer(label), setting, label};
       }},
      {"UserAgreementViewController", "handleTap:"},
      {"RegisterViewController", "tapCancelKeyboard:"},
      {"RegisterViewController", "handleTapUserAgreement:"},
      // The profile's name and school forms.
      {"ModifyNameViewController", "handleTap:"},
      {"ModifySchoolViewController", "handleTap:"},
      // The help page's section header, the about page and the share panel.
      {"TableHeaderView", "handleTapGes:"},
      {"AboutViewController", "tap:"},
      {"SoftwareShareViewController", "backgroundOnTouched:"},
  };
  int event = 7500;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.className) + " " + row.selector);
    // The rule is accepted only for an action the class can report.
    if (!MethodHooks::respondsToSelector(row.className, row.selector)) {
      ADD_FAILURE() << "a rule on it is refused";
      continue;
    }
    testing::expectRuleHearsOnce(row.className, row.selector, std::to_string(++event), [&] {
      if (!row.tap) {
        Receiver receiver;
        MethodHooks::call(
            receiver, row.className, row.selector, [] { return MethodHooks::Arguments{}; }, [](Invocation*) {});
        return;
      }
      const auto tapped = row.tap();
      ASSERT_NE(tapped.recognizer, nullptr) << "no recogniser runs it";
      tapped.recognizer->setEnabled(true);
      tapped.recognizer->setState(UIGestureRecognizerState::Recognized);
    });
  }
}

// The notice's tap was first named with a colon: a rule written that way
// still hears it, as one written as the notice's action is named does.
TEST_F(GestureActionRules, BothSpellingsOfTheAgreementTapHearIt) {
  UMSAopLoader().loadRules(Value::array(
      {Value{{"target", {{"class", "UserAgreementSetting"}, {"selector", "__userAgreementLabelOnTouched"}, {"type", 0}}},
             {"event", "7601"}},
       Value{{"target", {{"class", "UserAgreementSetting"}, {"selector", "__userAgreementLabelOnTouched:"}, {"type", 0}}},
             {"event", "7602"}}}));
  auto label = UILabel::create(CGRectMake(0, 0, 300, 40));
  auto setting = UserAgreementSetting::create(nullptr, label);
  setting->setStyleAndAddRecognizer();
  lastRecognizer(label)->setState(UIGestureRecognizerState::Recognized);
  std::vector<std::string> logged;
  for (const auto& e : KXUMSAgent::getInstance()->events()) logged.push_back(e.eventId);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "7601"), 1) << ::testing::PrintToString(logged);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "7602"), 1) << ::testing::PrintToString(logged);
}

}  // namespace
}  // namespace kelvo
