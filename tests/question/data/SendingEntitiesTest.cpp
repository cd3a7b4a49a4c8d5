// Sending answers and supplements end to end against the loopback server:
// what each reply leaves (state, toast, failed draft, analytics), the
// picture uploaded before the post, and the attempt outliving its screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuestionOverLoopback.h"
#include "capture/model/PhotoSource.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIImage.h"
#include "qa/draft/PictureDraft.h"
#include "qa/draft/AnswerDraft.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "question/data/AnswerViewDataHandler.h"
#include "question/data/ViewingAnswer.h"
#include "question/data/ViewingSupply.h"

namespace kelvo {
namespace {

using testing::openAlertTitles;
using testing::Reply;
using testing::shownToastTexts;

// Every state the delegate was told of, in order.
class StateLog : public ViewingAnswerDelegate, public ViewingSupplyDelegate {
 public:
  // Appends the entry's state after each change; answers and supplements share one vector, so the
  // tests read either kind from the same log.
  void viewingAnswerStateDidChange(ViewingAnswer& answer) override { states.push_back(answer.state()); }
  void viewingSupplyStateDidChange(ViewingSupply& supply) override { states.push_back(supply.state()); }
  // Every reported state in call order. The table test compares only the last entry, and the
  // encoding test compares the whole sequence.
  std::vector<std::int64_t> states;
};

// Each test asks its question as the signed-in user and counts the reload notifications an answer
// posts. Entries made here report their state changes to `log`.
class Sending : public testing::QuestionOverLoopback {
 protected:
  Sending() {
    question->proposer = me;
    // The lambda captures a copy of the shared counter pointer, not the fixture, so the count it
    // bumps stays valid for as long as the observer keeps the lambda.
    NotificationCenter::defaultCenter()->addObserver(ViewingAnswer::kReloadAnswerNotification, nullptr,
                                                     [reloads = reloads](const Notification&) { ++*reloads; });
  }
  // Builds an answer by `me` on the fixture's question, with plain text and an optional picture,
  // and wires it to `log`. Nothing goes out until `send()` is called.
  std::shared_ptr<ViewingAnswer> answer(const std::string& text, std::shared_ptr<UIImage> picture = nullptr) {
    auto a = std::make_shared<UserAnswer>();
    a->answerer = me;
    a->question = question;
    a->content = UserTalking::talkingWithText(text, std::nullopt);
    auto entry = std::make_shared<ViewingAnswer>(a, std::move(picture));
    entry->setDelegate(log);
    return entry;
  }
  // The supplement model gets no question pointer of its own. The entry is tied to the question
  // through `setOwnerQuestion`, and it reports to the same `log` as answers do.
  std::shared_ptr<ViewingSupply> supply(const std::string& text, std::shared_ptr<UIImage> picture = nullptr) {
    auto s = std::make_shared<SupplyQuestion>();
    s->content = UserTalking::talkingWithText(text, std::nullopt);
    auto entry = std::make_shared<ViewingSupply>(s, std::move(picture));
    entry->setOwnerQuestion(question);
    entry->setDelegate(log);
    return entry;
  }
  // A fresh camera photo's image, used wherever a test needs a picture that can be uploaded.
  static std::shared_ptr<UIImage> picture() { return cameraPhoto()->image(); }
  // Waits until the state is anything but 1, the value a send passes through first, as the `{1,
  // 2}` log in the encoding test shows. It returns false if `waitFor` gives up first.
  bool waitForState(const std::function<std::int64_t()>& state) {
    return waitFor([&] { return state() != 1; });
  }
  // Collects the request paths in the order the server received them, so a test can check that the
  // upload came before the post.
  std::vector<std::string> pathsSeen() const {
    std::vector<std::string> paths;
    for (const auto& r : server.requests()) paths.push_back(r.path);
    return paths;
  }

  std::shared_ptr<StateLog> log = std::make_shared<StateLog>();
  // Held through a `shared_ptr` so the notification observer can keep its own reference to the
  // counter.
  std::shared_ptr<int> reloads = std::make_shared<int>(0);
};

// Each row scripts one server reply and checks what the entry is left with: its final state, the
// toast, how many failed drafts were added, which analytics events were added, and whether a
// reload was announced.
TEST_F(Sending, EachReplyLeavesItsStateToastDraftAndEvents) {
  struct Row {
    const char* name;
    bool supplement;
    Value reply;
    std::int64_t state;
    const char* toast;  // null: none
    std::size_t drafts;
    std::vector<std::string> events;
  };
  // Code 0 with an award of 0, so a sent answer shows no toast and plays no coins.
  const Value answered = envelope(0, {{"answerId", 88}, {"xinShouAwardPibbet", 0}});
  const Value supplied = envelope(0, {{"questionExId", 31}});
  const std::vector<Row> rows = {
      {"answer sent", false, answered, 0, nullptr, 0, {"1303"}},
      {"answer refused with -4", false, failure(-4, "内容不合适"), 3, "内容不合适", 0, {"1303"}},
      {"answer failed", false, failure(7, "稍后再试"), 2, "稍后再试", 1, {"1303"}},
      // -2 alone is recorded as a failed request.
      {"answer lost on the way", false, failure(-2, "网络"), 2, "网络", 1, {"1303", "9008"}},
      {"answer code 1 is no success", false, failure(1, "一"), 2, "一", 1, {"1303"}},
      {"supplement sent", true, supplied, 0, nullptr, 0, {"1305"}},
      {"supplement code 1 is a success", true, envelope(1, {{"questionExId", 32}}), 0, nullptr, 0, {"1305"}},
      {"supplement refused with -4", true, failure(-4, "不合适"), 3, "不合适", 0, {"1305"}},
      {"supplement over the limit", true, failure(-5, "补充太多"), 4, "补充太多", 0, {"1305"}},
      {"supplement failed", true, failure(9, "出错"), 2, "出错", 1, {"1305"}},
      {"supplement lost on the way", true, failure(-2, "网络"), 2, "网络", 1, {"1305", "9010"}},
  };
  // Numbers the texts "第1条", "第2条" and so on, so each row sends different content.
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the server's records so that no request from an earlier row counts toward this row.
    server.clearRecords();
    // Five seconds on the manual clock let the previous row's toast expire; otherwise
    // `shownToastTexts` would still list it.
    RunLoop::main().advance(5);  // the last row's toasts go
    // The counts before this row are taken as baselines, because events, drafts and reloads pile
    // up across rows and each row checks only its own growth.
    const auto eventsBefore = eventIds().size();
    const auto type = row.supplement ? DraftManager::kDraftTypeFailedSupply : DraftManager::kDraftTypeFailedAnswer;
    const auto draftsBefore = failedDraftCount(type);
    const auto reloadsBefore = *reloads;
    const std::string text = "第" + std::to_string(++n) + "条";
    // The lambda captures the entry's `shared_ptr`, which keeps the entry alive after the branch
    // that made it ends.
    std::function<std::int64_t()> state;
    if (row.supplement) {
      server.route("POST", kSupplyPath, Reply::json(row.reply));
      auto entry = supply(text);
      entry->send();
      state = [entry] { return entry->state(); };
    } else {
      server.route("POST", kAnswerPath, Reply::json(row.reply));
      auto entry = answer(text);
      entry->send();
      state = [entry] { return entry->state(); };
    }
    // Once the entry has left state 1, half a second more lets its toast and events appear before
    // they are checked.
    ASSERT_TRUE(waitForState(state));
    RunLoop::main().advance(0.5);
    EXPECT_EQ(state(), row.state);
    // The delegate must have been told the same final state that the entry reports.
    EXPECT_EQ(log->states.back(), row.state);
    const auto toasts = shownToastTexts();
    if (row.toast) {
      EXPECT_EQ(toasts, std::vector<std::string>{row.toast});
    } else {
      EXPECT_TRUE(toasts.empty());
    }
    // For example, "answer failed" (code 7) leaves state 2 and one new failed-answer draft, while
    // "refused with -4" leaves state 3 and no draft.
    EXPECT_EQ(failedDraftCount(type) - draftsBefore, row.drafts);
    const auto events = eventIds();
    // Only the events added during this row are compared. For "answer lost on the way" that is
    // "1303" followed by "9008".
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), events.end()),
              row.events);
    // A reload is announced exactly once for an answer that was sent. Supplements and failed
    // answers announce none.
    EXPECT_EQ(*reloads - reloadsBefore, !row.supplement && row.state == 0 ? 1 : 0);
  }
  // Only the first row returns a sent answer, so the flag must have been set by that row.
  EXPECT_TRUE(question->isHasMyAnswer) << "set by the answer sent";
}

// Both posts go out after the picture upload and carry the uploaded address in `imgUrl`. With a
// picture attached, the events are "1304" and "1306" instead of the "1303" and "1305" logged by
// the text-only sends above.
TEST_F(Sending, APictureIsUploadedBeforeThePostWhichCarriesItsAddress) {
  routeUpload();
  server.route("POST", kAnswerPath, Reply::json(envelope(0, {{"answerId", 88}})));
  server.route("POST", kSupplyPath, Reply::json(envelope(0, {{"questionExId", 31}})));
  auto a = answer("看图", picture());
  a->send();
  // The answer is settled before the supplement is sent, which makes the order of request paths
  // fixed.
  ASSERT_TRUE(waitForState([a] { return a->state(); }));
  auto s = supply("补图", picture());
  s->send();
  ASSERT_TRUE(waitForState([s] { return s->state(); }));
  EXPECT_EQ(a->state(), ViewingAnswer::kStateSent);
  EXPECT_EQ(s->state(), ViewingSupply::kStateSent);
  EXPECT_EQ(pathsSeen(), (std::vector<std::string>{kUploadPath, kAnswerPath, kUploadPath, kSupplyPath}));
  EXPECT_EQ(server.requestsTo(kAnswerPath)[0].formField("imgUrl"), kPicUrl);
  EXPECT_EQ(server.requestsTo(kSupplyPath)[0].formField("imgUrl"), kPicUrl);
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"1304", "1306"}));
  // The supplement's own content takes on the uploaded address.
  EXPECT_EQ(s->supplyQuestion()->content->photoURL, kPicUrl);
}

// Rows with an award of 0 and of 5: the falling-coins text appears only for the award above zero.
TEST_F(Sending, ANewbieAwardAboveZeroPlaysTheFallingCoins) {
  struct Row {
    const char* name;
    std::int64_t award;
    bool plays;
  };
  for (const Row& row : {Row{"no award", 0, false}, Row{"five", 5, true}}) {
    SCOPED_TRACE(row.name);
    server.route("POST", kAnswerPath, Reply::json(envelope(0, {{"answerId", 90}, {"xinShouAwardPibbet", row.award}})));
    auto a = answer(std::string("奖励") + row.name);
    a->send();
    ASSERT_TRUE(waitForState([a] { return a->state(); }));
    // 1.2 seconds after the answer settles, the award text is expected on screen when the award is
    // above zero.
    RunLoop::main().advance(1.2);
    EXPECT_EQ(showsText("新手答题奖励+5Pibbet"), row.plays);
    // Ten seconds let the coins and any toast finish before the next row starts.
    RunLoop::main().advance(10);
  }
}

// A failed answer restored from its draft has no photo object: before the
// mend its picture was encoded into nothing and the answer went without it.
TEST_F(Sending, ARestoredFailedAnswerSendsItsPictureAgain) {
  // The draft is stored directly as a failed answer under `me`. `loadDraft` then turns it back
  // into a pending `ViewingAnswer` in the failed state, carrying only the draft's image.
  auto draft = std::make_shared<AnswerDraft>();
  draft->content = "带图的回答";
  draft->qId = kQuestionId;
  draft->setImage(picture());
  DraftManager::getInstance()->saveDraft(draft, DraftManager::kDraftTypeFailedAnswer, me);
  auto data = AnswerViewDataHandler::create();
  data->setUserQuestion(question);
  data->loadDraft();
  ASSERT_EQ(data->answerWillSend().size(), 1u);
  auto restored = data->answerWillSend()[0];
  EXPECT_EQ(restored->state(), ViewingAnswer::kStateFailed);
  routeUpload();
  server.route("POST", kAnswerPath, Reply::json(envelope(0, {{"answerId", 91}})));
  restored->send();
  // Right after `send()` the draft still exists. It is counted 1 here and 0 once the answer has
  // been sent.
  EXPECT_EQ(failedDraftCount(DraftManager::kDraftTypeFailedAnswer), 1u) << "until the post has started";
  ASSERT_TRUE(waitForState([restored] { return restored->state(); }));
  EXPECT_EQ(restored->state(), ViewingAnswer::kStateSent);
  EXPECT_EQ(pathsSeen(), (std::vector<std::string>{kUploadPath, kAnswerPath}));
  EXPECT_EQ(server.requestsTo(kAnswerPath)[0].formField("imgUrl"), kPicUrl);
  EXPECT_EQ(failedDraftCount(DraftManager::kDraftTypeFailedAnswer), 0u);
}

// A picture no JPEG can hold (wider than the format allows): before the
// mend the supplement stayed "sending" for good.
TEST_F(Sending, ASupplementWhosePictureCannotBeEncodedFailsWithItsDraft) {
  // 70000 pixels is wider than JPEG's 65535-pixel limit on a side. The buffer holds four bytes for
  // each pixel of the single row.
  const std::size_t width = 70000;
  auto wide = UIImage::imageWithCGImage(CGImage::create(width, 1, Bytes(width * 4, 200)));
  ASSERT_NE(wide, nullptr);
  auto s = supply("太宽的图", wide);
  s->send();
  ASSERT_TRUE(waitForState([s] { return s->state(); }));
  EXPECT_EQ(s->state(), ViewingSupply::kStateFailed);
  // Exactly two changes are reported, to 1 and then to 2. No request is made between them.
  EXPECT_EQ(log->states, (std::vector<std::int64_t>{1, 2}));
  EXPECT_TRUE(server.requests().empty()) << "nothing to upload, nothing posted";
  EXPECT_TRUE(shownToastTexts().empty()) << "as a failed upload: no toast";
  EXPECT_EQ(failedDraftCount(DraftManager::kDraftTypeFailedSupply), 1u);
  // The same image object is kept on the entry so that it can be sent again.
  EXPECT_EQ(s->imageWillSend(), wide) << "kept to send again";
}

// The upload route is set up with a failing outcome. The supplement then fails without posting and
// without a toast, and its draft keeps the picture.
TEST_F(Sending, ASupplementWhoseUploadFailsKeepsItsPictureInTheDraftWithoutAToast) {
  routeUpload(5);
  auto s = supply("上传失败", picture());
  s->send();
  ASSERT_TRUE(waitForState([s] { return s->state(); }));
  RunLoop::main().advance(0.5);
  EXPECT_EQ(s->state(), ViewingSupply::kStateFailed);
  EXPECT_TRUE(shownToastTexts().empty());
  EXPECT_TRUE(server.requestsTo(kSupplyPath).empty());
  // `getDraftWithUser` returns a variant. `get_if` yields null unless it holds a `DraftList`,
  // which is why the list is checked before its size.
  DraftTaken taken = DraftManager::getInstance()->getDraftWithUser(me, DraftManager::kDraftTypeFailedSupply, question);
  const auto* list = std::get_if<DraftList>(&taken);
  ASSERT_TRUE(list && list->size() == 1u);
  // The stored draft is a `PictureDraft` and still holds the image.
  EXPECT_NE(std::dynamic_pointer_cast<PictureDraft>(list->front())->image(), nullptr);
}

// The reply is delayed by half a second, so the scope below ends, and drops the test's only strong
// reference, before any reply arrives.
TEST_F(Sending, AnAttemptWhoseEveryReferenceIsDroppedStillStoresItsDraftOnFailure) {
  Reply slow = Reply::json(failure(7, "失败"));
  slow.delaySeconds = 0.5;
  server.route("POST", kAnswerPath, slow);
  std::weak_ptr<ViewingAnswer> weak;
  {
    auto a = answer("没人看着");
    a->send();
    weak = a;
  }
  // Just after the scope ends the entry is still alive, held by the ongoing send.
  ASSERT_FALSE(weak.expired()) << "the attempt holds it";
  // The entry is freed only after the failure has been handled; by then the one post was made and
  // one failed draft was stored.
  ASSERT_TRUE(waitFor([&] { return weak.expired(); }));
  EXPECT_EQ(server.requestsTo(kAnswerPath).size(), 1u);
  EXPECT_EQ(failedDraftCount(DraftManager::kDraftTypeFailedAnswer), 1u);
}

}  // namespace
}  // namespace kelvo
