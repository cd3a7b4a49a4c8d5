/*
 * Turns service replies about answers into model objects. Each public function first calls read,
 * which passes result to ServiceReply::readShared under the result code key and gives the reply's
 * JSON or null; on null the function returns its empty value. Missing or mistyped required keys
 * are reported through ReplyKeys::markMissing. adoptBestAnswer, addReply and vipQuestionStatus
 * read a few numbers. teacherAnswer reads a paid question, its teacher answer, the replies under
 * it, its status, the appraisal and the teacher card, and stages its changes to the caller's
 * question and answer until the whole reply has checked out.
 */
#include "qa/legacy/AnswerReplyParser.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "account/master/TeacherInfo.h"
#include "account/model/User.h"
#include "capture/model/AudioSource.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "qa/legacy/ReplyKeys.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/model/VipQuestionStatus.h"
#include "qa/subject/SubjectService.h"

namespace kelvo::AnswerReplyParser {
namespace {

using ReplyKeys::Kind;
using ReplyKeys::integer;
using ReplyKeys::text;

// A teacher question never expires by the clock while its answer is shown.
constexpr double kNeverExpires = 2147483647.0;

// Every public function reads its reply through here, so all of them use the same result code key.
std::shared_ptr<const Value> read(const Notification& reply, ServiceResultObject& result) {
  return ServiceReply::readShared(reply, DataServiceTool::kResultCodeKey, result);
}

// A negative value becomes 0 instead of wrapping to a huge unsigned number: -5 gives 0, and 42
// gives 42.
std::uint64_t unsignedAt(const Value& json, const char* path) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(0, integer(json, path)));
}

// A value is there but is not of the kind the reply must hold.
bool unreadable(const Value& json, const char* path, Kind kind) {
  // True when idFromJsonObject finds something at the path that fails the kind check. A path it
  // finds nothing at does not count, so an optional list may be left out of a reply but not sent
  // in the wrong form.
  return DataServiceTool::idFromJsonObject(json, path) && !ReplyKeys::hasAll(json, {{path, kind}});
}

std::shared_ptr<AudioSource> voice(const Value& object, bool needsSeconds) {
  const auto url = text(object, "voiceUrl");
  if (!url) return nullptr;
  // With needsSeconds, as for teacher replies, a voice without a numeric voiceSeconds is dropped.
  // The answer's voice passes false and is kept with whatever integer() gives for voiceSeconds.
  if (needsSeconds && !DataServiceTool::numberFromJsonObject(object, "voiceSeconds")) return nullptr;
  auto audio = std::make_shared<AudioSource>();
  audio->setNetURL(url);
  audio->setDuration(static_cast<double>(integer(object, "voiceSeconds")));
  return audio;
}

std::shared_ptr<Discuss> teacherReply(const Value& element) {
  const bool hasVoice = DataServiceTool::objectFromJsonObject(element, "voice") != nullptr;
  // A reply is kept only with a voice, text or a picture, plus a text user id and a numeric reply
  // id; anything else is skipped by the caller rather than failing the reply.
  if (!hasVoice && !ReplyKeys::hasAny(element, {"reply.content", "reply.imgUrl"}, Kind::kText)) return nullptr;
  if (!ReplyKeys::hasAll(element, {{"uinfo.uId", Kind::kText}, {"reply.mId", Kind::kNumber}})) return nullptr;
  auto entry = std::make_shared<Discuss>();
  entry->inquiryId = integer(element, "reply.mId");
  entry->content = ReplyKeys::talking(element, "reply.content", "reply.imgUrl");
  entry->submitTime = text(element, "reply.submitTimeString");
  auto user = std::make_shared<User>();
  user->userId = *text(element, "uinfo.uId");
  if (auto name = text(element, "uinfo.uName")) user->setUsername(*name);
  // A missing head picture address becomes an empty string.
  user->headURL = text(element, "uinfo.upicUrl").value_or(std::string());
  user->type = integer(element, "uinfo.uType");
  user->masterType = integer(element, "uinfo.starType");
  user->isTeacher = ReplyKeys::flag(element, "uinfo.isTeacher");
  entry->inquirer = std::move(user);
  if (const Value* object = DataServiceTool::objectFromJsonObject(element, "voice")) {
    // This is assigned after talking() has built the content; with needsSeconds true, a voice that
    // lacks voiceSeconds sets the audio to null.
    entry->content->audio = voice(*object, true);
  }
  return entry;
}

std::shared_ptr<TeacherInfo> teacherInfo(const Value& json) {
  const Value* info = DataServiceTool::objectFromJsonObject(json, "result.value.teacherArmourInfo");
  // All twelve fields must be present with their kinds, or no teacher card is given at all.
  if (!info || !ReplyKeys::hasAll(*info, {{"name", Kind::kText},
                                          {"id", Kind::kNumber},
                                          {"courseId", Kind::kNumber},
                                          {"courseName", Kind::kText},
                                          {"intro", Kind::kText},
                                          {"introDetail", Kind::kText},
                                          {"headIconUrl", Kind::kText},
                                          {"identity", Kind::kText},
                                          {"teachFeature", Kind::kText},
                                          {"adoptPercent", Kind::kNumber},
                                          {"onlineTime", Kind::kNumber},
                                          {"anum", Kind::kNumber}})) {
    return nullptr;
  }
  auto teacher = std::make_shared<TeacherInfo>();
  teacher->teacherName = *text(*info, "name");
  // Ids and counts that are kept unsigned go through unsignedAt, so a negative id becomes 0.
  teacher->teacherId = unsignedAt(*info, "id");
  teacher->courseId = integer(*info, "courseId");
  teacher->courseName = *text(*info, "courseName");
  teacher->intro = *text(*info, "intro");
  teacher->introDetail = *text(*info, "introDetail");
  teacher->headIconUrl = *text(*info, "headIconUrl");
  teacher->identity = *text(*info, "identity");
  teacher->teachFeature = *text(*info, "teachFeature");
  teacher->adoptPercent = integer(*info, "adoptPercent");
  teacher->onlineTime = unsignedAt(*info, "onlineTime");
  teacher->anum = unsignedAt(*info, "anum");
  return teacher;
}

}  // namespace

Adoption adoptBestAnswer(const Notification& reply, ServiceResultObject& result) {
  Adoption adoption;
  // Without a readable reply, both numbers keep Adoption's defaults.
  if (const auto json = read(reply, result)) {
    adoption.returnPibbet = integer(*json, "result.value.returnPibBetNum");
    adoption.awardJiFen = integer(*json, "result.value.awardJiFen");
  }
  return adoption;
}

void addReply(const Notification& reply, Discuss& entry, ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return;
  // entry is changed only when a numeric mId is present; the submit time is optional.
  if (!ReplyKeys::hasAll(*json, {{"result.value.mId", Kind::kNumber}})) return ReplyKeys::markMissing(result);
  entry.inquiryId = integer(*json, "result.value.mId");
  entry.submitTime = text(*json, "result.value.submitTimeString");
}

std::shared_ptr<VipQuestionStatus> vipQuestionStatus(const Notification& reply, ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return nullptr;
  if (!ReplyKeys::hasAll(*json, {{"result.value.status", Kind::kNumber},
                                 {"result.value.currTime", Kind::kNumber},
                                 {"result.value.expiredMilSecond", Kind::kNumber}})) {
    ReplyKeys::markMissing(result);
    return nullptr;
  }
  auto status = std::make_shared<VipQuestionStatus>();
  status->questionState = integer(*json, "result.value.status");
  // The service sends milliseconds, and dividing by 1000 gives seconds; for example, 1500 becomes
  // 1.5.
  status->currentTime = *ReplyKeys::real(*json, "result.value.currTime") / 1000;
  status->expiredSecond = *ReplyKeys::real(*json, "result.value.expiredMilSecond") / 1000;
  return status;
}

std::optional<TeacherAnswer> teacherAnswer(const Notification& reply, UserAnswer& answer, ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return std::nullopt;
  // fail marks the reply as missing keys and yields nullopt; returning it drops every change
  // staged so far.
  const auto fail = [&result] {
    ReplyKeys::markMissing(result);
    return std::nullopt;
  };
  // Changes are staged and made only once the reply is known to be good: a
  // failure leaves the question and the answer as they were.
  std::vector<std::function<void()>> changes;
  // commit runs the staged changes in the order they were queued: the question's before the
  // answer's.
  const auto commit = [&changes] {
    for (auto& change : changes) change();
  };
  const std::shared_ptr<UserQuestion> question = answer.question;

  // 1. The paid question.
  if (DataServiceTool::idFromJsonObject(*json, "result.value.wenTi")) {
    const Value* wenTi = DataServiceTool::objectFromJsonObject(*json, "result.value.wenTi");
    if (!wenTi || !ReplyKeys::hasAll(*wenTi, {{"wenTiUserId", Kind::kText},
                                              {"id", Kind::kText},
                                              {"submitTime", Kind::kNumber},
                                              {"submitTimeString", Kind::kText},
                                              {"grade", Kind::kNumber},
                                              {"course", Kind::kNumber}}) ||
        !ReplyKeys::hasAll(*json, {{"result.value.vipQState", Kind::kNumber}})) {
      return fail();
    }
    // A reply about another question, or one with no question to compare against, is flagged
    // through markOtherObject instead of markMissing, and nothing is changed.
    if (!question || text(*wenTi, "id") != question->questionId) {
      ReplyKeys::markOtherObject(result);
      return std::nullopt;
    }
    auto proposer = std::make_shared<User>();
    proposer->userId = *text(*wenTi, "wenTiUserId");
    if (auto name = text(*wenTi, "wenTiUserName")) proposer->setUsername(*name);
    auto content = ReplyKeys::talking(*wenTi, "content", "imgUrl");
    const std::int64_t state = integer(*json, "result.value.vipQState");
    const double time = *ReplyKeys::real(*wenTi, "submitTime") / 1000;
    auto lately = text(*wenTi, "submitTimeString");
    const std::int64_t course = integer(*wenTi, "course");
    const std::int64_t grade = integer(*wenTi, "grade");
    // A negative course or grade gives no subject; any other values are looked up, course before
    // grade.
    auto subject = course < 0 || grade < 0 ? nullptr
                                           : SubjectService::getInstance()->getSubject(
                                                 static_cast<std::uint64_t>(course), static_cast<std::uint64_t>(grade));
    const std::int64_t adopted = integer(*wenTi, "adoptNum");
    const bool voiceAccepted = ReplyKeys::flag(*wenTi, "acceptVoice");
    const std::int64_t appraised = integer(*json, "result.value.appraised");
    // Everything is captured by value, question included, which the check above proved non-null;
    // nothing reaches the question before commit.
    changes.push_back([=] {
      question->proposer = proposer;
      question->content = content;
      question->status = state;
      question->time = time;
      question->latelyTime = lately;
      question->subject = subject;
      question->adoptCnt = adopted;
      question->audioAnswerEnable = voiceAccepted;
      question->appraisedType = appraised;
    });
  }

  // 2. The teacher's answer.
  if (unreadable(*json, "result.value.daAns", Kind::kList)) return fail();
  const Value* answers = DataServiceTool::arrayFromJsonObject(*json, "result.value.daAns");
  // Only the first answer is read; any later entries in the list are ignored.
  if (answers && !answers->empty()) {
    const Value& first = answers->front();
    const bool hasContent = ReplyKeys::hasAny(first, {"content", "imgUrl"}, Kind::kText) ||
                            DataServiceTool::objectFromJsonObject(first, "voice");
    if (!hasContent || !ReplyKeys::hasAll(first, {{"aId", Kind::kNumber},
                                                  {"uId", Kind::kText},
                                                  {"uName", Kind::kText},
                                                  {"submitTime", Kind::kNumber},
                                                  {"submitTimeString", Kind::kText}})) {
      // Not answered in full yet: what was read so far stands, with the
      // reply's own code.
      commit();
      // The replies, status and teacher card are not read on this path, so the caller gets an
      // empty TeacherAnswer.
      return TeacherAnswer{};
    }
    auto content = ReplyKeys::talking(first, "content", "imgUrl");
    if (const Value* object = DataServiceTool::objectFromJsonObject(first, "voice")) {
      content->audio = voice(*object, false);
    }
    auto answerer = std::make_shared<User>();
    answerer->userId = *text(first, "uId");
    answerer->setUsername(*text(first, "uName"));
    answerer->headURL = text(first, "upicUrl").value_or(std::string());
    // uType is set only when it is present as a number; otherwise User's own default stays.
    if (DataServiceTool::numberFromJsonObject(first, "uType")) answerer->type = integer(first, "uType");
    answerer->isTeacher = ReplyKeys::flag(first, "isTeacher");
    const std::int64_t answerId = integer(first, "aId");
    auto lately = text(first, "submitTimeString");
    const std::int64_t follows = integer(first, "totalZwNum");
    const bool adopted = ReplyKeys::flag(first, "isAdopted");
    // answer is the caller's object and is captured by reference, while every other value is
    // copied.
    changes.push_back([=, &answer] {
      answer.answerId = answerId;
      answer.content = content;
      answer.answerer = answerer;
      answer.latelyTime = lately;
      answer.totalZwCnt = follows;
      answer.isAdopted = adopted;
    });
  }

  // 3. The replies under it.
  TeacherAnswer found;
  // The replies, like daAns, may be absent but not mistyped; a single bad reply is skipped because
  // teacherReply returns null for it.
  if (unreadable(*json, "result.value.replies", Kind::kList)) return fail();
  if (const Value* replies = DataServiceTool::arrayFromJsonObject(*json, "result.value.replies")) {
    for (const Value& element : *replies) {
      if (auto entry = teacherReply(element)) found.replies.push_back(std::move(entry));
    }
  }

  // 4. The status of the paid question.
  if (!ReplyKeys::hasAll(*json, {{"result.value.status", Kind::kNumber}, {"result.value.currTime", Kind::kNumber}})) {
    return fail();
  }
  found.status = std::make_shared<VipQuestionStatus>();
  found.status->questionState = integer(*json, "result.value.status");
  found.status->currentTime = *ReplyKeys::real(*json, "result.value.currTime") / 1000;
  // Unlike in vipQuestionStatus, the expiry here is not read from the reply.
  found.status->expiredSecond = kNeverExpires;

  // 5. and 6. The appraisal and the teacher.
  found.appraiseContent = text(*json, "result.value.appraiseContent");
  found.appraiseTime = text(*json, "result.value.appraiseTimeString");
  // An incomplete teacher card gives null here without failing the reply.
  found.teacherInfo = teacherInfo(*json);
  // commit runs only once every required part has passed, so the question and the answer change
  // together with the value returned.
  commit();
  return found;
}

}  // namespace kelvo::AnswerReplyParser
