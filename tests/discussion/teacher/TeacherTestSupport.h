// Shared by the teacher question tests: the discussion fixture (loopback
// server, manual clock, the viewer logged in, a navigation stack) with the
// replies of the teacher detail and status requests, and a look at what the
// screens show.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "DiscussionTestSupport.h"
#include "discussion/teacher/TeacherWaitingCell.h"
#include "discussion/teacher/WaitingViewManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "discussion/teacher/VipTeacherTipView.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UINib.h"
#include "qa/model/VipQuestionStatus.h"
#include "question/screen/QuestionScreensRegistration.h"

namespace kelvo::testing {

class TeacherOverLoopback : public DiscussionOverLoopback {
 protected:
  static constexpr const char* kTeacherDetail = "/mobile/answerFromTeacherWithReply.json";
  static constexpr const char* kStatus = "/mobile/getAnswerVipQStatus.json";
  static constexpr const char* kAdopt = "/mobile/adoptTeacherAnswer.json";
  static constexpr const char* kAppraise = "/mobile/appraise.json";
  static constexpr const char* kAddReply = "/mobile/addReply.json";
  static constexpr const char* kTeacherCard = "/mobile/tuc.json";
  // When the question was asked, milliseconds since 1970.
  static constexpr std::int64_t kAskedMs = 1765500000000;

  // The answer screen replaces an ordinary question's.
  TeacherOverLoopback() { registerQuestionScreens(); }

  // The status reply: `state` at `elapsed` seconds after asking, expiring
  // `expired` seconds after asking.
  static Value statusReply(std::int64_t state, double elapsed, double expired = 86400) {
    return envelope(0, {{"status", state},
                        {"currTime", kAskedMs + static_cast<std::int64_t>(elapsed * 1000)},
                        {"expiredMilSecond", static_cast<std::int64_t>(expired * 1000)}});
  }
  // One reply under the teacher's answer, by `userId` (a teacher for "t1").
  static Value replyJson(std::int64_t id, const std::string& userId = kUserId) {
    Value user{{"uId", userId}, {"uName", userId == "t1" ? "周老师" : "小李"}};
    if (userId == "t1") user["isTeacher"] = 1;
    return {{"reply", {{"mId", id}, {"content", "回复" + std::to_string(id)}, {"submitTimeString", "刚刚"}}},
            {"uinfo", user}};
  }
  static Value repliesJson(std::int64_t count, std::int64_t first = 1) {
    Value list = Value::array();
    for (std::int64_t i = 0; i < count; ++i) list.push_back(replyJson(first + i));
    return list;
  }
  static Value teacherCardJson() {
    return {{"name", "周老师"}, {"id", 301}, {"courseId", 1}, {"courseName", "语文"}, {"intro", "简介"},
            {"introDetail", "教了十二年"}, {"headIconUrl", ""}, {"identity", "高级语文教师"},
            {"teachFeature", "讲得细"}, {"adoptPercent", 96}, {"onlineTime", 320}, {"anum", 1288}};
  }
  // The detail reply of the question asked by `askerId`: answered by the
  // teacher when `answered`, with `replies`, the question's teacher state
  // `state`, the appraisal and its content.
  static Value teacherDetail(bool answered, const Value& replies, const std::string& askerId = kUserId,
                             std::int64_t state = 4, std::int64_t appraised = 0,
                             const std::optional<std::string>& appraiseContent = std::nullopt,
                             bool adopted = false) {
    Value value{{"wenTi", {{"id", kQuestionId}, {"wenTiUserId", askerId}, {"wenTiUserName", "小李"},
                           {"content", "题目"}, {"submitTime", kAskedMs}, {"submitTimeString", "刚刚"},
                           {"grade", 4}, {"course", 1}, {"adoptNum", adopted ? 1 : 0}}},
                {"vipQState", state},
                {"appraised", appraised},
                {"daAns", Value::array()},
                {"replies", replies},
                {"status", state},
                {"currTime", kAskedMs + 5000},
                {"teacherArmourInfo", teacherCardJson()}};
    if (answered) {
      value["daAns"].push_back({{"aId", 9001}, {"uId", "t1"}, {"uName", "周老师"}, {"isTeacher", 1},
                                {"submitTime", kAskedMs + 60000}, {"submitTimeString", "1分钟前"},
                                {"content", "老师的解答"}, {"isAdopted", adopted ? 1 : 0}});
    }
    if (appraiseContent) {
      value["appraiseContent"] = *appraiseContent;
      value["appraiseTimeString"] = "昨天";
    }
    return envelope(0, value);
  }

  static std::shared_ptr<TeacherWaitingCell> makeWaitingCell() {
    auto objects = loadNibNamed(TeacherWaitingCell::kNibName, nullptr);
    return std::dynamic_pointer_cast<TeacherWaitingCell>(objects.front());
  }
  // A question asked at kAskedMs.
  std::shared_ptr<UserQuestion> askedQuestion(std::int64_t answerCnt = 0) const {
    auto asked = std::make_shared<UserQuestion>();
    asked->questionId = kQuestionId;
    asked->time = static_cast<double>(kAskedMs) / 1000;
    asked->answerCnt = answerCnt;
    return asked;
  }
  static std::shared_ptr<VipQuestionStatus> status(std::int64_t state, double elapsed, double expired) {
    auto made = std::make_shared<VipQuestionStatus>();
    made->questionState = state;
    made->currentTime = static_cast<double>(kAskedMs) / 1000 + elapsed;
    made->expiredSecond = expired;
    return made;
  }
};

}  // namespace kelvo::testing
