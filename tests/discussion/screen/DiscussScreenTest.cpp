// The discussion screen by taps and typing, against the loopback fixture
// server: who gets a composer, the asker's guide panel, the adopt
// confirmation, the login that waits for the chosen action, and leaving
// while a follow-up sends or a voice plays.
#include "discussion/screen/DiscussViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/manager/UserDefaultHandler.h"
#include "capture/model/AudioSource.h"
#include "capture/voice/AudioPlayerManager.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "discussion/screen/DisTableViewAdapter.h"
#include "discussion/screen/DiscussLeadView.h"
#include "discussion/screen/DiscussViewAudioHandler.h"
#include "discussion/screen/DiscussPromptCell.h"
#include "kit/modal/KXAlertViewManager.h"
#include "platform/uikit/UINib.h"
#include "kit/modal/KXActionSheet.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITextView.h"
#include "shell/base/login/LoginNavigationController.h"
#include "DiscussionTestSupport.h"
#include "support/ComposerOnKeyboard.h"

namespace kelvo {
namespace {

using testing::openAlertTitles;
using testing::Reply;

// Drives the discussion screen by taps, typing and keyboard moves against the loopback fixture
// server. The fixture routes an empty detail reply and marks the one-time guide as already seen,
// so a test opens straight to the composer unless it sets that key again. composerText reaches the
// composer's text view through the audio handler. closeAlerts dismisses each key alert with button
// 0, then turns the run loop. Looping tests pop back to the root and settle before the next open.
// Tests that change the current user set it back to me.
class DiscussScreen : public testing::DiscussionOverLoopback {
 protected:
  DiscussScreen() {
    server.route("GET", kDetail, Reply::json(detail(Value::array())));
    // The one-time guide layer was seen before.
    UserDefaultHandler::setIsFirstUserDefault(false, DiscussVcProxy::kFirstTimeKey);
  }
  static std::shared_ptr<UITextView> composerText(const DiscussViewController& screen) {
    // This dereferences the audio handler, so it is only for screens whose viewer got a composer.
    return screen.audioHandler()->proposeViewController()->proposeTextView();
  }
  static void closeAlerts() {
    while (auto alert = KXAlertViewManager::shareManager()->keyAlertView()) alert->dismissWithButtonIndex(0);
    RunLoop::main().advance(1);
  }
};

// The one-time guide goes with its button or a tap anywhere on it, and the
// composer comes with it.
TEST_F(DiscussScreen, TheOneTimeGuideGoesWithItsButtonOrATapOnIt) {
  for (const bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "button" : "tap");
    // The key is set again on each pass so the guide shows for both cases.
    UserDefaultHandler::setIsFirstUserDefault(true, DiscussVcProxy::kFirstTimeKey);
    auto screen = open();
    ASSERT_FALSE(screen->viewGuide->isHidden());
    // It points at the adopt button: the button and its hint stay uncovered,
    // and the guide's own button sits under it, at its edge.
    const auto onWindow = [](const std::shared_ptr<UIView>& view) {
      // A null target converts into window coordinates, so rects from different superviews can be
      // compared.
      return view->convertRectToView(view->bounds(), nullptr);
    };
    const CGRect adopt = onWindow(screen->buttonDoAdopt);
    const CGRect hint = onWindow(screen->labelRecommendAdopt);
    // The guide starts at or below the hint's bottom, leaving the hint and the button above it
    // uncovered.
    EXPECT_GE(onWindow(screen->viewGuide).origin.y, CGRectGetMaxY(hint));
    const auto button = UIScreenProbe::findViewWithText("我知道了");
    ASSERT_NE(button, nullptr);
    const CGRect guideButton = onWindow(button);
    // The guide's button is below the adopt button and overlaps it horizontally, so it sits under
    // it.
    EXPECT_GE(guideButton.origin.y, CGRectGetMaxY(adopt));
    EXPECT_LT(guideButton.origin.x, CGRectGetMaxX(adopt));
    EXPECT_GT(CGRectGetMaxX(guideButton), adopt.origin.x);
    if (byButton) {
      ASSERT_TRUE(UIScreenProbe::tapViewWithText("我知道了"));
    } else {
      // Well away from the button, in window coordinates.
      EXPECT_EQ(UIEventSimulator::tapAtPoint(window, CGPointMake(20, 120)), screen->viewGuide);
    }
    RunLoop::main().advance(1);
    EXPECT_TRUE(screen->viewGuide->isHidden());
    // The composer exists once the guide has gone.
    EXPECT_NE(screen->audioHandler(), nullptr);
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

// Typing a message, the composer stands on the keyboard, whether it came at
// once or with the one-time guide closed on the screen already on show.
TEST_F(DiscussScreen, TheComposerStandsOnTheKeyboardWhileAMessageIsTyped) {
  for (const bool guideFirst : {false, true}) {
    SCOPED_TRACE(guideFirst ? "after the guide" : "at once");
    // False opens with the composer at once; true shows the guide first, and it is closed on the
    // screen already shown.
    UserDefaultHandler::setIsFirstUserDefault(guideFirst, DiscussVcProxy::kFirstTimeKey);
    auto screen = open();
    if (guideFirst) {
      ASSERT_TRUE(UIScreenProbe::tapViewWithText("我知道了"));
      settle();
    }
    ASSERT_NE(screen->audioHandler(), nullptr);
    const auto composer = screen->audioHandler()->proposeViewController();
    ASSERT_NE(composer, nullptr);
    const CGRect host = screen->view()->convertRectToView(screen->view()->bounds(), nullptr);
    // The bottom of the screen's view in window coordinates is where the composer rests with no
    // keyboard; settle is passed as the step that lets each move finish.
    testing::expectComposerFollowsTheKeyboard(*composer, CGRectGetMaxY(host), [] { settle(); });
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(DiscussScreen, OnlyTheAskerAndTheAnswererGetAComposer) {
  auto stranger = std::make_shared<User>();
  stranger->userId = "777";
  struct Row {
    const char* name;
    std::shared_ptr<User> viewer;
    bool composer;
  };
  const std::vector<Row> rows = {
      {"the asker", me, true},
      {"the answerer", other, true},
      {"a third party", stranger, false},
      {"logged out", nullptr, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    UserCenter::myUserCenter()->setMyUserForTesting(row.viewer);
    auto screen = open();
    // The composer and the guide panel come together: both exist or neither does.
    EXPECT_EQ(screen->audioHandler() != nullptr, row.composer);
    EXPECT_EQ(screen->leadView() != nullptr, row.composer);
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
  UserCenter::myUserCenter()->setMyUserForTesting(me);
}

TEST_F(DiscussScreen, AskersGuidePanelHidesWhileTypingAndReturnsWhenTheTextIsDeleted) {
  auto screen = open();
  ASSERT_NE(screen->leadView(), nullptr);
  const auto text = composerText(*screen);
  // Typing a single character is enough to hide the panel.
  ASSERT_TRUE(UIEventSimulator::typeText(text, "嗯"));
  EXPECT_TRUE(screen->leadView()->isHidden());
  // Deleting that character leaves the composer empty.
  ASSERT_TRUE(UIEventSimulator::pressDelete(text));
  EXPECT_FALSE(screen->leadView()->isHidden()) << "an empty composer offers the panel again";

  // A ready-made text fills the composer and hides the panel.
  screen->leadView()->buttonArrays[2]->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(text->text(), screen->leadView()->itemTexts()[2]);
  EXPECT_TRUE(screen->leadView()->isHidden());
  // Focus moves to the text view so the ready-made text can be edited at once.
  EXPECT_TRUE(text->isFirstResponder());
}

TEST_F(DiscussScreen, AskersGuidePanelStaysDirectlyAboveTheComposerWhereverItMoves) {
  auto screen = open();
  const auto lead = screen->leadView();
  ASSERT_NE(lead, nullptr);
  const auto composerView = screen->audioHandler()->proposeViewController()->view();
  const auto panelBottom = [&] { return lead->frame().origin.y + lead->frame().size.height; };

  CGRect lifted = composerView->frame();
  // The composer is lifted by a fixed amount; the panel is expected to follow any move.
  lifted.origin.y -= 216;
  composerView->setFrame(lifted);
  // The panel's bottom matches the composer's top, so it sits directly above it.
  EXPECT_DOUBLE_EQ(panelBottom(), lifted.origin.y) << "moved by its frame";
  EXPECT_DOUBLE_EQ(lead->frame().origin.x, 0);

  // Moving by the center instead of the frame must be followed just as well.
  composerView->setCenter(CGPointMake(composerView->center().x, composerView->center().y + 100));
  EXPECT_DOUBLE_EQ(panelBottom(), composerView->frame().origin.y) << "moved by its center";
}

TEST_F(DiscussScreen, TheAdoptHintHasItsOwnStripBetweenTheHeaderAndTheList) {
  auto screen = open();
  const auto& hint = screen->labelRecommendAdopt;
  ASSERT_FALSE(hint->isHidden());
  ASSERT_FALSE(screen->proxy()->discussArr().empty()) << "the rows are in";
  const auto inWindow = [](const std::shared_ptr<UIView>& view) {
    return view->convertRectToView(view->bounds(), nullptr);
  };
  const CGRect header = inWindow(screen->titleLabel->superview());
  const CGRect line = inWindow(hint);
  // The text rect is measured for a single line, inside the hint's bounds.
  const CGRect text = hint->convertRectToView(hint->textRectForBounds(hint->bounds(), 1), nullptr);
  EXPECT_GE(line.origin.y, CGRectGetMaxY(header)) << "not under the title bar";
  EXPECT_GE(text.origin.y, line.origin.y);
  EXPECT_LE(CGRectGetMaxY(text), CGRectGetMaxY(line)) << "its letters are not cut";
  // The table starts at or below the hint's bottom.
  EXPECT_GE(inWindow(screen->tableView).origin.y, CGRectGetMaxY(line)) << "no row is drawn under the hint";
}

TEST_F(DiscussScreen, OnlyWhoeverHasTheAdoptButtonSeesTheAdoptHint) {
  struct Row {
    const char* name;
    std::string askerId;
    std::int64_t adoptNum;
    bool shown;
  };
  const std::vector<Row> rows = {
      {"the asker, nothing adopted", kUserId, 0, true},
      {"the asker, an answer adopted", kUserId, 1, false},
      // The answerer and a third party cannot adopt.
      {"someone else's question", kOtherUserId, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // askerId and adoptNum together decide whether the viewer me may adopt.
    server.route("GET", kDetail, Reply::json(detail(Value::array(), row.askerId, row.adoptNum)));
    auto screen = open();
    EXPECT_EQ(!screen->buttonDoAdopt->isHidden(), row.shown);
    EXPECT_EQ(!screen->labelRecommendAdopt->isHidden(), row.shown);
    nav->popToRootViewControllerAnimated(false);
    settle();
  }

  // Adopting takes the button away, and its hint with it.
  server.route("GET", kDetail, Reply::json(detail(Value::array())));
  server.route("POST", "/mobile/adoptBestAnswer.json", Reply::json(envelope(0, {{"awardJiFen", 0}})));
  server.route("GET", "/mobile/adoptBestAnswer.json", Reply::json(envelope(0, {{"awardJiFen", 0}})));
  auto screen = open();
  ASSERT_FALSE(screen->labelRecommendAdopt->isHidden());
  // The tap opens the confirmation alert; index 1 confirms it.
  UIEventSimulator::tapView(screen->buttonDoAdopt);
  ASSERT_NE(KXAlertViewManager::shareManager()->keyAlertView(), nullptr);
  KXAlertViewManager::shareManager()->keyAlertView()->dismissWithButtonIndex(1);
  // The adopt request is waited for, since it is sent asynchronously after the confirmation.
  ASSERT_TRUE(waitFor([&] { return !server.requestsTo("/mobile/adoptBestAnswer.json").empty(); }));
  settle();
  EXPECT_TRUE(screen->buttonDoAdopt->isHidden());
  EXPECT_TRUE(screen->labelRecommendAdopt->isHidden());
}

TEST_F(DiscussScreen, BothAdoptButtonsAskTheSameQuestion) {
  auto screen = open();
  ASSERT_FALSE(screen->buttonDoAdopt->isHidden());
  UIEventSimulator::tapView(screen->buttonDoAdopt);
  EXPECT_EQ(openAlertTitles(), (std::vector<std::string>{DiscussViewController::kAdoptTitle}));
  closeAlerts();
  // A special cell loaded from its nib is enough to trigger the adapter's adopt path without a
  // table row.
  screen->adapter()->specialCellAdopt(*std::static_pointer_cast<SpecialCell>(
      loadNibNamed(SpecialCell::kNibName, nullptr).front()));
  EXPECT_EQ(openAlertTitles(), (std::vector<std::string>{DiscussViewController::kAdoptTitle}));
  closeAlerts();
  // Both alerts were closed with button 0, so no adopt request was sent.
  EXPECT_TRUE(server.requestsTo("/mobile/adoptBestAnswer.json").empty()) << "nothing without confirmation";
}

TEST_F(DiscussScreen, CancelledLoginThenALoginFromTheCollectMenuCollectsAndSendsNothing) {
  server.route("GET", "/mobile/markWenTi.json", Reply::json(envelope(0)));
  server.route("POST", "/mobile/markWenTi.json", Reply::json(envelope(0)));
  auto screen = open();
  ASSERT_NE(screen->audioHandler(), nullptr);
  // The user is cleared after opening, so the composer exists while the session is gone.
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);  // the session ended meanwhile

  ASSERT_TRUE(UIEventSimulator::typeText(composerText(*screen), "等我登录"));
  // Sending while logged out asks for a login instead of posting.
  screen->audioHandler()->proposeViewController()->proposeButton()->sendActionsForControlEvents(
      UIControlEventTouchUpInside);
  ASSERT_EQ(openAlertTitles(), (std::vector<std::string>{DiscussViewController::kLoginTitle}));
  closeAlerts();  // "取消"

  // A sheet with a cancel button and the collect item; index 1 picks the collect item.
  screen->kxActionSheetClickedButtonAtIndex(*KXActionSheet::initWithTitle("", {}, "取消", {"收藏题目"}), 1);
  RunLoop::main().advance(1);
  auto login = std::dynamic_pointer_cast<LoginNavigationController>(screen->presentedViewController());
  ASSERT_NE(login, nullptr) << "the collect menu asks for a login";
  UserCenter::myUserCenter()->setMyUserForTesting(me);
  // The login is reported dismissed after the user is set, as a finished login would be.
  screen->loginNavigationControllerWillDismiss(*login);
  settle();
  EXPECT_EQ(server.requestsTo("/mobile/markWenTi.json").size(), 1u) << "the collect that waited";
  EXPECT_TRUE(server.requestsTo(kChat).empty()) << "the cancelled send stays unsent";
  // The presented login screen is closed so it does not carry over into later tests.
  screen->dismissViewControllerAnimated(false, nullptr);
}

TEST_F(DiscussScreen, LeavingWhileAFollowUpSendsStillPostsItOnce) {
  Reply slow = Reply::json(envelope(0, {{"msgId", 99}}));
  // The 0.3 s delay keeps the post in flight when the screen is left.
  slow.delaySeconds = 0.3;
  server.route("POST", kChat, slow);
  std::weak_ptr<DiscussViewController> weak;
  {
    auto screen = open();
    weak = screen;
    ASSERT_TRUE(UIEventSimulator::typeText(composerText(*screen), "我先走了"));
    screen->audioHandler()->proposeViewController()->proposeButton()->sendActionsForControlEvents(
        UIControlEventTouchUpInside);
    // The new entry is already shown as sending before the screen is left.
    ASSERT_EQ(screen->proxy()->discussArr().back()->inquiry()->inquiryState, Discuss::kSending);
    nav->popToRootViewControllerAnimated(false);
  }
  // The post starts once the entry is ready on a worker, which the network
  // going quiet does not cover: wait for the post itself, then for the rest.
  EXPECT_TRUE(waitFor([&] { return !server.requestsTo(kChat).empty(); }));
  settle();
  EXPECT_TRUE(weak.expired()) << "the screen went";
  // Exactly one post went out; leaving did not repeat or drop it.
  EXPECT_EQ(server.requestsTo(kChat).size(), 1u);
}

TEST_F(DiscussScreen, LeavingStopsAPlayingVoice) {
  auto screen = open();
  auto players = screen->audioHandler()->audioPlayerManager();
  auto clip = std::make_shared<AudioSource>();
  // The clip's URL is served by the loopback server.
  clip->setNetURL(server.url("/v/1.mp3"));
  auto player = players->getAndSavePlayerWithAudio(clip);
  // Playing starts, and the player becomes the manager's active one.
  ASSERT_TRUE(players->audioPlayerViewTryPlayAudio(*player));
  ASSERT_EQ(players->activedPlayer(), player);
  nav->popToRootViewControllerAnimated(false);
  settle();
  // Leaving the screen cleared the active player.
  EXPECT_EQ(players->activedPlayer(), nullptr);
}

}  // namespace
}  // namespace kelvo
