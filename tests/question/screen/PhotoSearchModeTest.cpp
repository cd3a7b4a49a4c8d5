// Photo search on the answer screen: the recognition poll of a new
// question on the manual clock, the recommendations' tabs and swipes, the
// replacement of a screen whose recommendation was rated (only while it is
// still shown), the one-time adopt guide and the pinned number bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/screen/CaptureScreensRegistration.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UISwipeGestureRecognizer.h"
#include "qa/model/SystemQuestion.h"
#include "question/cells/QuestionContentCell.h"
#include "question/ocr/OcrAnswerTableViewCell.h"
#include "question/ocr/OcrAnswerTopView.h"
#include "question/ocr/OcrQuestionDataHandler.h"
#include "question/screen/AnswerViewController.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "AnswerScreenOverLoopback.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::Reply;
using testing::settleNetwork;

// Paths the loopback server answers for this file: the recognition poll, the recommendations list
// and the rating endpoint. Tests route replies to them and count the requests that reached each
// one.
constexpr const char* kPollPath = "/mobile/ocrlx.json";
constexpr const char* kRecommendedPath = "/mobile/ocrwenti.json";
constexpr const char* kRatePath = "/mobile/adocr.json";

// Turns each delegate callback of the recognition handler into a short word, kept in arrival
// order, so a test can compare the whole sequence in one assertion; the handler argument is not
// read.
class StateRecorder : public OcrQuestionDataHandlerDelegate {
 public:
  void didOcrNoNeed(OcrQuestionDataHandler&) override { states.push_back("no need"); }
  void didOcrEndAndNoResult(OcrQuestionDataHandler&) override { states.push_back("end"); }
  void didOcrProcessing(OcrQuestionDataHandler&) override { states.push_back("processing"); }
  std::vector<std::string> states;
};

class PhotoSearch : public testing::AnswerScreenOverLoopback {
 protected:
  // Routes a detail page built from two empty arrays, so the detail request of any screen a test
  // opens gets a reply.
  PhotoSearch() { routeDetail(page(Value::array(), Value::array())); }
  // An envelope with code 0 whose value holds only lunxunState, set to the given number.
  static Value poll(std::int64_t state) { return envelope(0, {{"lunxunState", state}}); }
  // Routes a recommendations list of `count` entries, each with one answer "A"; ids and question
  // texts carry the entry's index, so count 3 gives s0, s1 and s2. `evaluated` is sent as
  // isEvaluated.
  void routeRecommended(std::size_t count, bool evaluated) {
    Value list = Value::array();
    for (std::size_t i = 0; i < count; ++i) {
      list.push_back({{"id", "s" + std::to_string(i)}, {"question", "推荐题" + std::to_string(i)}, {"answers", {"A"}}});
    }
    server.route("GET", kRecommendedPath, Reply::json(envelope(0, {{"sysQas", list}, {"isEvaluated", evaluated}})));
  }
  // Pushes an answer screen with the second argument true (the photo-search mode these tests read
  // through isOcrAnswer) and waits until it has asked for recommendations.
  std::shared_ptr<AnswerViewController> openOcr() {
    auto screen = AnswerViewController::initWithQuestion(question, true);
    nav->pushViewController(screen, false);
    EXPECT_TRUE(waitFor([&] { return !server.requestsTo(kRecommendedPath).empty(); }));
    // Short of the rated screen's replacement.
    EXPECT_TRUE(settleNetwork());
    // A tenth of a second on the manual clock runs what the settled replies scheduled for now,
    // without reaching timers due later.
    RunLoop::main().advance(0.1);
    return screen;
  }
};

// The reply script is state 2, a closed connection, then three more state 2. Traced: request 1
// gives processing, request 2 fails and is not counted, request 3 gives processing, request 4 is
// the third state-2 reply and gives end. The fifth reply is never asked for, and the timer is
// gone.
TEST_F(PhotoSearch, ThreeRunningRepliesEndThePollAFailedRequestBetweenIsNotCounted) {
  server.route("GET", kPollPath, std::vector<Reply>{Reply::json(poll(2)), Reply::closed(), Reply::json(poll(2)),
                                                    Reply::json(poll(2)), Reply::json(poll(2))});
  auto recorder = std::make_shared<StateRecorder>();
  auto handler = OcrQuestionDataHandler::initWithQuestion(question, recorder);
  handler->startPollingOCRResult();
  // Five turns are one more than the requests expected, so a poll that went on would show up as a
  // fifth request in the count below.
  for (int turn = 0; turn < 5; ++turn) {
    settle();
    RunLoop::main().advance(OcrQuestionDataHandler::kPollingSeconds);
  }
  settle();
  EXPECT_EQ(recorder->states, (std::vector<std::string>{"processing", "processing", "end"}));
  EXPECT_EQ(server.requestsTo(kPollPath).size(), 4u) << "nothing after the third running reply";
  EXPECT_EQ(handler->pollingTimer(), nullptr);
}

TEST_F(PhotoSearch, AStoppedPollIsFinalAndAFinishedReplyAfterItOpensNothing) {
  Reply finished = Reply::json(envelope(0, {{"lunxunState", 3}, {"ocrurl", "http://127.0.0.1/x.html"}}));
  // The 0.3 s delay keeps the finished reply in flight while stop and the second start run.
  finished.delaySeconds = 0.3;
  server.route("GET", kPollPath, finished);
  auto recorder = std::make_shared<StateRecorder>();
  auto handler = OcrQuestionDataHandler::initWithQuestion(question, recorder);
  handler->startPollingOCRResult();
  handler->stopPollingOCRResult();
  handler->startPollingOCRResult();
  settle();
  // Three polling intervals give a poll that was still running room to send more requests, which
  // the count would catch. The one-screen stack shows that the late reply with an ocrurl pushed
  // nothing.
  RunLoop::main().advance(OcrQuestionDataHandler::kPollingSeconds * 3);
  settle();
  EXPECT_LE(server.requestsTo(kPollPath).size(), 1u);
  EXPECT_TRUE(handler->OCRPollingStopped());
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// The handler keeps all five recommendations, but the top view offers three tabs, and the swipes
// below are bounded by those three tabs, not by the list's size.
TEST_F(PhotoSearch, FiveRecommendationsShowThreeTabsAndSwipesPastTheEndsAreIgnored) {
  routeRecommended(5, false);
  auto screen = openOcr();
  const auto& handler = screen->ocrQuestionDataHandler();
  ASSERT_EQ(handler->ocrQuestions().size(), 5u);
  ASSERT_NE(screen->ocrAnswerTopView(), nullptr);
  EXPECT_EQ(screen->ocrAnswerTopView()->questionCount(), 3);
  bool called = false;
  // Index 3 equals the tab count, so the completion must never run.
  screen->ocrAnswerTopView()->setHeightlightQuestionIndex(3, false, [&] { called = true; });
  EXPECT_FALSE(called) << "an index equal to the count is ignored";

  // Row 1 of section 0 is requested so the screen has a recommendation cell to hand out.
  screen->tableViewAnswers()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
  auto cell = screen->ocrAnswerTableViewCell();
  ASSERT_NE(cell, nullptr);
  // A right swipe at index 0 would go before the first recommendation, so the index stays 0.
  cell->swipedContentView(*cell->swipeRightGestureRecognizer);
  RunLoop::main().advance(1);
  EXPECT_EQ(handler->currentQuestionIndex(), 0) << "no recommendation before the first";
  // Unbounded, six left swipes from index 0 would reach 6. The index stops at 2, the last of three
  // tabs, and the cell then shows s2. Each swipe gets a second of clock to finish its switch.
  for (int i = 0; i < 6; ++i) {
    screen->ocrAnswerTableViewCell()->swipedContentView(*screen->ocrAnswerTableViewCell()->swipeLeftGestureRecognizer);
    RunLoop::main().advance(1);
  }
  EXPECT_EQ(handler->currentQuestionIndex(), 2) << "no swipe past the third tab";
  EXPECT_EQ(screen->ocrAnswerTableViewCell()->ocrQuestion()->questionId, "s2");
}

// isEvaluated true makes the opened screen replace itself after kReplaceDelaySeconds. In the
// second pass the user pops first, and the stack must then hold the home screen alone instead of
// gaining the replacement.
TEST_F(PhotoSearch, ARatedRecommendationReplacesTheScreenButNotAfterTheUserWentBack) {
  routeRecommended(2, true);
  for (bool wentBack : {false, true}) {
    SCOPED_TRACE(wentBack ? "went back" : "stayed");
    auto screen = openOcr();
    if (wentBack) nav->popViewControllerAnimated(false);
    // A tenth past the delay lets the replacement timer fire in both passes.
    RunLoop::main().advance(AnswerViewController::kReplaceDelaySeconds + 0.1);
    auto top = std::dynamic_pointer_cast<AnswerViewController>(nav->topViewController());
    if (wentBack) {
      EXPECT_EQ(nav->viewControllers().size(), 1u) << "the home screen stays";
    } else {
      ASSERT_NE(top, nullptr);
      EXPECT_NE(top, screen);
      // The replacement is an ordinary answer screen at the same depth, so the stack stays at two.
      EXPECT_FALSE(top->isOcrAnswer());
      EXPECT_EQ(nav->viewControllers().size(), 2u);
    }
    // Back to the root and settled, so the second pass starts from the same one-screen stack.
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

// Rating is routed for both GET and POST, each awarding 0 points. The first photo-search screen
// shows the guide until it is tapped, and the second screen never shows it.
TEST_F(PhotoSearch, TheAdoptGuideShowsOnceAndARatingReplacesTheScreen) {
  routeRecommended(2, false);
  server.route("GET", kRatePath, Reply::json(envelope(0, {{"awardJiFen", 0}})));
  server.route("POST", kRatePath, Reply::json(envelope(0, {{"awardJiFen", 0}})));
  auto first = openOcr();
  EXPECT_FALSE(first->viewOcrAdoptGuide->isHidden());
  // The tap handler gets a bare recognizer; only its effect, the hidden guide, is checked.
  first->tapViewOcrAdoptGuide(*std::make_shared<UIGestureRecognizer>());
  EXPECT_TRUE(first->viewOcrAdoptGuide->isHidden());
  nav->popToRootViewControllerAnimated(false);
  settle();
  auto second = openOcr();
  EXPECT_TRUE(second->viewOcrAdoptGuide->isHidden()) << "once per installation";

  // The adopt button's touch-up-inside actions are fired, as a tap would fire them. The message
  // must show and the screen must be replaced by an ordinary answer screen.
  second->buttonOcrAdopt->sendActionsForControlEvents(UIControlEventTouchUpInside);
  settle();
  EXPECT_TRUE(showsText("采纳答案，经验值+0")) << "the points are told even when 0";
  auto top = std::dynamic_pointer_cast<AnswerViewController>(nav->topViewController());
  ASSERT_NE(top, nullptr);
  EXPECT_NE(top, second);
  EXPECT_FALSE(top->isOcrAnswer());
}

TEST_F(PhotoSearch, ThePinnedBarShowsWhileTheQuestionRowIsOutOfSight) {
  routeRecommended(3, false);
  auto screen = openOcr();
  auto& table = *screen->tableViewAnswers();
  // Layout first, so the question cell has its real frame height before the offset is derived from
  // it.
  table.layoutIfNeeded();
  const auto bar = screen->ocrAnswerTopView();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isHidden());
  const CGFloat questionHeight = screen->questionCell()->frame().size.height;
  // Scrolling 20 points past the question cell's height puts its row out of sight; a cell 100 tall
  // gives an offset of 120. The screen's bar then shows and the cell's own top view hides, and
  // scrolling back to 0 swaps them again.
  table.setContentOffset(CGPointMake(0, questionHeight + 20));
  EXPECT_FALSE(bar->isHidden());
  EXPECT_TRUE(screen->ocrAnswerTableViewCell()->topView->isHidden());
  table.setContentOffset(CGPointMake(0, 0));
  EXPECT_TRUE(bar->isHidden());
  EXPECT_FALSE(screen->ocrAnswerTableViewCell()->topView->isHidden());
}

// A SystemQuestion left at its defaults has no texts, and its computed height is the floor of 172.
TEST_F(PhotoSearch, ABankQuestionWithoutTextsIsTheMinimumHigh) {
  EXPECT_EQ(OcrAnswerTableViewCell::getHeightWithOcrQuestion(std::make_shared<SystemQuestion>()), 172);
}

}  // namespace
}  // namespace kelvo
