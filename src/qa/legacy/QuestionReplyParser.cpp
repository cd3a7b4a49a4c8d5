/*
 * Builds question models from the reply notifications of the older question service. Each public
 * function reads the reply's JSON and result code into result through ServiceReply and returns
 * early when nothing is read. It then checks the keys it needs with ReplyKeys, marking the result
 * missing when one is absent. Only then does it fill or build UserQuestion, KnowledgeQuestion or
 * SupplyQuestion objects. List parsers skip items that lack required keys instead of failing the
 * reply, while detail parsers reject a reply whose id differs from the question's. Users come from
 * UserBuffer and subjects from SubjectService by course and grade.
 */
#include "qa/legacy/QuestionReplyParser.h"

#include <algorithm>
#include <any>
#include <string_view>

#include "account/model/User.h"
#include "account/session/UserBuffer.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/legacy/Page.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "qa/legacy/ReplyKeys.h"
#include "qa/model/Knowledge.h"
#include "qa/model/KnowledgeQuestion.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/SystemAnswer.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemResolving.h"
#include "qa/model/SystemTalking.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"
#include "qa/subject/SubjectService.h"

namespace kelvo::QuestionReplyParser {
namespace {

using ReplyKeys::Kind;
using ReplyKeys::flag;
using ReplyKeys::integer;
using ReplyKeys::text;

// The reply's JSON, with its result code copied into result; when nothing was read, callers return
// with result as readShared left it.
std::shared_ptr<const Value> read(const Notification& reply, ServiceResultObject& result) {
  return ServiceReply::readShared(reply, DataServiceTool::kResultCodeKey, result);
}

// Negative ids are rejected before the cast to unsigned, which would otherwise turn -1 into the
// largest uint64 value.
std::shared_ptr<Subject> subjectOf(const Value& json, const char* coursePath, const char* gradePath) {
  const std::int64_t course = integer(json, coursePath);
  const std::int64_t grade = integer(json, gradePath);
  if (course < 0 || grade < 0) return nullptr;
  return SubjectService::getInstance()->getSubject(static_cast<std::uint64_t>(course),
                                                   static_cast<std::uint64_t>(grade));
}

std::uint64_t count(const Value& json, const char* path) {
  // Clamps negatives to 0: -3 becomes 0 and 12 stays 12, so the page fields never hold a wrapped
  // huge count.
  return static_cast<std::uint64_t>(std::max<std::int64_t>(0, integer(json, path)));
}

// A list item needs its text or its picture.
bool hasContent(const Value& item, const char* textKey, const char* photoKey) {
  // True when either key holds text, so an item with only a picture or only text passes.
  return ReplyKeys::hasAny(item, {textKey, photoKey}, Kind::kText);
}

enum class ListKind { kHall, kOwn, kOwnWithNews };

// A hall or own-list item as a question; null when a required key is
// missing or its subject is not in the catalogue.
std::shared_ptr<UserQuestion> listQuestion(const Value& item, ListKind kind, const std::shared_ptr<User>& owner) {
  // Every kind needs content or a picture plus six shared keys. A hall item also needs the
  // proposer's uId and uName, an own item needs status, and an own item with news also needs both
  // message counts.
  const bool hall = kind == ListKind::kHall;
  if (!hasContent(item, "content", "imgUrl")) return nullptr;
  if (!ReplyKeys::hasAll(item, {{"id", Kind::kText},
                                {"submitTime", Kind::kNumber},
                                {"submitTimeString", Kind::kText},
                                {"grade", Kind::kNumber},
                                {"course", Kind::kNumber},
                                {"answerNum", Kind::kNumber}})) {
    return nullptr;
  }
  if (hall && !ReplyKeys::hasAll(item, {{"uId", Kind::kText}, {"uName", Kind::kText}})) return nullptr;
  if (!hall && !ReplyKeys::hasAll(item, {{"status", Kind::kNumber}})) return nullptr;
  if (kind == ListKind::kOwnWithNews &&
      !ReplyKeys::hasAll(item, {{"daMsgNum", Kind::kNumber}, {"zwMsgNum", Kind::kNumber}})) {
    return nullptr;
  }
  auto subject = subjectOf(item, "course", "grade");
  // An item whose subject cannot be resolved is dropped like one with a missing key.
  if (!subject) return nullptr;

  auto question = std::make_shared<UserQuestion>();
  question->questionId = text(item, "id");
  question->content = ReplyKeys::talking(item, "content", "imgUrl");
  // submitTime is stored as read here, while the VIP parsers below divide theirs by 1000.
  question->time = ReplyKeys::real(item, "submitTime");
  question->latelyTime = text(item, "submitTimeString");
  question->subject = std::move(subject);
  question->answerCnt = integer(item, "answerNum");
  question->goodAnswerCnt = integer(item, "goodAnswerNum");
  question->pibbetCnt = integer(item, "awardPibbet");
  // Hall items read the proposer from the item, default type to 1 and always get state 1. Own
  // items take owner as proposer, default type to 0 and take state from status. qiangdaCnt comes
  // from qiangDa here and from qiangda below.
  if (hall) {
    question->proposer =
        UserBuffer::getInstance()->getUserByBaseInfo(*text(item, "uId"), text(item, "uName"), text(item, "upicUrl"));
    question->proposer->masterType = integer(item, "starType");
    question->qiangdaCnt = integer(item, "qiangDa");
    question->type = integer(item, "type", 1);
    question->state = 1;
  } else {
    question->proposer = owner;
    question->qiangdaCnt = integer(item, "qiangda");
    question->type = integer(item, "type", 0);
    question->state = integer(item, "status");
    question->adoptCnt = integer(item, "adoptNum");
    question->appraisedType = integer(item, "appraise");
    // Items from the list with news carry the two new-message counts; those from the plain own
    // list are marked as browsed instead.
    if (kind == ListKind::kOwnWithNews) {
      question->newAnswerCnt = integer(item, "daMsgNum");
      question->newInquiryCnt = integer(item, "zwMsgNum");
    } else {
      question->isBrowse = true;
    }
  }
  return question;
}

void appendListQuestions(const Value* list, ListKind kind, const std::shared_ptr<User>& owner, Questions& into) {
  // A missing list adds nothing and fails nothing, so myQuestions returns whatever the lists that
  // are present yield.
  if (!list) return;
  for (const Value& item : *list) {
    if (auto question = listQuestion(item, kind, owner)) into.push_back(std::move(question));
  }
}

// Type 1 is a user question with its own required keys and subject, and type 0 a knowledge
// question with names in place of ids. Any other type gives null and the item is skipped.
std::shared_ptr<Question> searchItem(const Value& item) {
  if (!ReplyKeys::hasAll(item, {{"qId", Kind::kText}, {"type", Kind::kNumber}})) return nullptr;
  const std::int64_t type = integer(item, "type");
  if (type == 1) {
    if (!hasContent(item, "content", "qImg") ||
        !ReplyKeys::hasAll(item, {{"submitTime", Kind::kNumber},
                                  {"submitTimeStr", Kind::kText},
                                  {"userId", Kind::kText},
                                  {"userName", Kind::kText},
                                  {"aNum", Kind::kNumber},
                                  {"course", Kind::kNumber},
                                  {"grade", Kind::kNumber}})) {
      return nullptr;
    }
    auto subject = subjectOf(item, "course", "grade");
    if (!subject) return nullptr;
    auto question = std::make_shared<UserQuestion>();
    question->type = 1;
    question->questionId = text(item, "qId");
    question->time = ReplyKeys::real(item, "submitTime");
    question->content = ReplyKeys::talking(item, "content", "qImg");
    question->answerCnt = integer(item, "aNum");
    question->proposer = UserBuffer::getInstance()->getUserByBaseInfo(*text(item, "userId"), text(item, "userName"),
                                                                      text(item, "userPicUrl"));
    question->latelyTime = text(item, "submitTimeStr");
    question->subject = std::move(subject);
    return question;
  }
  if (type == 0) {
    if (!ReplyKeys::hasAll(item, {{"content", Kind::kText}, {"gradeName", Kind::kText}, {"courseName", Kind::kText}})) {
      return nullptr;
    }
    auto question = std::make_shared<KnowledgeQuestion>();
    question->questionId = text(item, "qId");
    question->content = SystemTalking::talkingWithText(text(item, "content"));
    question->courseName = text(item, "courseName");
    question->gradeName = text(item, "gradeName");
    return question;
  }
  return nullptr;
}

// The text entries of the list at `path`, each as a bank talking.
std::vector<std::shared_ptr<SystemTalking>> talkings(const Value& json, const char* path) {
  // Non-string entries are skipped, and a missing list gives an empty vector.
  std::vector<std::shared_ptr<SystemTalking>> found;
  if (const Value* list = DataServiceTool::arrayFromJsonObject(json, path)) {
    for (const Value& entry : *list) {
      if (entry.is_string()) found.push_back(SystemTalking::talkingWithText(entry.get<std::string>()));
    }
  }
  return found;
}

std::vector<std::string> texts(const Value& json, const char* path) {
  std::vector<std::string> found;
  if (const Value* list = DataServiceTool::arrayFromJsonObject(json, path)) {
    for (const Value& entry : *list) {
      if (entry.is_string()) found.push_back(entry.get<std::string>());
    }
  }
  return found;
}

}  // namespace

void proposeQuestion(const Notification& reply, UserQuestion& question, ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return;
  const auto id = text(*json, "result.value.id");
  // A missing or empty id marks the result as missing and leaves question unchanged.
  if (!id || id->empty()) return ReplyKeys::markMissing(result);
  question.questionId = id;
}

void proposeVipQuestion(const Notification& reply, UserQuestion& question, ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return;
  const auto id = text(*json, "result.value.wenTiId");
  if (!id || id->empty()) return ReplyKeys::markMissing(result);
  question.questionId = id;
  // submitTime arrives in milliseconds, so 1700000 becomes 1700. Both fields are optional and keep
  // their old values when absent.
  if (const auto milliseconds = ReplyKeys::real(*json, "result.value.submitTime")) question.time = *milliseconds / 1000;
  if (auto lately = text(*json, "result.value.submitTimeString")) question.latelyTime = std::move(lately);
}

void supplyQuestion(const Notification& reply, SupplyQuestion& supply, ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return;
  if (!ReplyKeys::hasAll(*json, {{"result.value.questionExId", Kind::kNumber}})) return ReplyKeys::markMissing(result);
  supply.supplyId = integer(*json, "result.value.questionExId");
  // A new supplement starts in state 0 once the server gives its id.
  supply.state = 0;
}

std::optional<SearchPage> searchQuestions(const Notification& reply, ServiceResultObject& result) {
  // No result-code key is passed here, unlike the other parsers, which read through read().
  const auto json = ServiceReply::readShared(reply, std::nullopt, result);
  if (!json) return std::nullopt;
  if (!ReplyKeys::hasAll(*json, {{"result.value.searchRes", Kind::kList},
                                 {"result.value.pager.pageIndex", Kind::kNumber},
                                 {"result.value.pager.limit", Kind::kNumber},
                                 {"result.value.pager.pageCount", Kind::kNumber},
                                 {"result.value.pager.offset", Kind::kNumber},
                                 {"result.value.pager.totalCount", Kind::kNumber}})) {
    ReplyKeys::markMissing(result);
    return std::nullopt;
  }
  SearchPage found;
  // The page is built from offset and limit, then index, page count and total are copied, each
  // clamped at 0 by count.
  found.page = Page::pageWithOffset(count(*json, "result.value.pager.offset"), count(*json, "result.value.pager.limit"));
  found.page->pageIndex = count(*json, "result.value.pager.pageIndex");
  found.page->pageCount = count(*json, "result.value.pager.pageCount");
  found.page->totalCount = count(*json, "result.value.pager.totalCount");
  // searchRes passed the list check above, so the pointer is used directly.
  for (const Value& item : *DataServiceTool::arrayFromJsonObject(*json, "result.value.searchRes")) {
    if (auto question = searchItem(item)) found.list.push_back(std::move(question));
  }
  // currentCount counts the items kept, not those sent: 10 results with 2 of unknown type give 8.
  found.page->currentCount = found.list.size();
  return found;
}

std::optional<Questions> viewQuestions(const Notification& reply, ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return std::nullopt;
  const Value* list = DataServiceTool::arrayFromJsonObject(*json, "result.value.qs");
  // Without the qs list the whole reply fails, while bad items inside it are only skipped.
  if (!list) {
    ReplyKeys::markMissing(result);
    return std::nullopt;
  }
  Questions questions;
  appendListQuestions(list, ListKind::kHall, nullptr, questions);
  return questions;
}

std::optional<Questions> myQuestions(const Notification& reply, const std::shared_ptr<User>& owner,
                                     ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return std::nullopt;
  Questions questions;
  // Questions with news come first, then the plain own list; either list may be absent.
  appendListQuestions(DataServiceTool::arrayFromJsonObject(*json, "result.value.upQs"), ListKind::kOwnWithNews, owner,
                      questions);
  appendListQuestions(DataServiceTool::arrayFromJsonObject(*json, "result.value.wenTis"), ListKind::kOwn, owner,
                      questions);
  return questions;
}

std::optional<std::vector<std::shared_ptr<SupplyQuestion>>> supplyQuestions(
    const Notification& reply, const std::shared_ptr<UserQuestion>& question, ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return std::nullopt;
  const Value* list = DataServiceTool::arrayFromJsonObject(*json, "result.value.questionEx");
  if (!list) {
    ReplyKeys::markMissing(result);
    return std::nullopt;
  }
  std::vector<std::shared_ptr<SupplyQuestion>> supplies;
  for (const Value& item : *list) {
    if (!hasContent(item, "content", "imgUrl") ||
        !ReplyKeys::hasAll(item, {{"status", Kind::kNumber}, {"wentiExId", Kind::kNumber}})) {
      continue;
    }
    auto supply = std::make_shared<SupplyQuestion>();
    supply->supplyId = integer(item, "wentiExId");
    supply->state = integer(item, "status");
    supply->content = ReplyKeys::talking(item, "content", "imgUrl");
    supply->question = question;
    supplies.push_back(std::move(supply));
  }
  // The question's supplement list is replaced even when every item was skipped, leaving it empty.
  if (question) question->supplyQuestions = supplies;
  return supplies;
}

void questionDetail(const Notification& reply, UserQuestion& question, ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return;
  const Value* value = DataServiceTool::objectFromJsonObject(*json, "result.value");
  // Every listed key is required; content, qiPaoId, starType, acceptVoice, hasMyAnswer and the
  // user lists are read after the check without being required.
  if (!value || !ReplyKeys::hasAll(*value, {{"id", Kind::kText},
                                            {"status", Kind::kNumber},
                                            {"submitTime", Kind::kNumber},
                                            {"submitTimeString", Kind::kText},
                                            {"uId", Kind::kText},
                                            {"uName", Kind::kText},
                                            {"upicUrl", Kind::kText},
                                            {"grade", Kind::kNumber},
                                            {"course", Kind::kNumber},
                                            {"answerNum", Kind::kNumber},
                                            {"awardPibbet", Kind::kNumber},
                                            {"adoptNum", Kind::kNumber},
                                            {"qiangDa", Kind::kNumber}})) {
    return ReplyKeys::markMissing(result);
  }
  const Value& v = *value;
  // A detail for another question marks the result and leaves question untouched, so that reply
  // does not overwrite this model.
  if (text(v, "id") != question.questionId) return ReplyKeys::markOtherObject(result);
  question.content = ReplyKeys::talking(v, "content", "imgUrl");
  question.state = integer(v, "status");
  question.time = ReplyKeys::real(v, "submitTime");
  question.latelyTime = text(v, "submitTimeString");
  question.proposer = UserBuffer::getInstance()->getUserByBaseInfo(*text(v, "uId"), text(v, "uName"), text(v, "upicUrl"));
  // The bubble id is set only when the reply has a number for it; otherwise the proposer's earlier
  // value stays.
  if (DataServiceTool::numberFromJsonObject(v, "qiPaoId")) question.proposer->bubbleId = integer(v, "qiPaoId");
  question.proposer->masterType = integer(v, "starType");
  // An id outside the catalogue leaves the question without a subject.
  question.subject = subjectOf(v, "course", "grade");
  question.answerCnt = integer(v, "answerNum");
  question.adoptCnt = integer(v, "adoptNum");
  question.pibbetCnt = integer(v, "awardPibbet");
  question.qiangdaCnt = integer(v, "qiangDa");
  question.audioAnswerEnable = flag(v, "acceptVoice");
  question.isHasMyAnswer = flag(v, "hasMyAnswer");
  question.shenyouUserIds = texts(v, "shenYouUserIds");
  // The single shenyouUserId is the first of the list, or nullopt when the list is empty or
  // absent.
  question.shenyouUserId =
      question.shenyouUserIds.empty() ? std::nullopt : std::optional<std::string>(question.shenyouUserIds.front());
  // atUsers is rebuilt only when the reply has the list; without it the old users stay. Entries
  // lacking uId or uName are skipped.
  if (const Value* helpers = DataServiceTool::arrayFromJsonObject(v, "qiuZhuUserMms")) {
    question.atUsers.clear();
    for (const Value& entry : *helpers) {
      if (!ReplyKeys::hasAll(entry, {{"uId", Kind::kText}, {"uName", Kind::kText}})) continue;
      auto user = std::make_shared<User>();
      user->userId = *text(entry, "uId");
      user->setUsername(*text(entry, "uName"));
      question.atUsers.push_back(std::move(user));
    }
  }
}

void vipQuestionDetail(const Notification& reply, UserQuestion& question, ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return;
  if (!ReplyKeys::hasAll(*json, {{"result.value.wenTi.id", Kind::kText},
                                 {"result.value.vipQState", Kind::kNumber},
                                 {"result.value.wenTi.submitTime", Kind::kNumber},
                                 {"result.value.wenTi.submitTimeString", Kind::kText},
                                 {"result.value.wenTi.grade", Kind::kNumber},
                                 {"result.value.wenTi.course", Kind::kNumber},
                                 {"result.value.acceptVoice", Kind::kNumber}})) {
    return ReplyKeys::markMissing(result);
  }
  if (text(*json, "result.value.wenTi.id") != question.questionId) return ReplyKeys::markOtherObject(result);
  question.content = ReplyKeys::talking(*json, "result.value.wenTi.content", "result.value.wenTi.imgUrl");
  question.status = integer(*json, "result.value.vipQState");
  // submitTime is required above, so real() has a value here; it is divided by 1000 as in
  // proposeVipQuestion.
  question.time = *ReplyKeys::real(*json, "result.value.wenTi.submitTime") / 1000;
  question.latelyTime = text(*json, "result.value.wenTi.submitTimeString");
  question.subject = subjectOf(*json, "result.value.wenTi.course", "result.value.wenTi.grade");
  question.audioAnswerEnable = flag(*json, "result.value.acceptVoice");
  // appraised is not among the required keys, so a reply without it still sets appraisedType to
  // whatever integer() gives for a missing key.
  question.appraisedType = integer(*json, "result.value.appraised");
}

std::optional<Recommendation> recommendQuestions(const Notification& reply, ServiceResultObject& result) {
  const auto json = read(reply, result);
  if (!json) return std::nullopt;
  Recommendation found;
  // The recommendation is optional. When it is absent, recommend stays unset and only related
  // questions are read. When it is present but lacks a required key, the whole reply fails.
  if (DataServiceTool::idFromJsonObject(*json, "result.value.recommend")) {
    const Value* recommend = DataServiceTool::objectFromJsonObject(*json, "result.value.recommend");
    if (!recommend || !ReplyKeys::hasAll(*recommend, {{"id", Kind::kId},
                                                      {"question", Kind::kText},
                                                      {"analysis", Kind::kText},
                                                      {"answers", Kind::kList}})) {
      ReplyKeys::markMissing(result);
      return std::nullopt;
    }
    auto question = std::make_shared<KnowledgeQuestion>();
    question->questionId = ReplyKeys::id(*recommend, "id");
    question->gradeName = text(*recommend, "gradeName");
    question->courseName = text(*recommend, "courseName");
    question->content = SystemTalking::talkingWithText(text(*recommend, "question"));
    question->resolving = std::make_shared<SystemResolving>();
    question->resolving->content = SystemTalking::talkingWithText(text(*recommend, "analysis"));
    question->answer = std::make_shared<SystemAnswer>();
    // Each text answer becomes one talking, so an answers list of non-strings leaves the answer
    // with no contents.
    for (auto& talking : talkings(*recommend, "answers")) question->answer->contents.emplace_back(std::move(talking));
    // option is made only when the recommendation has an options list, so it stays null otherwise.
    if (DataServiceTool::arrayFromJsonObject(*recommend, "options")) {
      question->option = std::make_shared<SystemOption>();
      question->option->contents = talkings(*recommend, "options");
    }
    // Knowledge analyses come from the reply's value beside the recommendation, and entries
    // without both texts are skipped.
    if (const Value* analyses = DataServiceTool::arrayFromJsonObject(*json, "result.value.knowledgeAna")) {
      for (const Value& entry : *analyses) {
        if (!ReplyKeys::hasAll(entry, {{"knowledgeName", Kind::kText}, {"knowledgeAna", Kind::kText}})) continue;
        auto knowledge = std::make_shared<Knowledge>();
        knowledge->name = text(entry, "knowledgeName");
        knowledge->content = text(entry, "knowledgeAna");
        question->knowledgesAnswers.push_back(std::move(knowledge));
      }
    }
    found.recommend = std::move(question);
  }
  // Related questions are read whether or not a recommendation came, each entry needing an id and
  // question text.
  if (const Value* related = DataServiceTool::arrayFromJsonObject(*json, "result.value.j1f3SysQas")) {
    for (const Value& entry : *related) {
      if (!ReplyKeys::hasAll(entry, {{"id", Kind::kId}, {"question", Kind::kText}})) continue;
      auto question = std::make_shared<KnowledgeQuestion>();
      question->questionId = ReplyKeys::id(entry, "id");
      question->content = SystemTalking::talkingWithText(text(entry, "question"));
      question->courseName = text(entry, "courseName");
      question->gradeName = text(entry, "gradeName");
      question->knowledgesNames = texts(entry, "knowledgeNames");
      found.related.push_back(std::move(question));
    }
  }
  return found;
}

std::optional<std::string> knowledgeQuestion(const Notification& reply, ServiceResultObject& result) {
  // The code read here only fills result; the returned text depends solely on the reply's bytes.
  ServiceReply::readShared(reply, DataServiceTool::kResultCodeKey, result, ServiceReply::Form::kText);
  const auto* data = std::any_cast<Bytes>(&reply.object);
  if (!data) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(data->data()), data->size());
  // Bytes that are not valid UTF-8 give nullopt rather than a garbled string.
  if (!Text::isValidUtf8(text)) return std::nullopt;
  return text;
}

}  // namespace kelvo::QuestionReplyParser
