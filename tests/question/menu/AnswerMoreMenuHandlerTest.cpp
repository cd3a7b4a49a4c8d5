// The answer menu by taps on its sheets and alerts, against the loopback
// server, with the opener holding it as the answer screen does.
#include "question/menu/AnswerMoreMenuHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuestionOverLoopback.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXLoadingViewManager.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreenProbe.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "question/data/AnswerViewDataHandler.h"
#include "question/data/ViewingAnswer.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"

namespace kelvo {
namespace {

using testing::answerAlert;
using testing::openAlertTitles;
using testing::Reply;
using testing::shownToastTexts;

// The answer screen's part: it holds the menu until told the flow ended,
// and takes a deleted answer out of its data.
class Opener : public AnswerMoreMenuHandlerDelegate {
 public:
  // Drops the opener's strong hold on the menu, as the answer screen does once the flow has ended.
  void answerMoreMenuHandlerDidFinish(AnswerMoreMenuHandler&) override {
    calls.push_back("finish");
    menu = nullptr;
  }
  void answerMoreMenuHandlerReportedAnswer(AnswerMoreMenuHandler&, const std::shared_ptr<UserAnswer>&) override {
    calls.push_back("reported");
  }
  // Removes the answer only if the data handler is still alive, since it is held weakly.
  void answerMoreMenuHandlerDeletedAnswer(AnswerMoreMenuHandler&, const std::shared_ptr<UserAnswer>& answer) override {
    calls.push_back("deleted");
    if (auto d = data.lock()) d->removeAnswer(answer);
  }
  std::vector<std::string> calls;
  std::shared_ptr<AnswerMoreMenuHandler> menu;
  std::weak_ptr<AnswerViewDataHandler> data;
};

class AnswerMenu : public testing::QuestionOverLoopback {
 protected:
  // Half a second lets the root screen appear before any menu is opened.
  AnswerMenu() {
    registerShellBase();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    RunLoop::main().advance(0.5);
  }
  ~AnswerMenu() override { UIEventSimulator::resetForTesting(); }

  // An answer by `kUserId` is offered "删除" and one by `kOtherUserId` is offered "举报", as the
  // sheets' titles in the tests show.
  std::shared_ptr<UserAnswer> answerBy(const std::string& userId, std::int64_t id) {
    auto a = std::make_shared<UserAnswer>();
    a->answerer = std::make_shared<User>();
    a->answerer->userId = userId;
    a->answerId = id;
    a->question = question;
    a->content = UserTalking::talkingWithText("答", std::nullopt);
    return a;
  }
  // Opens the menu as the answer screen does; the opener alone holds it.
  std::weak_ptr<AnswerMoreMenuHandler> open(const std::shared_ptr<UserAnswer>& answer) {
    opener->menu = AnswerMoreMenuHandler::handlerWithAnswer(answer, screen->view());
    opener->menu->setDelegate(opener);
    opener->menu->show();
    RunLoop::main().advance(0.3);
    return opener->menu;
  }
  // Finds the shown sheet with the given tag among the screen view's subviews, or returns null.
  std::shared_ptr<KXActionSheet> sheet(std::int64_t tag) const {
    for (const auto& view : screen->view()->subviews()) {
      auto found = std::dynamic_pointer_cast<KXActionSheet>(view);
      if (found && found->tag() == tag) return found;
    }
    return nullptr;
  }
  // Taps button `index` of the sheet of `tag` (0 is its cancel button) and
  // lets it slide away.
  void tap(std::int64_t tag, std::int64_t index) {
    auto shown = sheet(tag);
    ASSERT_NE(shown, nullptr) << "sheet " << tag;
    // The buttons are looked up by tag inside the sheet's content view.
    for (const auto& view : shown->contentView()->subviews()) {
      auto button = std::dynamic_pointer_cast<UIButton>(view);
      if (button && button->tag() == index) {
        ASSERT_TRUE(UIScreenProbe::tapView(button));
        // Its slide out, and the slide in of a sheet it opens.
        RunLoop::main().advance(0.5);
        return;
      }
    }
    FAIL() << "no button " << index << " on sheet " << tag;
  }
  // Returns the sheet's titles, or an empty list when no sheet is shown.
  static std::vector<std::string> sheetTitles(const std::shared_ptr<KXActionSheet>& shown) {
    return shown ? shown->arguments() : std::vector<std::string>{};
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<BaseViewController> screen = std::make_shared<BaseViewController>();
  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
};

// For an adopted answer or a good answer, "删除" raises the matching refusal alert. Dismissing it
// with button 0 sends nothing and tells the opener nothing.
TEST_F(AnswerMenu, DeletingAnAdoptedOrGoodAnswerIsRefusedAndNothingSent) {
  struct Row {
    const char* name;
    bool adopted;
    bool good;
    const char* alert;
  };
  const std::vector<Row> rows = {
      {"adopted", true, false, AnswerMoreMenuHandler::kAdoptedRefusal},
      {"good answer", false, true, AnswerMoreMenuHandler::kGoodAnswerRefusal},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto answer = answerBy(kUserId, 61);
    answer->isAdopted = row.adopted;
    answer->isGoodAnswer = row.good;
    open(answer);
    EXPECT_EQ(sheetTitles(sheet(AnswerMoreMenuHandler::kFirstSheetTag)), std::vector<std::string>{"删除"});
    tap(AnswerMoreMenuHandler::kFirstSheetTag, 1);
    EXPECT_EQ(openAlertTitles(), std::vector<std::string>{row.alert});
    ASSERT_TRUE(answerAlert(0));
    RunLoop::main().advance(0.5);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(opener->calls.empty()) << "a refusal ends no flow";
  }
}

TEST_F(AnswerMenu, AReportCarriesTheChosenReasonAsItsCause) {
  server.route("POST", "/mobile/jubaoDaAn.json", Reply::json(envelope(0)));
  // Reporting an answer by another user opens a reason sheet that lists `reportReasons`. Button 3
  // is the third reason, because 0 is cancel, so `cause` must equal `reasons[2]`; the `ASSERT_GE`
  // makes sure that index exists.
  auto menu = open(answerBy(kOtherUserId, 62));
  EXPECT_EQ(sheetTitles(sheet(AnswerMoreMenuHandler::kFirstSheetTag)), std::vector<std::string>{"举报"});
  tap(AnswerMoreMenuHandler::kFirstSheetTag, 1);
  const auto reasons = menu.lock()->reportReasons();
  ASSERT_GE(reasons.size(), 3u);
  EXPECT_EQ(sheetTitles(sheet(AnswerMoreMenuHandler::kReasonSheetTag)), reasons);
  tap(AnswerMoreMenuHandler::kReasonSheetTag, 3);
  ASSERT_TRUE(waitFor([&] { return !opener->calls.empty(); }));
  RunLoop::main().advance(0.5);
  const auto sent = server.requestsTo("/mobile/jubaoDaAn.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formField("cause"), reasons[2]);
  EXPECT_EQ(sent[0].formField("aId"), "62");
  EXPECT_EQ(sent[0].formField("qId"), kQuestionId);
  // The opener is told "reported" and then "finish". The finish call drops its hold, which frees
  // the menu.
  EXPECT_EQ(opener->calls, (std::vector<std::string>{"reported", "finish"}));
  EXPECT_EQ(shownToastTexts(), std::vector<std::string>{AnswerMoreMenuHandler::kReportedToast});
  EXPECT_TRUE(menu.expired()) << "gone once the opener let go";
}

TEST_F(AnswerMenu, ACancelEndsTheFlowEvenWithNobodyElseHoldingTheMenu) {
  struct Row {
    const char* name;
    std::int64_t cancelOnTag;
  };
  // The cancel button is tapped on the first sheet in one row and on the reason sheet in the
  // other.
  for (const Row& row : {Row{"first sheet", AnswerMoreMenuHandler::kFirstSheetTag},
                         Row{"reason sheet", AnswerMoreMenuHandler::kReasonSheetTag}}) {
    SCOPED_TRACE(row.name);
    opener->calls.clear();
    auto menu = open(answerBy(kOtherUserId, 63));
    if (row.cancelOnTag == AnswerMoreMenuHandler::kReasonSheetTag) tap(AnswerMoreMenuHandler::kFirstSheetTag, 1);
    // The opener's hold goes; the shown sheets keep the flow alive.
    auto held = std::exchange(opener->menu, nullptr);
    held.reset();
    ASSERT_FALSE(menu.expired());
    // Cancel frees the menu and tells the opener only "finish"; no request is sent.
    tap(row.cancelOnTag, 0);
    EXPECT_EQ(opener->calls, std::vector<std::string>{"finish"});
    EXPECT_TRUE(menu.expired());
    EXPECT_TRUE(server.requests().empty());
  }
}

// The delete reply is delayed by 0.3 s, so at 0.2 s after confirming with button 1 the loading
// view must be up. Success reports "deleted" and a toast; a refusal reports only "finish" and
// shows the server's message in an alert. The loading view is gone either way.
TEST_F(AnswerMenu, DeletingAListedAnswerWaitsForTheServerThenTellsTheOutcome) {
  struct Row {
    const char* name;
    Value reply;
    std::vector<std::string> calls;
    std::vector<std::string> toasts;
    std::vector<std::string> alerts;
  };
  const std::vector<Row> rows = {
      {"deleted", envelope(0), {"deleted", "finish"}, {AnswerMoreMenuHandler::kDeletedToast}, {}},
      {"refused", failure(3, "删不了"), {"finish"}, {}, {"删不了"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    opener->calls.clear();
    server.clearRecords();
    Reply slow = Reply::json(row.reply);
    slow.delaySeconds = 0.3;
    server.route("GET", "/mobile/deleteDaAn.json", slow);
    auto menu = open(answerBy(kUserId, 64));
    tap(AnswerMoreMenuHandler::kFirstSheetTag, 1);
    EXPECT_EQ(openAlertTitles(), std::vector<std::string>{AnswerMoreMenuHandler::kConfirmDelete});
    ASSERT_TRUE(answerAlert(1));
    RunLoop::main().advance(0.2);
    ASSERT_NE(menu.lock()->loadingView(), nullptr);
    ASSERT_TRUE(waitFor([&] { return !opener->calls.empty(); }));
    RunLoop::main().advance(0.5);
    EXPECT_EQ(opener->calls, row.calls);
    EXPECT_EQ(shownToastTexts(), row.toasts);
    EXPECT_EQ(openAlertTitles(), row.alerts);
    EXPECT_EQ(KXLoadingViewManager::shareManager()->keyLoadingView(), nullptr);
    EXPECT_EQ(server.requestsTo("/mobile/deleteDaAn.json")[0].queryParam("aId"), "64");
    while (answerAlert(0)) RunLoop::main().advance(0.3);
    RunLoop::main().advance(5);
  }
}

// Both answers failed to send, so both have id 0: the one the menu was
// opened on goes at once, without a request, and the other stays.
TEST_F(AnswerMenu, OfTwoPendingAnswersTheChosenOneGoesAtOnce) {
  // Each post fails with code 7, so both answers end in the failed state with id 0, and each
  // stores a failed draft.
  server.route("POST", kAnswerPath, Reply::json(failure(7, "失败")));
  auto data = AnswerViewDataHandler::create();
  data->setUserQuestion(question);
  opener->data = data;
  for (const char* text : {"先写的", "后写的"}) {
    data->submitAnswerWithTalking(UserTalking::talkingWithText(text, std::nullopt));
    auto entry = data->answerWillSend().front();
    ASSERT_TRUE(waitFor([&] { return entry->state() == ViewingAnswer::kStateFailed; }));
  }
  RunLoop::main().advance(5);
  server.clearRecords();
  // The earlier answer sits at index 1, as the assertion on its text checks.
  auto chosen = data->allAnswers()[1]->userAnswer();
  ASSERT_EQ(*chosen->content->text, "先写的");
  open(chosen);
  tap(AnswerMoreMenuHandler::kFirstSheetTag, 1);
  ASSERT_TRUE(answerAlert(1));
  RunLoop::main().advance(0.5);
  EXPECT_EQ(opener->calls, (std::vector<std::string>{"deleted", "finish"}));
  ASSERT_EQ(data->allAnswers().size(), 1u);
  EXPECT_EQ(*data->allAnswers()[0]->userAnswer()->content->text, "后写的");
  // Two failed drafts were stored, and deleting the chosen answer removed one of them.
  EXPECT_EQ(failedDraftCount(DraftManager::kDraftTypeFailedAnswer), 1u);
  // No request was sent: an answer with id 0 is taken out locally.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(KXLoadingViewManager::shareManager()->keyLoadingView(), nullptr);
}

}  // namespace
}  // namespace kelvo
