// The answer screen through its view tree against the loopback fixture
// server, with the run loop's manual clock: the rows for each situation,
// the first load's failures, the refresh guards, who gets which composer,
// and what the viewer's actions send, open and show.
#include "question/screen/AnswerViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/manager/UserDefaultHandler.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "kit/control/KXSimpleTextSpaceView.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/UserDefaults.h"
#include "capture/voice/RecordAudioViewController.h"
#include "photosearch/propose/AudioProposeViewController.h"
#include "platform/media/AVAudioSession.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITextView.h"
#include "qa/model/Praise.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "question/audio/AnswerViewAudioHandler.h"
#include "question/cells/AnswerTableViewCell.h"
#include "question/cells/QuestionContentCell.h"
#include "question/data/AnswerViewDataHandler.h"
#include "question/data/ViewingAnswer.h"
#include "question/guide/AnswerViewShowGongLueButton.h"
#include "question/guide/ImagePreViewGuideView.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "AnswerScreenOverLoopback.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/base/login/LoginNavigationController.h"
#include "support/ComposerOnKeyboard.h"
#include "support/SettleNetwork.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

using testing::DiscussStandIn;
using testing::openAlertTitles;
using testing::Reply;
using testing::settleNetwork;

// An empty subclass so that TEST_F names the suite AnswerScreen.
class AnswerScreen : public testing::AnswerScreenOverLoopback {};

// Expected counts: no answers gives the question and the hint (2 rows); a just-asked question
// gives only the question (1 row); three answers give the question, the three answers and a spacer
// (5 rows).
TEST_F(AnswerScreen, RowsFollowTheAnswersAndTheState) {
  struct Row {
    const char* name;
    std::vector<std::int64_t> answers;
    bool newQuestion;
    std::int64_t rows;
  };
  const std::vector<Row> table = {
      {"no answers", {}, false, 2},
      {"just asked, no photo-search state yet", {}, true, 1},
      {"three answers and a spacer", {1, 2, 3}, false, 5},
  };
  // Each case builds a fresh question and pops back at the end, so no screen or question carries
  // over to the next case.
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    routeDetail(detail(answersJson(row.answers)));
    question = std::make_shared<UserQuestion>();
    question->questionId = kQuestionId;
    auto screen = open(row.newQuestion);
    EXPECT_EQ(rows(*screen), row.rows);
    EXPECT_EQ(screen->firstLoadingView()->superview(), nullptr) << "the cover is gone";
    EXPECT_FALSE(screen->buttonSupperGoods->isHidden());
    if (!row.answers.empty()) {
      auto& table = *screen->tableViewAnswers();
      // With three answers in rows 1–3, the spacer is row 4. It has kPaddingHeight and, like the
      // question row 0, refuses selection, while answer row 1 accepts it.
      const auto spacer = NSIndexPath::indexPathForRow(4, 0);
      EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(table, spacer), AnswerViewController::kPaddingHeight);
      EXPECT_FALSE(screen->tableViewWillSelectRowAtIndexPath(table, spacer));
      EXPECT_FALSE(screen->tableViewWillSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)));
      EXPECT_TRUE(screen->tableViewWillSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0)));
    }
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(AnswerScreen, ADeletedQuestionShowsItsTextAnotherFailureAPanelThatLoadsAgain) {
  // The deleted-question code shows kDeletedText with no rows and no retry panel.
  routeDetail(failure(AnswerViewController::kDeletedCode, "没有了"));
  auto deleted = open();
  EXPECT_TRUE(showsText(AnswerViewController::kDeletedText));
  EXPECT_EQ(rows(*deleted), 0);
  EXPECT_EQ(deleted->noNetworkView(), nullptr) << "no retry for a deleted question";
  nav->popToRootViewControllerAnimated(false);
  settle();

  // Any other failure code shows a no-network panel that is not loading. Reloading from it with a
  // one-answer reply removes the panel and leaves 3 rows: the question, the answer and the spacer.
  routeDetail(failure(-2, "忙"));
  auto failed = open();
  ASSERT_NE(failed->noNetworkView(), nullptr);
  EXPECT_FALSE(failed->noNetworkView()->isLoading());
  EXPECT_EQ(rows(*failed), 0);
  routeDetail(detail(answersJson({5})));
  failed->reloadData(*failed->noNetworkView());
  settle();
  EXPECT_EQ(failed->noNetworkView()->superview(), nullptr);
  EXPECT_EQ(rows(*failed), 3);
}

// The next detail reply is delayed by 0.5 s, so the load of more answers is still running when the
// pull-down begins.
TEST_F(AnswerScreen, APullDownWhileMoreLoadsToastsAndStartsNothing) {
  routeDetail(detail(answersJson({1})));
  auto screen = open();
  Reply slow = Reply::json(detail(answersJson({2})));
  slow.delaySeconds = 0.5;
  server.route("GET", kDetailPath, slow);
  const auto asked = server.requestsTo(kDetailPath).size();
  screen->dataHandler()->loadMoreAnswers([](bool) {});
  ASSERT_TRUE(screen->dataHandler()->isLoadingMore());
  screen->refreshManager()->beginRefresh();
  // Only 0.3 s passes, less than the 0.5 s delay, so the refresh asks while the load of more
  // answers is still in flight.
  RunLoop::main().advance(0.3);  // the header opens, then asks
  EXPECT_TRUE(showsText(AnswerViewController::kWaitLoadToast));
  settle();
  // Exactly one more detail request, the load of more answers: the refresh sent none of its own.
  EXPECT_EQ(server.requestsTo(kDetailPath).size(), asked + 1) << "only the page of more answers";
  EXPECT_FALSE(screen->refreshManager()->isRefreshing()) << "the indicator ended with the running load";
}

TEST_F(AnswerScreen, TheAskerHasNoAnswerComposerAndATallerTable) {
  routeDetail(detail(answersJson({1}), kUserId));
  // The proposer is set to `me` together with askerId kUserId, so both the reply and the local
  // question mark the viewer as the asker.
  question->proposer = me;
  auto screen = open();
  const auto& composer = screen->answerViewAudioHandler()->proposeViewController();
  ASSERT_NE(composer, nullptr);
  EXPECT_TRUE(composer->view()->isHidden()) << "the supplement composer waits for its button";
  // The asker's table fills the screen below the header with no space kept for a composer.
  EXPECT_EQ(screen->tableViewAnswers()->frame().size.height,
            UIScreen::mainScreen()->bounds().size.height - AnswerViewController::kHeaderHeight);
}

// The answering-guide disc floats over the list's end: scrolled to the
// bottom, the last answer ends above it; once the disc is gone the list
// ends with its rows again.
TEST_F(AnswerScreen, TheLastAnswerScrollsClearOfTheGuideDisc) {
  // Sets the first-use flag under the disc's key so the guide disc is shown.
  UserDefaultHandler::setIsFirstUserDefault(true, AnswerViewShowGongLueButton::kFirstKey);
  routeDetail(detail(answersJson({1, 2, 3, 4, 5, 6})));
  auto screen = open();
  const auto& disc = screen->buttonShowGongLue;
  ASSERT_NE(disc, nullptr);
  ASSERT_FALSE(disc->isHidden());
  ASSERT_EQ(disc->superview(), screen->view());
  auto& table = *screen->tableViewAnswers();
  // The answers, then the spacer row.
  const std::int64_t n = rows(*screen);
  ASSERT_GE(n, 4);
  const auto lastAnswer = NSIndexPath::indexPathForRow(n - 2, 0);
  // The offset is clamped at 0 for content shorter than the table.
  const auto scrollToEnd = [&] {
    table.setContentOffset(CGPointMake(0, std::max<CGFloat>(0, table.contentSize().height - table.frame().size.height)));
  };
  scrollToEnd();
  // Both rects are converted to window coordinates so the last answer's bottom can be compared
  // with the disc's top.
  const CGRect row = table.convertRectToView(table.rectForRowAtIndexPath(lastAnswer), nullptr);
  const CGRect discOnScreen = disc->convertRectToView(disc->bounds(), nullptr);
  EXPECT_LE(CGRectGetMaxY(row), discOnScreen.origin.y);
  // The spacer's bottom in table coordinates. After the disc goes, the content height must match
  // it exactly.
  const CGFloat rowsEnd = CGRectGetMaxY(table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(n - 1, 0)));
  ASSERT_GT(rowsEnd, 0);

  UIEventSimulator::tapView(disc);
  RunLoop::main().advance(1);
  // Tapping the disc removes it and clears the screen's pointer to it.
  EXPECT_EQ(screen->buttonShowGongLue, nullptr);
  EXPECT_EQ(table.contentSize().height, rowsEnd);
}

TEST_F(AnswerScreen, TheCoverGoesWhenTheAskersTasksCannotBeFetched) {
  setRandomSequenceForTesting({2});  // the asker's pick: the daily tasks
  // The daily-tasks request meets a closed connection. The cover must still go, and the empty
  // question shows its 2 rows.
  server.route("GET", "/mobile/unFinishDailyTasks.json", Reply::closed());
  routeDetail(detail(Value::array(), kUserId));
  question->proposer = me;
  auto screen = open();
  EXPECT_EQ(screen->firstLoadingView()->superview(), nullptr);
  EXPECT_EQ(rows(*screen), 2);
}

TEST_F(AnswerScreen, AQuestionOpenedByIdAloneGetsItsAskersComposerAfterLoading) {
  routeDetail(detail(answersJson({1}), kUserId));
  auto screen = std::make_shared<AnswerViewController>();
  // Only the question id comes in through the input arguments. The question and its proposer are
  // filled in from the detail reply.
  screen->setInputArguments(Value{{AnswerViewController::kQuestionIdArgument, kQuestionId}});
  open(screen);
  ASSERT_NE(screen->question(), nullptr);
  EXPECT_EQ(screen->question()->questionId, kQuestionId);
  ASSERT_NE(screen->question()->proposer, nullptr);
  EXPECT_EQ(screen->question()->proposer->userId, kUserId);
  // The composer is hidden because the loaded proposer makes the viewer the asker.
  EXPECT_TRUE(screen->answerViewAudioHandler()->proposeViewController()->view()->isHidden())
      << "the asker's supplement composer, not the answer composer";
}

TEST_F(AnswerScreen, TappedRowsResendEditOrDiscussByTheirState) {
  routeDetail(detail(answersJson({1, 2, 3})));
  auto screen = open();
  auto& table = *screen->tableViewAnswers();
  server.route("POST", kAnswerPath, Reply::json(envelope(0, {{"aId", 90}})));

  // Entry 0 is shown in row 1. Marked failed, a tap posts it again: one request to kAnswerPath.
  entry(*screen, 0)->setState(ViewingAnswer::kStateFailed);
  screen->tableViewDidSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0));
  settle();
  EXPECT_EQ(server.requestsTo(kAnswerPath).size(), 1u) << "a failed answer is sent again";

  // A tap on a rejected answer moves its text "答2" into the composer and drops the entry, leaving
  // 2 answers and 4 rows: the question, two answers and the spacer.
  auto rejected = entry(*screen, 1);
  rejected->setState(ViewingAnswer::kStateRejected);
  screen->tableViewDidSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0));
  EXPECT_EQ(screen->answerViewAudioHandler()->proposeViewController()->proposeText(), "答2");
  EXPECT_EQ(screen->dataHandler()->allAnswers().size(), 2u);
  EXPECT_EQ(rows(*screen), 4);

  // After the removal, row 2 holds answer 3. In its normal state a tap pushes the screen
  // registered as "DiscussViewController" with isTouchButton off and logs event "1307".
  screen->tableViewDidSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0));
  RunLoop::main().advance(1);
  auto discuss = std::dynamic_pointer_cast<DiscussStandIn>(nav->topViewController());
  ASSERT_NE(discuss, nullptr);
  EXPECT_EQ(discuss->answer->answerId, 3);
  EXPECT_FALSE(discuss->touch);
  EXPECT_NE(std::find(eventIds().begin(), eventIds().end(), "1307"), eventIds().end());
  nav->popViewControllerAnimated(false);
  RunLoop::main().advance(1);

  // Opening through toComment is the path that sets isTouchButton.
  screen->toComment(entry(*screen, 1)->userAnswer());
  RunLoop::main().advance(1);
  discuss = std::dynamic_pointer_cast<DiscussStandIn>(nav->topViewController());
  ASSERT_NE(discuss, nullptr);
  EXPECT_TRUE(discuss->touch) << "the comment button opens it with isTouchButton";
}

TEST_F(AnswerScreen, PraisingOnesOwnAnswerIsRefusedAndSendsNothing) {
  // The one answer is written by kUserId, the viewer's own id.
  routeDetail(detail(answersJson({1}, kUserId)));
  auto screen = open();
  auto row = answerRow(*screen, 1);
  ASSERT_NE(row, nullptr);
  screen->answerTableViewCellAnswerWillBePraised(*row, entry(*screen, 0)->userAnswer());
  EXPECT_EQ(openAlertTitles(), (std::vector<std::string>{AnswerViewController::kOwnPraiseTitle}));
  settle();
  EXPECT_TRUE(server.requestsTo(kPraisePath).empty());
}

TEST_F(AnswerScreen, TheSharePromptComesOnTheFirstAndEverySeventhPraiseNeverAfterSharing) {
  // Both methods are routed, so the count does not depend on which one the screen uses for a
  // praise.
  server.route("POST", kPraisePath, Reply::json(envelope(0)));
  server.route("GET", kPraisePath, Reply::json(envelope(0)));
  routeDetail(detail(answersJson({1})));
  auto screen = open();
  auto row = answerRow(*screen, 1);
  ASSERT_NE(row, nullptr);
  std::vector<int> prompted;
  // A prompt comes on praise 1 and then every seventh praise after it, so nine praises give
  // prompts on 1 and 8; button 0 declines each one.
  for (int praise = 1; praise <= 9; ++praise) {
    screen->answerTableViewCellAnswerWillBePraised(*row, entry(*screen, 0)->userAnswer());
    if (!openAlertTitles().empty()) {
      EXPECT_EQ(openAlertTitles().front(), AnswerViewController::kSharePromptTitle);
      prompted.push_back(praise);
      answerAlert(0);  // "下次再说"
    }
  }
  EXPECT_EQ(prompted, (std::vector<int>{1, 8}));
  // After a share, 14 more praises (numbers 10–23, which would have reached the turns 15 and 22)
  // show no prompt.
  UserDefaultHandler::shareSuccess();
  for (int praise = 0; praise < 14; ++praise) {
    screen->answerTableViewCellAnswerWillBePraised(*row, entry(*screen, 0)->userAnswer());
  }
  EXPECT_TRUE(openAlertTitles().empty()) << "never after a share";
  EXPECT_NE(std::find(eventIds().begin(), eventIds().end(), "1313"), eventIds().end());
}

TEST_F(AnswerScreen, AFailedPraiseTakesBackThePraisedLookAndSaysWhy) {
  server.route("POST", kPraisePath, Reply::json(failure(-3, "点赞太频繁了")));
  server.route("GET", kPraisePath, Reply::json(failure(-3, "点赞太频繁了")));
  // The share is recorded first, so the share prompt cannot cover the failure toast.
  UserDefaultHandler::shareSuccess();  // no prompt in the way
  Value answers = answersJson({1});
  answers[0]["supportNum"] = 4;
  answers[0]["isSupported"] = true;
  routeDetail(detail(answers));
  auto screen = open();
  auto row = answerRow(*screen, 1);
  ASSERT_NE(row, nullptr);
  row->buttonPraise->sendActionsForControlEvents(UIControlEventTouchUpInside);
  const auto& praise = entry(*screen, 0)->userAnswer()->praise;
  // The praised look is set on the tap, before any reply arrives, and a failure has to undo it.
  ASSERT_TRUE(praise->isNewPraise) << "the row shows the praise before the reply";
  settle();
  EXPECT_FALSE(praise->isNewPraise);
  EXPECT_TRUE(showsText("点赞太频繁了"));
  row = answerRow(*screen, 1);
  // The row is fetched again after the reload, and its title is back at the server's count of 4.
  EXPECT_EQ(row->buttonPraise->titleForState(UIControlStateNormal), "4");
}

TEST_F(AnswerScreen, APraiseAnsweredWithAnErrorStatusIsNotCountedWhateverTheBodySays) {
  struct Row {
    const char* name;
    Reply reply;
  };
  const std::vector<Row> rows = {
      {"500 claiming success", Reply::json(envelope(0), 500)},
      {"404 claiming success", Reply::json(envelope(0), 404)},
      {"500 bare code 0", Reply::json({{"code", 0}}, 500)},
  };
  UserDefaultHandler::shareSuccess();  // no prompt in the way
  // Each case opens a fresh screen with a count of 3. Whatever the body claims, an error status
  // must leave the count at "3" and log no "1308" event.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("POST", kPraisePath, row.reply);
    server.route("GET", kPraisePath, row.reply);
    Value answers = answersJson({1});
    answers[0]["supportNum"] = 3;
    routeDetail(detail(answers));
    auto screen = open();
    auto row0 = answerRow(*screen, 1);
    ASSERT_NE(row0, nullptr);
    row0->buttonPraise->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    const auto& answer = entry(*screen, 0)->userAnswer();
    EXPECT_FALSE(answer->praise->isNewPraise) << "the praised look is taken back";
    EXPECT_EQ(answerRow(*screen, 1)->buttonPraise->titleForState(UIControlStateNormal), "3");
    EXPECT_EQ(std::find(eventIds().begin(), eventIds().end(), "1308"), eventIds().end()) << "no praise logged";
  }
}

TEST_F(AnswerScreen, DeletingTheLastAnswerBringsTheHintBackAnotherLeavesItsRow) {
  routeDetail(detail(answersJson({1, 2})));
  auto screen = open();
  // One handler, built for the first answer, serves both deletions; the deleted answer is passed
  // in separately each time.
  auto handler = AnswerMoreMenuHandler::handlerWithAnswer(entry(*screen, 0)->userAnswer(), screen->view());
  screen->answerMoreMenuHandlerDeletedAnswer(*handler, entry(*screen, 0)->userAnswer());
  // Two answers give 4 rows. Deleting one leaves 3, and deleting the last leaves the question and
  // the hint, with one "1320" event per deletion.
  EXPECT_EQ(rows(*screen), 3);
  screen->answerMoreMenuHandlerDeletedAnswer(*handler, entry(*screen, 0)->userAnswer());
  EXPECT_EQ(rows(*screen), 2) << "the question and the hint";
  const auto events = eventIds();
  EXPECT_EQ(std::count(events.begin(), events.end(), "1320"), 2);
}

TEST_F(AnswerScreen, ALoggedOutAnswerIsSentAfterALoginAndKeptAfterACancel) {
  routeDetail(detail(Value::array()));
  server.route("POST", kAnswerPath, Reply::json(envelope(0, {{"aId", 91}})));
  auto screen = open();
  // The viewer is logged out, so sending needs a login first.
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
  const auto& composer = screen->answerViewAudioHandler()->proposeViewController();
  composer->setProposeText("答案是12");
  // The cancel round comes first, so the typed text is still there for the login round to send.
  for (bool login : {false, true}) {
    SCOPED_TRACE(login ? "logged in" : "cancelled");
    composer->proposeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(openAlertTitles(), (std::vector<std::string>{AnswerViewController::kLoginTitle}));
    // Button 1 of the login alert presents a LoginNavigationController over the screen.
    answerAlert(1);
    auto loginScreen = std::dynamic_pointer_cast<LoginNavigationController>(screen->presentedViewController());
    ASSERT_NE(loginScreen, nullptr);
    if (login) UserCenter::myUserCenter()->setMyUserForTesting(me);
    screen->loginNavigationControllerWillDismiss(*loginScreen);
    screen->dismissViewControllerAnimated(false, nullptr);
    settle();
    const auto& now = screen->answerViewAudioHandler()->proposeViewController();
    EXPECT_EQ(server.requestsTo(kAnswerPath).size(), login ? 1u : 0u);
    // A cancel keeps the typed text in the composer; a login sends it and leaves the composer
    // empty.
    EXPECT_EQ(now->proposeText().value_or(""), login ? "" : "答案是12");
  }
}

TEST_F(AnswerScreen, ThePictureGuideFollowsTheKeyboardUnlessTheAnswerLeftFirst) {
  routeDetail(detail(Value::array()));
  server.route("POST", kAnswerPath, Reply::json(envelope(0, {{"aId", 91}})));
  struct Row {
    const char* name;
    bool sendFirst;
    bool shows;
  };
  for (const Row& row : {Row{"left to come", false, true}, Row{"an answer sent within the delay", true, false}}) {
    SCOPED_TRACE(row.name);
    // The shown-key is removed so the one-time picture guide can appear again in each case.
    UserDefaults::standardUserDefaults()->removeObjectForKey(AnswerViewController::kPreviewGuideShownKey);
    auto screen = open();
    // Gives the question a picture, served by the fixture server, for the guide to point at.
    screen->question()->content = UserTalking::talkingWithText("这道题", server.baseUrl() + "/q.jpg");
    NotificationCenter::defaultCenter()->post(UIKeyboardWillShowNotification);
    if (row.sendFirst) {
      const auto& composer = screen->answerViewAudioHandler()->proposeViewController();
      composer->setProposeText("答案是12");
      composer->proposeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    // Exactly the guide's delay passes after the keyboard notice, and an answer sent within that
    // time stops the guide.
    RunLoop::main().advance(AnswerViewController::kPreviewGuideDelaySeconds);
    EXPECT_EQ(showsText(ImagePreViewGuideView::kText), row.shows);
    settle();
    nav->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(1);
  }
}

TEST_F(AnswerScreen, AnAnswerTheServerHasNoRouteForIsShownAsNotSent) {
  routeDetail(detail(Value::array()));
  // What a server without that route answers: an error status with a JSON
  // body that carries no result code.
  server.route("POST", kAnswerPath, Reply::json({{"error", "no route"}, {"path", kAnswerPath}}, 404));
  auto screen = open();
  const auto& composer = screen->answerViewAudioHandler()->proposeViewController();
  composer->setProposeText("答案是12");
  composer->proposeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
  settle();
  ASSERT_EQ(server.requestsTo(kAnswerPath).size(), 1u);
  ASSERT_FALSE(screen->dataHandler()->allAnswers().empty());
  // The answer stays in the list as failed and offers kResendText.
  EXPECT_EQ(entry(*screen, 0)->state(), ViewingAnswer::kStateFailed);
  EXPECT_TRUE(showsText(AnswerTableViewCell::kResendText));
}

// After 发送 the new answer, the first answer row, stands whole in the list:
// its first line is not pushed under the title bar.
TEST_F(AnswerScreen, ASentAnswerIsScrolledIntoViewFromItsFirstLine) {
  // The answer that comes to stand under the new one is a long one: centred
  // in its place, it would take the new answer's first lines off screen.
  Value answers = answersJson({1, 2, 3});
  std::string longText;
  // Thirty lines make the first existing answer tall enough to push the new answer's first lines
  // off screen if it were centred.
  for (int line = 0; line < 30; ++line) longText += "第" + std::to_string(line) + "步：先算出两个角的和，再从180°里减去。<br/>";
  answers[0]["content"] = longText;
  routeDetail(detail(answers));
  server.route("POST", kAnswerPath, Reply::json(envelope(0, {{"aId", 92}})));
  auto screen = open();
  const auto& composer = screen->answerViewAudioHandler()->proposeViewController();
  composer->setProposeText("三个内角的和是180°，180−40−60=80，第三个角是80°。");
  composer->proposeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
  settle();
  auto& table = *screen->tableViewAnswers();
  // After sending, row 1 holds the new answer, and its whole rect lies between the content offset
  // and the offset plus the table's height.
  const CGRect row = table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
  auto cell = answerRow(*screen, 1);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->answer(), entry(*screen, 0)) << "the new answer is the first answer row";
  const CGFloat top = table.contentOffset().y;
  EXPECT_GE(row.origin.y, top);
  EXPECT_LE(CGRectGetMaxY(row), top + table.bounds().size.height);
}

TEST_F(AnswerScreen, AdoptingAndCollectingSendTheirValues) {
  server.route("GET", kAdoptPath, Reply::json(envelope(0, {{"returnPibbet", 5}, {"awardJiFen", 2}})));
  // Adopt and collect are routed for both methods, like the praise.
  server.route("POST", kAdoptPath, Reply::json(envelope(0, {{"returnPibbet", 5}, {"awardJiFen", 2}})));
  server.route("GET", kCollectPath, Reply::json(envelope(0)));
  server.route("POST", kCollectPath, Reply::json(envelope(0)));
  routeDetail(detail(answersJson({7}), kUserId));
  question->proposer = me;
  auto screen = open();
  auto row = answerRow(*screen, 1);
  ASSERT_NE(row, nullptr);
  screen->answerTableViewCellAnswerWillBeAdopted(*row, entry(*screen, 0)->userAnswer());
  ASSERT_EQ(openAlertTitles(), (std::vector<std::string>{AnswerViewController::kAdoptTitle}));
  answerAlert(1);
  settle();
  const auto adopts = server.requestsTo(kAdoptPath);
  ASSERT_EQ(adopts.size(), 1u);
  // Reads a parameter from the form body, else from the query, else returns "", so the check holds
  // for GET or POST.
  const auto value = [&](const testing::RecordedRequest& r, const char* name) {
    return r.formField(name).value_or(r.queryParam(name).value_or(""));
  };
  EXPECT_EQ(value(adopts[0], "wenTiId"), kQuestionId);
  EXPECT_EQ(value(adopts[0], "daAnId"), "7");
  // The adopt request sends daAnId "7" from answer 7 and extPibbet "0".
  EXPECT_EQ(value(adopts[0], "extPibbet"), "0");
  EXPECT_TRUE(entry(*screen, 0)->userAnswer()->isAdopted);

  // A sheet with a cancel button and the "收藏题目" item is clicked at index 1; it sends one collect
  // request and shows kCollected.
  screen->kxActionSheetClickedButtonAtIndex(*KXActionSheet::initWithTitle("", {}, "取消", {"收藏题目"}), 1);
  settle();
  ASSERT_EQ(server.requestsTo(kCollectPath).size(), 1u);
  EXPECT_TRUE(showsText(AnswerViewController::kCollected));
}

// A voice recording that runs holds the screen: collect, back and an
// answerer's name each pause it and ask to have it finished, and do nothing
// else; the recording stays.
TEST_F(AnswerScreen, ARunningRecordingHoldsCollectBackAndNames) {
  // A tone file stands in for the microphone and permission is granted, so recording can really
  // start.
  AVAudioSession::sharedInstance()->setMicrophoneFile(testing::fixturePath("audio/tone-440hz-8000-mono.wav"));
  AVAudioSession::sharedInstance()->setRecordPermissionAnswer(true);
  Value reply = detail(answersJson({7}));
  // acceptVoice 1 makes the composer an AudioProposeViewController with a record button.
  reply["result"]["value"]["wenTi"]["acceptVoice"] = 1;
  routeDetail(reply);
  auto screen = open();
  auto voice = std::dynamic_pointer_cast<AudioProposeViewController>(
      screen->answerViewAudioHandler()->proposeViewController());
  ASSERT_NE(voice, nullptr) << "the question takes voice answers";
  // The record panel is given 0.5 s to come up, and the recording one second to start after the
  // start button.
  ASSERT_TRUE(UIEventSimulator::tapView(voice->recordAudioButton()));
  RunLoop::main().advance(0.5);
  ASSERT_TRUE(UIEventSimulator::tapView(voice->recordAudioViewController()->outlets().startRecordBtn));
  RunLoop::main().advance(1);
  ASSERT_TRUE(voice->isRecording());
  auto row = answerRow(*screen, 1);
  ASSERT_NE(row, nullptr);
  const auto answerer = entry(*screen, 0)->userAnswer()->answerer;
  ASSERT_NE(answerer, nullptr);

  struct Step {
    const char* name;
    std::function<void()> tap;
  };
  const Step steps[] = {
      {"collect", [&] { screen->buttonSupperGoods->sendActionsForControlEvents(UIControlEventTouchUpInside); }},
      {"back", [&] { screen->buttonBack->sendActionsForControlEvents(UIControlEventTouchUpInside); }},
      {"an answerer's name", [&] { screen->answerTableViewCell(*row, answerer); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // The event count before the tap. An unchanged count shows that no profile was opened.
    const auto events = eventIds().size();
    step.tap();
    RunLoop::main().advance(1);
    EXPECT_EQ(openAlertTitles(), (std::vector<std::string>{AudioProposeViewController::kFinishRecordingFirst}));
    EXPECT_FALSE(showsText(AnswerViewController::kCollect)) << "no collect sheet";
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(eventIds().size(), events) << "no profile opened";
    EXPECT_TRUE(voice->isRecording());
    // Closes this step's alert so the next step sees only its own.
    closeAlerts();
  }
  // Resets the recorder so no recording is still running at teardown.
  voice->recordAudioViewController()->reset();
  RunLoop::main().advance(1);
}

// The answer composers are put in after the first load, the screen already
// on show: typing, each stands on the keyboard, and goes back down after.
TEST_F(AnswerScreen, TheComposerStandsOnTheKeyboardWhileAnAnswerIsTyped) {
  // Both kinds of composer are checked: text only, and voice with acceptVoice 1.
  for (const bool voice : {false, true}) {
    SCOPED_TRACE(voice ? "with voice" : "without voice");
    Value reply = detail(answersJson({7}));
    reply["result"]["value"]["wenTi"]["acceptVoice"] = voice ? 1 : 0;
    routeDetail(reply);
    auto screen = open();
    const auto composer = screen->answerViewAudioHandler()->proposeViewController();
    ASSERT_NE(composer, nullptr);
    ASSERT_EQ(std::dynamic_pointer_cast<AudioProposeViewController>(composer) != nullptr, voice);
    // The host view's bottom in window coordinates, where the composer has to rest once the
    // keyboard is gone.
    const CGRect host = screen->view()->convertRectToView(screen->view()->bounds(), nullptr);
    testing::expectComposerFollowsTheKeyboard(*composer, CGRectGetMaxY(host), [] { settle(); });
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

// 录音 while typing: the keyboard goes and the recorder stands in its place,
// in sight for the whole recording; the one-time picture guide, come with
// the keyboard, ended at the composer's top and goes with the typing.
TEST_F(AnswerScreen, RecordingWhileTypingPutsTheRecorderWhereTheKeyboardWas) {
  AVAudioSession::sharedInstance()->setMicrophoneFile(testing::fixturePath("audio/tone-440hz-8000-mono.wav"));
  AVAudioSession::sharedInstance()->setRecordPermissionAnswer(true);
  UserDefaults::standardUserDefaults()->removeObjectForKey(AnswerViewController::kPreviewGuideShownKey);
  Value reply = detail(answersJson({7}));
  reply["result"]["value"]["wenTi"]["acceptVoice"] = 1;
  routeDetail(reply);
  auto screen = open();
  screen->question()->content = UserTalking::talkingWithText("这道题", server.baseUrl() + "/q.jpg");
  auto voice = std::dynamic_pointer_cast<AudioProposeViewController>(
      screen->answerViewAudioHandler()->proposeViewController());
  ASSERT_NE(voice, nullptr);
  const auto onScreen = [](const std::shared_ptr<UIView>& view) {
    return view->convertRectToView(view->bounds(), nullptr);
  };

  // Tapping the text view brings up the keyboard, and with it the one-time picture guide.
  ASSERT_TRUE(UIEventSimulator::tapView(voice->proposeTextView()));
  settle();
  ASSERT_TRUE(UIKeyboard::shared()->isVisible());
  const auto guide = screen->imagePreViewGuideView();
  ASSERT_NE(guide, nullptr);
  ASSERT_NE(guide->superview(), nullptr);
  EXPECT_EQ(CGRectGetMaxY(onScreen(guide)), onScreen(voice->proposeContainerView()).origin.y)
      << "the guide ends at the composer's top";

  // The record button dismisses the keyboard, switches to kRecordPanel and takes the guide down.
  ASSERT_TRUE(UIEventSimulator::tapView(voice->recordAudioButton()));
  settle();
  EXPECT_FALSE(UIKeyboard::shared()->isVisible());
  EXPECT_EQ(voice->status(), AudioProposeViewController::kRecordPanel);
  EXPECT_EQ(guide->superview(), nullptr) << "the guide went with the typing";
  const auto& start = voice->recordAudioViewController()->outlets().startRecordBtn;
  ASSERT_TRUE(UIEventSimulator::tapView(start));
  RunLoop::main().advance(1);
  ASSERT_TRUE(voice->isRecording());
  const CGRect panel = onScreen(voice->recordAudioViewController()->view());
  // The recorder panel ends at the window's bottom, with the composer bar directly on top of it.
  EXPECT_EQ(CGRectGetMaxY(panel), CGRectGetMaxY(window->bounds())) << "the recorder stands at the bottom";
  EXPECT_EQ(CGRectGetMaxY(onScreen(voice->proposeContainerView())), panel.origin.y) << "the bar on top of it";
  EXPECT_TRUE(UIScreenProbe::isVisible(voice->recordAudioViewController()->view()));
  EXPECT_FALSE(UIKeyboard::shared()->isVisible());
  EXPECT_FALSE(showsText(ImagePreViewGuideView::kText));
  voice->recordAudioViewController()->reset();
  RunLoop::main().advance(1);
}

}  // namespace
}  // namespace kelvo
