// The teacher answer screen against the fixture server: pages of replies,
// the appraisal text, who sees the composer, the switch to the answer
// screen, replies, adoption and what the screen stops when it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TeacherTestSupport.h"
#include "support/ComposerOnKeyboard.h"
#include "discussion/screen/TeacherAnswerViewController.h"
#include "discussion/screen/TeacherInfoViewController.h"
#include "discussion/screen/VipAppraiseViewController.h"
#include "kit/modal/KXActionSheet.h"
#include "platform/uikit/UIButton.h"
#include "qa/legacy/AnswerService.h"
#include "qa/model/UserTalking.h"
#include "question/audio/AnswerViewAudioHandler.h"
#include "question/screen/AnswerViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/hall/LoadMoreTableView.h"
#include "account/manager/TipsEventManager.h"
#include "discussion/teacher/TeacherAnswerCell.h"
#include "discussion/teacher/VipTeacherTipView.h"

namespace kelvo::testing {
namespace {

// Fixture on the teacher loopback fixture. open() pushes a screen for kQuestionId and waits for
// one more teacher-detail request than had been counted before the push. This lets a test pop and
// open a second screen against the same server log.
class TeacherAnswerScreen : public TeacherOverLoopback {
 protected:
  std::shared_ptr<TeacherAnswerViewController> open() {
    auto screen = TeacherAnswerViewController::initWithQuestionId(kQuestionId);
    const auto asked = server.requestsTo(kTeacherDetail).size();
    nav->pushViewController(screen, false);
    // The wait is checked with EXPECT, not ASSERT, so a timeout marks the test failed but still
    // returns the screen.
    EXPECT_TRUE(waitFor([&] { return server.requestsTo(kTeacherDetail).size() > asked; }));
    // settle() lets the server's reply be applied before the test reads the screen.
    settle();
    return screen;
  }
  static std::vector<std::string> replyTexts(const TeacherAnswerViewController& screen) {
    std::vector<std::string> texts;
    // Keeps the order of userDiscussArray; a reply without text contributes an empty string, so
    // indexes still line up.
    for (const auto& reply : screen.userDiscussArray()) texts.push_back(reply->content->text.value_or(""));
    return texts;
  }
  static bool composerShows(const TeacherAnswerViewController& screen) {
    const auto& handler = screen.answerViewAudioHandler();
    // The composer counts as shown only when the audio handler, its propose controller and an
    // unhidden view all exist. A missing link reads as not shown.
    return handler && handler->proposeViewController() && !handler->proposeViewController()->view()->isHidden();
  }
};

TEST_F(TeacherAnswerScreen, PagesOfTwentyOneShowTwentyAndTheNextAsksFromThere) {
  // Two replies in turn: 21 replies, then 3 more numbered from 21. The screen asks for 21 and
  // shows 20; the extra one tells it that more exist.
  server.route("GET", kTeacherDetail,
               std::vector<Reply>{Reply::json(teacherDetail(true, repliesJson(21), kUserId, 4, 0, "没讲清楚")),
                                  Reply::json(teacherDetail(true, repliesJson(3, 21), kUserId, 4, 0, "没讲清楚"))});
  auto screen = open();
  EXPECT_EQ(screen->userDiscussArray().size(), 20u);
  EXPECT_FALSE(screen->isAllLoaded());
  ASSERT_TRUE(screen->loadMoreView());
  // The load-more footer keeps its place over the appraisal tips.
  EXPECT_EQ(screen->teacherTableView->tableFooterView(), screen->loadMoreView());
  // 22 rows for 20 replies: the table shows two rows beyond the replies themselves.
  EXPECT_EQ(screen->teacherTableView->numberOfRowsInSection(0), 22);
  EXPECT_EQ(server.requestsTo(kTeacherDetail)[0].queryParam("limit"), "21");

  screen->loadMoreView()->callDelegateToLoadMore();
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kTeacherDetail).size() == 2; }));
  settle();
  // The next page asks from offset 20, the count actually shown, not the 21 received.
  EXPECT_EQ(server.requestsTo(kTeacherDetail)[1].queryParam("offset"), "20");
  EXPECT_TRUE(screen->isAllLoaded());
  // Once everything has loaded, the load-more footer is removed and nothing replaces it here.
  EXPECT_FALSE(screen->teacherTableView->tableFooterView());
  // The last page ends with the asker's appraisal text, made on the client.
  const auto texts = replyTexts(*screen);
  // 24 items: 20 from the first page, 3 from the second and the appraisal reply appended last.
  ASSERT_EQ(texts.size(), 24u);
  EXPECT_EQ(texts[20], "回复21");
  EXPECT_EQ(texts.back(), "没讲清楚");
  // The client-made appraisal reply carries the fixed submit text and the asker as its writer.
  EXPECT_EQ(screen->userDiscussArray().back()->submitTime, "昨天");
  EXPECT_EQ(screen->userDiscussArray().back()->inquirer->userId, kUserId);
}

TEST_F(TeacherAnswerScreen, AnEmptyAppraisalAddsNoReply) {
  // The same status numbers with an empty appraisal text; the list stays at exactly the server's
  // two replies.
  server.route("GET", kTeacherDetail, Reply::json(teacherDetail(true, repliesJson(2), kUserId, 4, 2, "")));
  auto screen = open();
  EXPECT_EQ(replyTexts(*screen), (std::vector<std::string>{"回复1", "回复2"}));
  // Dissatisfied: the tip with the service number, no composer, "已评价".
  EXPECT_FALSE(screen->teacherTipView->isHidden());
  EXPECT_NE(screen->teacherTipView->teacherTip->text().find("000-0000-0000进行咨询。"), std::string::npos);
  EXPECT_FALSE(composerShows(*screen));
  EXPECT_EQ(screen->labelSolvedTip->text(), "已评价");
  EXPECT_TRUE(screen->buttonAppraise->isHidden());
}

TEST_F(TeacherAnswerScreen, AnotherUsersQuestionShowsNoComposerButtonPanelOrTip) {
  // The question belongs to kOtherUserId, so the viewer is not its asker.
  server.route("GET", kTeacherDetail, Reply::json(teacherDetail(true, repliesJson(2), kOtherUserId)));
  auto screen = open();
  EXPECT_FALSE(composerShows(*screen));
  EXPECT_TRUE(screen->buttonAppraise->isHidden());
  EXPECT_TRUE(screen->labelSolvedTip->isHidden());
  EXPECT_TRUE(screen->teacherTipView->isHidden());
  ASSERT_TRUE(screen->leadView());
  EXPECT_TRUE(screen->leadView()->isHidden());
  // No footer at all, neither load-more (everything fit) nor the appraisal tips.
  EXPECT_FALSE(screen->teacherTableView->tableFooterView());
  // The asker's own question, unappraised: the composer and the button.
  server.route("GET", kTeacherDetail, Reply::json(teacherDetail(true, repliesJson(2))));
  // Popping to root first means open() pushes the new screen directly over the root.
  nav->popToRootViewControllerAnimated(false);
  auto mine = open();
  EXPECT_TRUE(composerShows(*mine));
  EXPECT_FALSE(mine->buttonAppraise->isHidden());
  // For the asker, with everything loaded, the appraisal tips take the footer slot.
  EXPECT_EQ(mine->teacherTableView->tableFooterView(), mine->appraiseTips);
}

// The asker's reply to the teacher: typing, the composer, put in once the
// detail has come, stands on the keyboard.
TEST_F(TeacherAnswerScreen, TheComposerStandsOnTheKeyboardWhileAReplyIsTyped) {
  server.route("GET", kTeacherDetail, Reply::json(teacherDetail(true, repliesJson(2))));
  auto screen = open();
  ASSERT_TRUE(composerShows(*screen));
  const auto composer = screen->answerViewAudioHandler()->proposeViewController();
  // The screen's view in window coordinates; its bottom is where the composer rests when no
  // keyboard shows.
  const CGRect host = screen->view()->convertRectToView(screen->view()->bounds(), nullptr);
  // The shared keyboard check gets the composer, that bottom, and settle() to run after each
  // keyboard change.
  expectComposerFollowsTheKeyboard(*composer, CGRectGetMaxY(host), [] { settle(); });
}

TEST_F(TeacherAnswerScreen, AGuideTextGoesIntoTheComposer) {
  server.route("GET", kTeacherDetail, Reply::json(teacherDetail(true, repliesJson(1))));
  auto screen = open();
  ASSERT_TRUE(screen->leadView());
  const auto& composer = screen->answerViewAudioHandler()->proposeViewController();
  // The panel sits right above the composer.
  EXPECT_DOUBLE_EQ(CGRectGetMaxY(screen->leadView()->frame()), composer->view()->frame().origin.y);
  // ... and stays there when the composer moves, by its frame or its center.
  CGRect lifted = composer->view()->frame();
  // Lifts the composer by 216 points through its frame.
  lifted.origin.y -= 216;
  composer->view()->setFrame(lifted);
  EXPECT_DOUBLE_EQ(CGRectGetMaxY(screen->leadView()->frame()), lifted.origin.y);
  // Moving through setCenter must also carry the panel along.
  composer->view()->setCenter(CGPointMake(composer->view()->center().x, composer->view()->center().y + 100));
  EXPECT_DOUBLE_EQ(CGRectGetMaxY(screen->leadView()->frame()), composer->view()->frame().origin.y);
  // The panel is shown first so the selection has something to hide.
  screen->leadView()->setHidden(false);
  // Choosing the guide text at index 0 hides the panel, puts the text into the composer and
  // focuses it.
  screen->discussLeadViewDidSelectedText(*screen->leadView(), "老师，能再讲一遍吗？", 0);
  EXPECT_TRUE(screen->leadView()->isHidden());
  EXPECT_EQ(composer->proposeTextView()->text(), "老师，能再讲一遍吗？");
  EXPECT_TRUE(composer->proposeTextView()->isFirstResponder());
}

TEST_F(TeacherAnswerScreen, OrdinaryQuestionSwitchesToTheAnswerScreenOnlyWhileOnTop) {
  // The -547 failure marks an ordinary question, which makes the screen switch to the answer
  // screen.
  server.route("GET", kTeacherDetail, Reply::json(failure(-547, "这是一个普通提问")));
  // Opened without letting the clock run: the switch waits 0.8 s on it.
  const auto openSwitching = [&] {
    auto opened = TeacherAnswerViewController::initWithQuestionId(kQuestionId);
    nav->pushViewController(opened, false);
    // The back button going inert is the sign that the failure reply has arrived and the timed
    // switch is pending.
    EXPECT_TRUE(waitFor([&] { return !opened->buttonBack->isUserInteractionEnabled(); }));
    return opened;
  };
  auto screen = openSwitching();
  // At 0.7 seconds the teacher screen is still on top; at 0.9 seconds the switch has happened.
  RunLoop::main().advance(0.7);
  EXPECT_EQ(nav->topViewController(), screen);
  RunLoop::main().advance(0.2);
  EXPECT_TRUE(std::dynamic_pointer_cast<AnswerViewController>(nav->topViewController()));
  // Two controllers, root and answer screen: the teacher screen was replaced, not stacked under
  // the answer screen.
  EXPECT_EQ(nav->viewControllers().size(), 2u);

  // Another screen pushed on top before the switch: nothing is popped.
  nav->popToRootViewControllerAnimated(false);
  auto left = openSwitching();
  auto over = std::make_shared<BaseViewController>();
  nav->pushViewController(over, false);
  // One second is past the switch time, yet with another screen on top nothing is popped or
  // replaced. Three controllers remain: root, teacher screen and the covering screen.
  RunLoop::main().advance(1);
  EXPECT_EQ(nav->topViewController(), over);
  EXPECT_EQ(nav->viewControllers().size(), 3u);
}

TEST_F(TeacherAnswerScreen, TheCommandRouterNamesTheQuestionInItsArguments) {
  server.route("GET", kTeacherDetail, Reply::json(teacherDetail(true, repliesJson(1))));
  auto screen = std::dynamic_pointer_cast<TeacherAnswerViewController>(
      ScreenTable::create(TeacherAnswerViewController::kName));
  ASSERT_TRUE(screen);
  screen->setInputArguments(Value{{"key_question_id", kQuestionId}});
  nav->pushViewController(screen, false);
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kTeacherDetail).size() == 1; }));
  settle();
  // The id from the arguments reaches the request as its "wenTiId" parameter. Three rows for one
  // reply shows the page was applied.
  EXPECT_EQ(server.requestsTo(kTeacherDetail)[0].queryParam("wenTiId"), kQuestionId);
  EXPECT_EQ(screen->teacherTableView->numberOfRowsInSection(0), 3);
}

TEST_F(TeacherAnswerScreen, DeletedQuestionAndFailedPage) {
  server.route("GET", kTeacherDetail,
               std::vector<Reply>{Reply::json(failure(-1001, "删了")), Reply::json(failure(-3, "服务器开小差了"))});
  auto screen = open();
  EXPECT_TRUE(showsText("这个提问已经被删除了哦"));
  nav->popToRootViewControllerAnimated(false);
  auto failed = open();
  EXPECT_TRUE(showsText("服务器开小差了"));
  // After a failed first page the table has no rows at all.
  EXPECT_EQ(failed->teacherTableView->numberOfRowsInSection(0), 0);
}

TEST_F(TeacherAnswerScreen, ReplySentWithPagesPendingIsNotAppendedAndFailuresChangeNothing) {
  // 21 replies means more pages are pending when the replies are sent.
  server.route("GET", kTeacherDetail, Reply::json(teacherDetail(true, repliesJson(21))));
  server.route("POST", kAddReply,
               std::vector<Reply>{Reply::json(envelope(0, {{"mId", 77}})), Reply::json(failure(-2, "发送失败"))});
  auto screen = open();
  screen->proposeDidEdited(UserTalking::talkingWithText("再问一句", std::nullopt));
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kAddReply).size() == 1; }));
  settle();
  EXPECT_EQ(server.requestsTo(kAddReply)[0].formField("content"), "再问一句");
  // The send succeeded, but the count stays at 20. The new reply is not appended while later pages
  // are still unloaded, since it would land out of order.
  EXPECT_EQ(screen->userDiscussArray().size(), 20u);
  EXPECT_TRUE(showsText("发送回复成功"));
  screen->proposeDidEdited(UserTalking::talkingWithText("又问", std::nullopt));
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kAddReply).size() == 2; }));
  settle();
  EXPECT_TRUE(showsText("发送失败"));
  // A failed send toasts the server's message and also leaves the list unchanged.
  EXPECT_EQ(screen->userDiscussArray().size(), 20u);
}

TEST_F(TeacherAnswerScreen, ReplySentWithEverythingLoadedIsAppended) {
  server.route("GET", kTeacherDetail, Reply::json(teacherDetail(true, repliesJson(2))));
  server.route("POST", kAddReply, Reply::json(envelope(0, {{"mId", 77}})));
  auto screen = open();
  screen->proposeDidEdited(UserTalking::talkingWithText("再问一句", std::nullopt));
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kAddReply).size() == 1; }));
  settle();
  EXPECT_EQ(replyTexts(*screen), (std::vector<std::string>{"回复1", "回复2", "再问一句"}));
  // With everything loaded, the reply is appended and takes the returned mId as its inquiry id.
  EXPECT_EQ(screen->userDiscussArray().back()->inquiryId, 77);
}

TEST_F(TeacherAnswerScreen, AdoptingAsksOnceThenRatesTheAnswer) {
  server.route("GET", kTeacherDetail, Reply::json(teacherDetail(true, repliesJson(1))));
  // The first adopt request fails and the second succeeds.
  server.route("GET", kAdopt, std::vector<Reply>{Reply::json(failure(-4, "评价失败")), Reply::json(envelope(0))});
  auto screen = open();
  // Choice 1 on the action sheet means adopt. The sheet passed in is a bare one; only the index
  // drives the choice.
  screen->kxActionSheetClickedButtonAtIndex(*KXActionSheet::initWithTitle("", {}, "取消", {}), 1);
  EXPECT_TRUE(showsText(TeacherAnswerViewController::kAppraiseLaterAlert));
  auto alert = KXAlertViewManager::shareManager()->keyAlertView();
  ASSERT_TRUE(alert);
  // Confirming the alert with button 1 is what sends the first adopt request.
  alert->dismissWithButtonIndex(1);
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kAdopt).size() == 1; }));
  settle();
  EXPECT_TRUE(showsText("评价失败"));
  EXPECT_FALSE(screen->userAnswer()->isAdopted);
  // After the failure the answer is still unadopted and the appraise button still shows, so the
  // user can try again.
  EXPECT_FALSE(screen->buttonAppraise->isHidden());
  // The tip was seen: the second time adopts at once.
  screen->kxActionSheetClickedButtonAtIndex(*KXActionSheet::initWithTitle("", {}, "取消", {}), 1);
  // On the second choice no alert comes up; the request goes out at once.
  EXPECT_FALSE(KXAlertViewManager::shareManager()->keyAlertView());
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kAdopt).size() == 2; }));
  settle();
  EXPECT_TRUE(screen->userAnswer()->isAdopted);
  EXPECT_EQ(screen->labelSolvedTip->text(), "已解决");
  EXPECT_FALSE(screen->teacherTipView->isHidden());
  // Once adopted, the composer is gone and the teacher tip shows.
  EXPECT_FALSE(composerShows(*screen));
  EXPECT_TRUE(showsText("已评为满意答案"));
}

TEST_F(TeacherAnswerScreen, TheTeachersHeadOpensTheProfileAndOthersHeadsDoNothing) {
  server.route("GET", kTeacherDetail, Reply::json(teacherDetail(true, repliesJson(1))));
  auto screen = open();
  auto cell = std::make_shared<TeacherAnswerCell>();
  // `me` is not flagged as a teacher, so tapping that head leaves the screen on top.
  screen->teacherCell(*cell, me);
  EXPECT_EQ(nav->topViewController(), screen);
  auto teacher = std::make_shared<User>();
  teacher->isTeacher = true;
  // A user with isTeacher set opens the profile, which is given the screen's own teacher info.
  screen->teacherCell(*cell, teacher);
  auto profile = std::dynamic_pointer_cast<TeacherInfoViewController>(nav->topViewController());
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->teacherInfo(), screen->teacherInfo());
}

TEST_F(TeacherAnswerScreen, WaitingQuestionKeepsOneManagerWhenTheFirstPageComesAgain) {
  // Three detail replies in turn: two unanswered, with differing counts, and then one answered
  // with a single reply. Every status poll gets the same reply.
  server.route("GET", kTeacherDetail,
               std::vector<Reply>{Reply::json(teacherDetail(false, Value::array(), kUserId, 0)),
                                  Reply::json(teacherDetail(false, Value::array(), kUserId, 1)),
                                  Reply::json(teacherDetail(true, repliesJson(1)))});
  server.route("GET", kStatus, Reply::json(statusReply(4, 60)));
  auto screen = open();
  EXPECT_EQ(screen->teacherTableView->numberOfRowsInSection(0), 2);
  auto manager = screen->waitingManager();
  ASSERT_TRUE(manager);
  // While waiting, the table has two rows, and the manager drives the screen's waiting cell and is
  // polling.
  EXPECT_EQ(manager->waitingView(), screen->teacherWaitingCell);
  EXPECT_TRUE(manager->isPolling());
  // The answer arrives: the page comes again, still unanswered this time.
  NotificationCenter::defaultCenter()->post(WaitingViewManager::kGetTeacherAnswerNotification);
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kTeacherDetail).size() == 2; }));
  settle();
  // Refetching the first page keeps the existing manager and its view rather than making a second
  // manager.
  EXPECT_EQ(screen->waitingManager(), manager);
  EXPECT_EQ(manager->waitingView(), screen->teacherWaitingCell);
  // One poll, one notice, one more page: now the answer shows.
  RunLoop::main().advance(WaitingViewManager::kPollSeconds);
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kTeacherDetail).size() == 3; }));
  settle();
  // Exactly one status request is made during one poll period.
  EXPECT_EQ(server.requestsTo(kStatus).size(), 1u);
  EXPECT_EQ(screen->teacherTableView->numberOfRowsInSection(0), 3);
  EXPECT_TRUE(screen->userAnswer()->content);
}

// Another holder of the detail slot, as a second screen would be.
class OtherDetailHolder : public GetVipQSDetailsDelegate {
 public:
  void didGetVipQSDetailsSuccess(const DiscussList&, const std::shared_ptr<UserAnswer>&,
                                 const std::shared_ptr<VipQuestionStatus>&, std::int64_t, std::int64_t,
                                 const std::optional<std::string>&, const std::optional<std::string>&,
                                 const std::shared_ptr<TeacherInfo>&) override {
    ++answers;
  }
  void didGetVipQSDetailsFail(const AnswerServiceResult&, const std::shared_ptr<UserAnswer>&, std::int64_t,
                              std::int64_t) override {
    ++answers;
  }
  int answers = 0;
};

TEST_F(TeacherAnswerScreen, GoingAwayStopsOnlyItsOwnRequests) {
  Reply late = Reply::json(teacherDetail(true, repliesJson(1)));
  // The reply is delayed 0.3 seconds so the screen can go away while its request is still in
  // flight.
  late.delaySeconds = 0.3;
  server.route("GET", kTeacherDetail, late);
  auto screen = TeacherAnswerViewController::initWithQuestionId(kQuestionId);
  nav->pushViewController(screen, false);
  EXPECT_TRUE(waitFor([&] { return server.requestsTo(kTeacherDetail).size() == 1; }));
  // Another caller takes the slot and asks too; then the screen goes.
  auto holder = std::make_shared<OtherDetailHolder>();
  auto service = AnswerService::getInstance();
  // The holder takes the service's single delegate slot and starts its own request, so both
  // requests are outstanding.
  service->getVipQSDetailsDelegate = holder;
  service->startGetVipQSDetails(screen->userAnswer(), 0, 21);
  // A weak pointer watches the screen without keeping it alive.
  std::weak_ptr<TeacherAnswerViewController> gone = screen;
  nav->popToRootViewControllerAnimated(false);
  screen.reset();
  RunLoop::main().advance(1);
  // The screen is freed within a second, so neither pending request holds it.
  EXPECT_TRUE(gone.expired());
  settle();
  EXPECT_EQ(holder->answers, 1);
  // The holder got one callback, for its own request only, and still holds the slot. The departing
  // screen did not clear another caller's delegate.
  EXPECT_EQ(service->getVipQSDetailsDelegate.lock(), holder);
}

}  // namespace
}  // namespace kelvo::testing
