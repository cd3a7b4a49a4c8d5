// The reduced answer screen and its read-only rows: what they no longer do,
// the heights they lose with the button bar, and what still works
// (collecting through a login, a rejected supplement leaving the list).
#include "question/screen/AnswerLessOperationViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/modal/KXActionSheet.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINib.h"
#include "qa/model/UserTalking.h"
#include "question/audio/AnswerViewAudioHandler.h"
#include "question/cells/AnswerLessOprTableViewCell.h"
#include "question/cells/QuestionContentCell.h"
#include "question/guide/AnswerViewShowGongLueButton.h"
#include "question/data/ViewingSupply.h"
#include "shell/base/login/LoginNavigationController.h"
#include "AnswerScreenOverLoopback.h"

namespace kelvo {
namespace {

using testing::openAlertTitles;
using testing::Reply;

// Loopback answer-screen fixture with helpers to open the reduced screen and to build rows from
// nibs.
class ReducedScreen : public testing::AnswerScreenOverLoopback {
 protected:
  std::shared_ptr<AnswerLessOperationViewController> openReduced() {
    auto screen = std::make_shared<AnswerLessOperationViewController>(question);
    open(screen);
    return screen;
  }
  // Loads the nib and casts its last top-level object to the row type; the result is null when
  // that object is not a Cell.
  template <typename Cell>
  static std::shared_ptr<Cell> load(const char* nib) {
    return std::dynamic_pointer_cast<Cell>(loadNibNamed(nib, nullptr).back());
  }
  // An answer with id 3, a text-only body, a time label and the given adopted flag, wrapped in a
  // ViewingAnswer whose second argument is null.
  static std::shared_ptr<ViewingAnswer> viewing(bool adopted) {
    auto answer = std::make_shared<UserAnswer>();
    answer->answerId = 3;
    answer->content = UserTalking::talkingWithText(std::string("两行的回答"), std::nullopt);
    answer->isAdopted = adopted;
    answer->latelyTime = "刚刚";
    return std::make_shared<ViewingAnswer>(answer, nullptr);
  }
};

// Each of the row's three buttons, a long press and a selection of row 1 are fired. None of them
// may open an alert, a more menu or another screen, send a praise request, or log event 1307,
// 1309, 1317 or 1319.
TEST_F(ReducedScreen, ItsRowsButtonsLongPressAndTapsDoNothing) {
  routeDetail(detail(answersJson({1, 2})));
  auto screen = openReduced();
  // Two answers give four rows here.
  ASSERT_EQ(rows(*screen), 4);
  auto row = std::dynamic_pointer_cast<AnswerLessOprTableViewCell>(answerRow(*screen, 1));
  ASSERT_NE(row, nullptr);
  for (const auto& button : {row->buttonAdopt, row->buttonPraise, row->buttonComment}) {
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  }
  screen->answerLessOprTableViewCellDidLongPress(*row);
  auto& table = *screen->tableViewAnswers();
  // willSelect refuses the row, and didSelect is then called anyway, to show it does nothing
  // either.
  EXPECT_FALSE(screen->tableViewWillSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0)));
  screen->tableViewDidSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0));
  settle();
  EXPECT_TRUE(openAlertTitles().empty());
  EXPECT_EQ(screen->moreMenuHandler(), nullptr);
  EXPECT_EQ(nav->topViewController(), screen);
  EXPECT_TRUE(server.requestsTo(kPraisePath).empty());
  for (const char* id : {"1307", "1309", "1317", "1319"}) {
    const auto events = eventIds();
    EXPECT_EQ(std::find(events.begin(), events.end(), id), events.end()) << id;
  }
  // The audio handler's composer stays hidden and the guide button hides.
  EXPECT_TRUE(screen->answerViewAudioHandler()->proposeViewController()->view()->isHidden());
  EXPECT_FALSE(screen->buttonSupperGoods->isHidden()) << "its file shows the collect button";
  EXPECT_TRUE(screen->buttonShowGongLue->isHidden());
}

// Two measures per case. The computed heights differ by 30, or by 31 for an adopted answer, while
// the laid-out rows differ by 30 either way.
TEST_F(ReducedScreen, HeightsAreThirtyBelowTheAnswerRowsThirtyOneWhenAdopted) {
  for (bool adopted : {false, true}) {
    SCOPED_TRACE(adopted ? "adopted" : "not adopted");
    auto answer = viewing(adopted);
    const CGFloat full = AnswerTableViewCell::calHeightByViewingAnswer(*answer, false);
    const CGFloat reduced = AnswerLessOprTableViewCell::calHeightByViewingAnswer(*answer, false);
    EXPECT_EQ(full - reduced, adopted ? 31 : 30);

    auto fullRow = load<AnswerTableViewCell>(AnswerTableViewCell::kNibName);
    auto reducedRow = load<AnswerLessOprTableViewCell>(AnswerLessOprTableViewCell::kNibName);
    fullRow->setUserAnswer(answer, false, false);
    // The reduced row gets its own viewing answer, built the same way, so the two rows share no
    // object.
    reducedRow->setUserAnswer(viewing(adopted), false, false);
    EXPECT_EQ(fullRow->frame().size.height - reducedRow->frame().size.height, 30) << "the row's own height";
  }
}

// The collect starts while logged out and must wait for the login: exactly one collect request
// goes out once the user is back and the login's will-dismiss hook has run.
TEST_F(ReducedScreen, ALoggedOutCollectCompletesAfterTheLogin) {
  server.route("GET", kCollectPath, Reply::json(envelope(0)));
  server.route("POST", kCollectPath, Reply::json(envelope(0)));
  routeDetail(detail(answersJson({1})));
  auto screen = openReduced();
  // Clearing the user makes the collect need a login.
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
  screen->buttonSupperGoods->sendActionsForControlEvents(UIControlEventTouchUpInside);
  // The sheet's choice is simulated by calling the delegate method with index 1, on a freshly
  // built sheet whose items match the collect menu.
  screen->kxActionSheetClickedButtonAtIndex(*KXActionSheet::initWithTitle("", {}, "取消", {"收藏题目"}), 1);
  // One second on the manual clock lets the login presentation run.
  RunLoop::main().advance(1);
  auto login = std::dynamic_pointer_cast<LoginNavigationController>(screen->presentedViewController());
  ASSERT_NE(login, nullptr);
  // The user is restored before the will-dismiss hook, so the pending collect runs as logged in.
  UserCenter::myUserCenter()->setMyUserForTesting(me);
  screen->loginNavigationControllerWillDismiss(*login);
  screen->dismissViewControllerAnimated(false, nullptr);
  settle();
  EXPECT_EQ(server.requestsTo(kCollectPath).size(), 1u);
}

// One supplement, wentiExId 8, comes in a reply built with kUserId. Setting its state to 3 and
// asking to edit it takes it out of the list, while the composer stays hidden and gets no text.
TEST_F(ReducedScreen, ARejectedSupplementJustLeavesTheList) {
  Value reply = detail(answersJson({1}), kUserId);
  // The supplement list is placed inside the detail reply's value.
  reply["result"]["value"]["questionEx"] = Value::array({{{"wentiExId", 8}, {"content", "补充的话"}}});
  routeDetail(reply);
  // The fixture's own user is made the proposer of the question.
  question->proposer = me;
  auto screen = openReduced();
  ASSERT_EQ(screen->dataHandler()->suppliesQuestions().size(), 1u);
  auto supply = screen->dataHandler()->suppliesQuestions().front();
  supply->setState(3);
  screen->supplyQuestionContentViewNeedEditingViewingSupply(*screen->questionCell()->supplyViews().front(), supply);
  EXPECT_TRUE(screen->dataHandler()->suppliesQuestions().empty());
  const auto& composer = screen->answerViewAudioHandler()->proposeViewController();
  EXPECT_TRUE(composer->view()->isHidden());
  EXPECT_EQ(composer->proposeText().value_or(""), "") << "the text goes nowhere";
}

}  // namespace
}  // namespace kelvo
