// Shared by the question detail tests: the loopback fixture with the upload
// host, the viewer logged in (as the session's test user), the question
// being viewed, the detail page reply, and what a person sees of the
// outcome (toasts, alerts, the viewer's failed drafts, analytics events).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "CaptureTestSupport.h"
#include "kit/KitRegistration.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWindow.h"
#include "qa/draft/DraftManager.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/QaUploadsOverLoopback.h"
#include "question/QuestionRegistration.h"

namespace kelvo::testing {

class QuestionOverLoopback : public QaUploadsOverLoopback {
 protected:
  static constexpr const char* kQuestionId = "401";
  static constexpr const char* kOtherUserId = "555";
  static constexpr const char* kDetailPath = "/mobile/wenTiSanheyi.json";
  static constexpr const char* kAnswerPath = "/mobile/aa.json";
  static constexpr const char* kSupplyPath = "/mobile/aqex.json";

  QuestionOverLoopback() {
    registerKit();
    registerQuestion();
    me = std::make_shared<User>();
    me->userId = kUserId;
    UserCenter::myUserCenter()->setMyUserForTesting(me);
    question = std::make_shared<UserQuestion>();
    question->questionId = kQuestionId;
  }
  ~QuestionOverLoopback() override {
    while (auto alert = KXAlertViewManager::shareManager()->keyAlertView()) alert->dismissWithButtonIndex(0);
    RunLoop::main().advance(5);
    UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
  }

  // One answer of a page, by `userId`.
  static Value answerJson(std::int64_t id, const std::string& userId = kOtherUserId) {
    return {{"aId", id}, {"uId", userId}, {"content", "答" + std::to_string(id)}};
  }
  static Value answersJson(const std::vector<std::int64_t>& ids, const std::string& userId = kOtherUserId) {
    Value list = Value::array();
    for (auto id : ids) list.push_back(answerJson(id, userId));
    return list;
  }
  // The detail reply: the question, its supplements (by id) and one page.
  static Value page(Value best, Value other, const std::vector<std::int64_t>& supplies = {}) {
    Value ex = Value::array();
    for (auto id : supplies) ex.push_back({{"wentiExId", id}, {"content", "补" + std::to_string(id)}});
    return envelope(0, {{"wenTi", {{"content", "题"}}},
                        {"questionEx", ex},
                        {"bestAnswers", std::move(best)},
                        {"otherAnswers", std::move(other)}});
  }
  static Value failure(std::int64_t code, const std::string& detail) {
    return {{"result", {{"resultCode", {{"code", code}, {"detail", detail}}}, {"value", Value::object()}}}};
  }

  std::size_t failedDraftCount(std::uint64_t type) const {
    DraftTaken taken = DraftManager::getInstance()->getDraftWithUser(me, type, question);
    const auto* list = std::get_if<DraftList>(&taken);
    return list ? list->size() : 0;
  }
  static std::vector<std::string> eventIds() {
    std::vector<std::string> ids;
    for (const auto& e : KXUMSAgent::getInstance()->events()) ids.push_back(e.eventId);
    return ids;
  }
  // Whether some label on a visible window shows `text`.
  static bool showsText(const std::string& text) {
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
      if (!window->isHidden() && viewShows(window, text)) return true;
    }
    return false;
  }
  static bool viewShows(const std::shared_ptr<UIView>& view, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == text) return true;
    for (const auto& sub : view->subviews()) {
      if (viewShows(sub, text)) return true;
    }
    return false;
  }

  std::shared_ptr<User> me;
  std::shared_ptr<UserQuestion> question;
};

}  // namespace kelvo::testing
