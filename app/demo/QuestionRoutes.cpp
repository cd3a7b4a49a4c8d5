// Questions: asked with a reward taken from the asker's balance, listed in
// the hall and by their asker, opened with their supplements and answers,
// supplemented, adopted, deleted; teacher questions with their replies; the
// rating of a photo search's answer.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "QaRecords.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

using qa::kNotFound;
using qa::kRefused;
using qa::numberOf;
using qa::truthy;

// Questions of this type are photo-search records: their asker's, never the hall's.
constexpr int kPhotoSearchType = 3;
// The type stamped on every question askQuestion makes. The hall drops only kPhotoSearchType, so
// these always qualify.
constexpr int kOrdinaryType = 1;

// The hall's filters: every "grade-course" pair of every "filters" value
// (the client repeats the parameter, one pair each; a value may also list
// pairs with commas), each pair one group of the query. A 0 stands for any
// grade or course; an unreadable pair filters nothing.
std::vector<std::vector<std::pair<std::string, Value>>> hallFilters(const RecordedRequest& request) {
  // Example: "3-0,0-2" gives two groups, {grade 3} and {course 2}. "0-0" gives an empty group.
  // "3-x", "-2", "3a-2" and "3-4-5" are skipped because a number is missing or has text after it.
  std::vector<std::vector<std::pair<std::string, Value>>> groups;
  for (const auto& text : DemoContext::params(request, "filters")) {
    std::size_t start = 0;
    // Uses <= so a trailing comma or an empty value still runs once with an empty item. That item
    // has no dash and is skipped, and start then passes the end.
    while (start <= text.size()) {
      // Turns a missing comma (npos) into the text's end, so the last item is read too.
      const auto comma = std::min(text.find(',', start), text.size());
      const std::string_view item = std::string_view(text).substr(start, comma - start);
      start = comma + 1;
      const auto dash = item.find('-');
      if (dash == std::string_view::npos) continue;
      long long grade = 0;
      long long course = 0;
      const auto gradeText = item.substr(0, dash);
      const auto courseText = item.substr(dash + 1);
      const auto readGrade = std::from_chars(gradeText.data(), gradeText.data() + gradeText.size(), grade);
      const auto readCourse = std::from_chars(courseText.data(), courseText.data() + courseText.size(), course);
      if (readGrade.ec != std::errc() || readGrade.ptr != gradeText.data() + gradeText.size() ||
          readCourse.ec != std::errc() || readCourse.ptr != courseText.data() + courseText.size()) {
        continue;
      }
      std::vector<std::pair<std::string, Value>> group;
      if (grade != 0) group.emplace_back("grade", grade);
      if (course != 0) group.emplace_back("course", course);
      groups.push_back(std::move(group));
    }
  }
  return groups;
}

// A question's answers: the best ones (adopted or marked best) and the
// others, those the service took most recently first.
std::pair<std::vector<Value>, std::vector<Value>> answersOf(const DemoStore& store, const std::string& questionId) {
  // The stable sort keeps the store's order among equal times. Answers without "postedAt" read as
  // 0 and so come last.
  auto answers = qa::ofQuestion(store, "answer", questionId);
  std::stable_sort(answers.begin(), answers.end(), [](const Value& a, const Value& b) {
    return numberOf(a, "postedAt") > numberOf(b, "postedAt");
  });
  std::vector<Value> best;
  std::vector<Value> others;
  for (auto& answer : answers) {
    (truthy(answer, "best") || truthy(answer, "isAdopted") ? best : others).push_back(std::move(answer));
  }
  return {std::move(best), std::move(others)};
}

// The reward and emptiness checks need no store, so they run before the Hold. The balance is read
// and debited under it. Example: a balance of 120 and a reward of 30 store 90. A reward of 0
// stores no user record at all.
Reply askQuestion(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const long long reward = DemoContext::number(request, "adwardPibbet", 0);
  if (reward < 0) return context.failure(kRefused, "悬赏不能为负数");
  if (qa::emptyPost(request)) return context.failure(kRefused, "问题内容不能为空");
  const std::string me = context.userOf(request);
  DemoStore::Hold hold(store);
  Value asker = qa::user(store, context, me);
  const long long balance = numberOf(asker, "pibbet");
  if (reward > balance) return context.failure(kRefused, "你的Pibbet不够悬赏");
  if (reward > 0) {
    asker["pibbet"] = balance - reward;
    store.put("user", me, asker);
  }
  const std::string id = store.nextId("question");
  const long long time = qa::now();
  // "submitTime" and "postedAt" start equal. freshened() uses "postedAt" to recompute
  // "submitTimeString" on every read and then strips it from the reply.
  Value question{{"id", id},
                 {"type", kOrdinaryType},
                 {"uId", me},
                 {"wenTiUserId", me},
                 {"uName", asker.value("uName", "")},
                 {"starType", numberOf(asker, "starType")},
                 {"grade", DemoContext::number(request, "grade", 0)},
                 {"course", DemoContext::number(request, "course", 0)},
                 {"awardPibbet", reward},
                 {"acceptVoice", DemoContext::number(request, "acceptVoice", 0) != 0},
                 {"answerNum", 0},
                 {"adoptNum", 0},
                 {"daMsgNum", 0},
                 {"submitTime", time},
                 {"postedAt", time}};
  qa::putContent(question, request, store, context);
  store.put("question", id, question);
  // The new question's age text is that of 0 seconds ago.
  return context.ok({{"id", id}, {"submitTimeString", qa::agoText(0)}, {"canSpeedUp", false}});
}

// Serves both hall routes. Bad paging is refused before any query. The photo-search exclusion
// always applies, while the reward and unanswered filters apply only when their flags are
// non-zero.
Reply hall(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto paging = qa::requestedPaging(request);
  if (!paging) return context.failure(kRefused, qa::kBadPaging);
  DemoStore::Query query;
  query.notEqual.emplace_back("type", kPhotoSearchType);
  query.anyOf = hallFilters(request);
  if (DemoContext::number(request, "forAward", 0) != 0) query.positive.emplace_back("awardPibbet");
  if (DemoContext::number(request, "withoutAnswer", 0) != 0) query.notPositive.emplace_back("answerNum");
  query.offset = paging->offset;
  query.limit = paging->limit;
  return context.ok({{"qs", qa::toArray(store.newest("question", query))}});
}

// A missing question is reported before the paging is checked. Best answers are sent whole and
// only on the page starting at offset 0, so later pages do not repeat them. Supplements are never
// paged, and only the other answers follow the requested page.
Reply questionDetail(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string id = DemoContext::text(request, "wenTiId");
  const auto question = store.get("question", id);
  if (!question) return context.failure(kNotFound, "这个问题已经被删除了");
  const auto paging = qa::requestedPaging(request);
  if (!paging) return context.failure(kRefused, qa::kBadPaging);
  auto [best, others] = answersOf(store, id);
  return context.ok({{"wenTi", qa::freshened(*question)},
                     {"questionEx", qa::toArray(qa::ofQuestion(store, "supplement", id))},
                     {"bestAnswers", qa::toArray(paging->offset == 0 ? best : std::vector<Value>())},
                     {"otherAnswers", qa::toArray(qa::page(others, *paging))}});
}

// Any user's questions can be listed. Only an empty "userIdString" is refused.
Reply usersQuestions(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string userId = DemoContext::text(request, "userIdString");
  if (userId.empty()) return context.failure(kRefused, "缺少用户");
  const auto questions = qa::newestBy(store, "question", userId, request);
  if (!questions) return context.failure(kRefused, qa::kBadPaging);
  return context.ok({{"wenTis", qa::toArray(*questions)}});
}

// The question `questionId` in `question` when `userId` asked it; else the
// refusal to send (`notAsker` when someone else asked it).
std::optional<Reply> refuseUnlessAsker(const DemoStore& store, const DemoContext& context, const std::string& userId,
                                       const std::string& questionId, std::string_view notAsker,
                                       std::optional<Value>& question) {
  question = store.get("question", questionId);
  if (!question) return context.failure(kNotFound, "这个问题已经被删除了");
  if (question->value("uId", "") != userId) return context.failure(kRefused, notAsker);
  return std::nullopt;
}

// The ownership check, the new id and the write all happen under one Hold.
Reply supplement(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "qid");
  DemoStore::Hold hold(store);
  std::optional<Value> question;
  if (auto refused = refuseUnlessAsker(store, context, context.userOf(request), questionId, "只有提问的人才能补充问题",
                                       question)) {
    return *refused;
  }
  if (qa::emptyPost(request)) return context.failure(kRefused, "补充内容不能为空");
  const std::string id = store.nextId("supplement");
  // std::stoll throws unless the id from nextId starts with a number, and the same value is sent
  // back as "questionExId".
  Value record{{"id", id}, {"wentiExId", std::stoll(id)}, {"questionId", questionId}, {"status", 0}};
  qa::putContent(record, request, store, context);
  store.put("supplement", id, record);
  return context.ok({{"questionExId", std::stoll(id)}});
}

Reply deleteQuestion(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string id = DemoContext::text(request, "wenTiId");
  DemoStore::Hold hold(store);
  std::optional<Value> question;
  if (auto refused = refuseUnlessAsker(store, context, context.userOf(request), id, "只能删除自己的问题", question)) {
    return *refused;
  }
  qa::removeQuestion(store, id);
  return context.ok(Value::object());
}

// The answer `answerId` of the question `questionId` asked by the user;
// a refusal reply when it is not one.
std::optional<Reply> refuseAdoption(const DemoStore& store, const DemoContext& context, const std::string& userId,
                                    const std::string& questionId, const std::string& answerId,
                                    std::optional<Value>& question, std::optional<Value>& answer) {
  if (auto refused = refuseUnlessAsker(store, context, userId, questionId, "只有提问的人才能采纳回答", question)) {
    return refused;
  }
  answer = store.get("answer", answerId);
  if (!answer || answer->value("questionId", "") != questionId) return context.failure(kNotFound, "这个回答已经被删除了");
  if (numberOf(*question, "adoptNum") > 0 || truthy(*answer, "isAdopted")) {
    return context.failure(kRefused, "这个问题已经采纳过回答了");
  }
  return std::nullopt;
}

// The negative-extra check needs no store and runs first. The balance check comes after the
// adoption checks, so a refused adoption never charges anything. Example: asker 50, award 20,
// extra 5, answerer 100 gives asker 45 and answerer 125.
Reply adoptAnswer(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "wenTiId");
  const std::string answerId = DemoContext::text(request, "daAnId");
  const long long extra = DemoContext::number(request, "extPibbet", 0);
  const std::string me = context.userOf(request);
  if (extra < 0) return context.failure(kRefused, "追加的悬赏不能为负数");
  DemoStore::Hold hold(store);
  std::optional<Value> question;
  std::optional<Value> answer;
  if (auto refused = refuseAdoption(store, context, me, questionId, answerId, question, answer)) return *refused;
  Value asker = qa::user(store, context, me);
  if (extra > numberOf(asker, "pibbet")) return context.failure(kRefused, "你的Pibbet不够追加悬赏");
  if (extra > 0) {
    asker["pibbet"] = numberOf(asker, "pibbet") - extra;
    store.put("user", me, asker);
  }
  (*answer)["isAdopted"] = true;
  store.put("answer", answerId, *answer);
  (*question)["adoptNum"] = 1;
  store.put("question", questionId, *question);
  // The reward goes to the answerer the service keeps a balance for.
  const std::string answererId = answer->value("uId", "");
  // The answerer is read from the store after the asker was written. So when the asker answered
  // their own question, the credit lands on the already debited balance. An answerer without a
  // user record gets nothing.
  if (auto answerer = store.get("user", answererId)) {
    (*answerer)["pibbet"] = numberOf(*answerer, "pibbet") + numberOf(*question, "awardPibbet") + extra;
    store.put("user", answererId, *answerer);
  }
  // Both numbers are fixed, whatever was paid.
  return context.ok({{"returnPibBetNum", 0}, {"awardJiFen", 2}});
}

// `satisfied` is optional, and a missing parameter compares unequal to both "0" and "1". So it is
// refused, and *satisfied is read only when present.
Reply rateSearchAnswer(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "wenTiId");
  const std::string bankId = DemoContext::text(request, "sysQaId");
  const auto satisfied = DemoContext::param(request, "satisfy");
  if (questionId.empty() || bankId.empty() || (satisfied != "0" && satisfied != "1")) {
    return context.failure(kRefused, "评价参数不完整");
  }
  DemoStore::Hold hold(store);
  const std::string me = context.userOf(request);
  // Each user rates for himself: another's rating neither replaces his nor
  // takes his first rating's point.
  const std::string id = me + "-" + questionId + "-" + bankId;
  // Example: user u1 rating bank answer 9 of question 7 uses key "u1-7-9". A repeat overwrites the
  // satisfaction and earns 0 points.
  const bool first = !store.get("rating", id);
  store.put("rating", id,
            {{"id", id}, {"uId", me}, {"wenTiId", questionId}, {"sysQaId", bankId}, {"satisfy", *satisfied == "1"}});
  // Points for a user's first rating of an answer only.
  return context.ok({{"awardJiFen", first ? 1 : 0}});
}

// Times of the teacher replies are milliseconds.
Value inMilliseconds(Value record) {
  // The seconds are scaled before freshened(), which still ages the record from "postedAt" in
  // seconds. Example: 1700 becomes 1700000.
  if (record.contains("submitTime")) record["submitTime"] = numberOf(record, "submitTime") * 1000;
  return qa::freshened(std::move(record));
}

// Answers are sent whole, while replies follow the requested page, oldest first as ofQuestion
// gives them. Paging is checked after the answers are built, but a refusal still sends nothing
// else.
Reply teacherAnswer(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string id = DemoContext::text(request, "wenTiId");
  const auto question = store.get("question", id);
  if (!question) return context.failure(kNotFound, "这个问题已经被删除了");
  Value wenTi = inMilliseconds(*question);
  // Uses a stored "wenTiUserName" if present, else the asker's "uName", else empty.
  wenTi["wenTiUserName"] = question->value("wenTiUserName", question->value("uName", ""));
  Value answers = Value::array();
  for (const auto& answer : qa::ofQuestion(store, "answer", id)) answers.push_back(inMilliseconds(answer));
  const auto paging = qa::requestedPaging(request);
  if (!paging) return context.failure(kRefused, qa::kBadPaging);
  Value replies = Value::array();
  const auto shown = qa::page(qa::ofQuestion(store, "reply", id), *paging);
  for (const auto& reply : shown) {
    Value entry = qa::freshened(reply);
    // Rebuilds each stored reply into the nested reply and uinfo shape. Optional fields are copied
    // only when the stored record has them, so absent ones stay absent rather than null.
    Value body{{"mId", entry.value("mId", 0)}, {"content", entry.value("content", "")},
               {"submitTimeString", entry.value("submitTimeString", "")}};
    if (entry.contains("imgUrl")) body["imgUrl"] = entry["imgUrl"];
    Value element{{"reply", body},
                  {"uinfo", {{"uId", entry.value("uId", "")}, {"uName", entry.value("uName", "")}}}};
    if (entry.contains("isTeacher")) element["uinfo"]["isTeacher"] = entry["isTeacher"];
    if (entry.contains("upicUrl")) element["uinfo"]["upicUrl"] = entry["upicUrl"];
    if (entry.contains("voice")) element["voice"] = entry["voice"];
    replies.push_back(std::move(element));
  }
  Value value{{"wenTi", wenTi},
              {"vipQState", numberOf(*question, "vipQState")},
              {"appraised", numberOf(*question, "appraised")},
              {"daAns", answers},
              {"replies", replies},
              {"status", numberOf(*question, "status")},
              // A starting question still waiting for its teacher keeps the
              // clock it was written at, so it waits as long as its texts say.
              {"currTime", (question->contains("currTime") ? numberOf(*question, "currTime") : qa::now()) * 1000}};
  // These appraisal and teacher fields are passed through only when the question carries them.
  for (const char* field : {"teacherArmourInfo", "appraiseContent", "appraiseTimeString"}) {
    if (question->contains(field)) value[field] = (*question)[field];
  }
  return context.ok(value);
}

// Checks only that the answer names this question, then stores the reply under it. The poster's
// "uName" is copied at posting time, so a later name change does not reach older replies.
Reply teacherReply(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "wenTiId");
  const std::string answerId = DemoContext::text(request, "daAnId");
  DemoStore::Hold hold(store);
  const auto answer = store.get("answer", answerId);
  if (!answer || answer->value("questionId", "") != questionId) return context.failure(kNotFound, "这个回答已经被删除了");
  if (qa::emptyPost(request)) return context.failure(kRefused, "回复内容不能为空");
  const std::string userId = context.userOf(request);
  const Value me = qa::user(store, context, userId);
  const std::string id = store.nextId("reply");
  const long long time = qa::now();
  Value record{{"id", id},           {"mId", std::stoll(id)}, {"questionId", questionId},
               {"answerId", answerId}, {"uId", userId},         {"uName", me.value("uName", "")},
               {"postedAt", time}};
  qa::putContent(record, request, store, context);
  store.put("reply", id, record);
  Value value{{"mId", std::stoll(id)}, {"submitTimeString", qa::agoText(0)}};
  // The reply echoes the picture address in the stored form putContent wrote.
  if (record.contains("imgUrl")) value["imgUrl"] = record["imgUrl"];
  return context.ok(value);
}

// Uses the same checks as adoptAnswer but moves no Pibbet. It also marks the question appraised,
// with 1.
Reply adoptTeacherAnswer(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "wenTiId");
  const std::string answerId = DemoContext::text(request, "daAnId");
  const std::string me = context.userOf(request);
  DemoStore::Hold hold(store);
  std::optional<Value> question;
  std::optional<Value> answer;
  if (auto refused = refuseAdoption(store, context, me, questionId, answerId, question, answer)) return *refused;
  (*answer)["isAdopted"] = 1;
  store.put("answer", answerId, *answer);
  (*question)["adoptNum"] = 1;
  (*question)["appraised"] = 1;
  store.put("question", questionId, *question);
  return context.ok(Value::object());
}

// Only 1 or 2 is accepted, and it is written to both "appraised" and "appraise". The reason and
// its age text are written only for a non-empty reason. That text is fixed when written and is not
// recomputed later.
Reply appraise(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "wenTiId");
  const long long value = DemoContext::number(request, "appraise", 0);
  if (value != 1 && value != 2) return context.failure(kRefused, "评价只能是满意或不满意");
  DemoStore::Hold hold(store);
  std::optional<Value> question;
  if (auto refused = refuseUnlessAsker(store, context, context.userOf(request), questionId, "只有提问的人才能评价",
                                       question)) {
    return *refused;
  }
  (*question)["appraised"] = value;
  (*question)["appraise"] = value;
  if (auto reason = DemoContext::param(request, "appraiseContent"); reason && !reason->empty()) {
    (*question)["appraiseContent"] = *reason;
    (*question)["appraiseTimeString"] = qa::agoText(0);
  }
  store.put("question", questionId, *question);
  return context.ok(Value::object());
}

}  // namespace

void addQuestionRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  // Questions keep seconds; "postedAt" makes each reply count its age from
  // now. A starting teacher question still waiting keeps the clock it was
  // written at ("currTime"), so it has waited as long as written.
  settleStartingTimes(store, {{"question", "submitTime", 1000, "postedAt"}, {"question", "currTime", 1000}});
  // Handlers that only read are registered with the const store type their signatures take. The
  // others receive the store they change.
  routeTo(server, "/mobile/addWenTi.json", store, context, askQuestion);
  routeTo<const DemoStore>(server, "/mobile/qs-down.json", store, context, hall);
  routeTo<const DemoStore>(server, "/mobile/qs-up.json", store, context, hall);
  routeTo<const DemoStore>(server, "/mobile/wenTiSanheyi.json", store, context, questionDetail);
  routeTo<const DemoStore>(server, "/mobile/onesWenTi.json", store, context, usersQuestions);
  routeTo(server, "/mobile/aqex.json", store, context, supplement);
  routeTo(server, "/mobile/delwt.json", store, context, deleteQuestion);
  routeTo(server, "/mobile/adoptBestAnswer.json", store, context, adoptAnswer);
  routeTo(server, "/mobile/adocr.json", store, context, rateSearchAnswer);
  routeTo<const DemoStore>(server, "/mobile/answerFromTeacherWithReply.json", store, context, teacherAnswer);
  routeTo(server, "/mobile/addReply.json", store, context, teacherReply);
  routeTo(server, "/mobile/adoptTeacherAnswer.json", store, context, adoptTeacherAnswer);
  routeTo(server, "/mobile/appraise.json", store, context, appraise);
}

}  // namespace kelvo::demo
