// What the photo search's answers leave with the user: bank questions
// collected from them (each once; a collection can be taken back), listed
// among the user's collections.
#include <algorithm>
#include <string>
#include <vector>

#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "QaRecords.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

// The code the client reads as "collected before".
constexpr long kAlreadyCollectedCode = -529;

// A user's collection of a bank question, keyed by both.
std::string markKey(const std::string& userId, const std::string& questionId) { return userId + ":" + questionId; }

Reply collectBankQuestion(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "sysQaId");
  if (!isServiceId(questionId)) return context.failure(kRefusedCode, "题目不存在");
  const std::string userId = context.userOf(request);
  const std::string key = markKey(userId, questionId);
  DemoStore::Hold hold(store);
  if (store.get("bankMark", key)) return context.failure(kAlreadyCollectedCode, "你已经收藏过这道题了");
  store.put("bankMark", key, Value{{"id", key}, {"uId", userId}, {"sysQaId", questionId}, {"markedAt", nowMillis()}});
  return context.ok(Value::object());
}

Reply uncollectBankQuestion(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "sysQaId");
  if (!isServiceId(questionId)) return context.failure(kRefusedCode, "题目不存在");
  store.remove("bankMark", markKey(context.userOf(request), questionId));
  return context.ok(Value::object());
}

// The bank questions the user collected, the latest collection first, a
// page at a time ("offset", "limit"; the whole list without them), each as
// the bank holds it, shaped as the photo search's answers carry one. A
// collection of a question the bank no longer has is passed over.
Reply collectedBankQuestions(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto paging = qa::requestedPaging(request);
  if (!paging) return context.failure(kRefusedCode, qa::kBadPaging);
  auto marks = store.where("bankMark", "uId", context.userOf(request));
  // Of one time, the one kept later first.
  std::reverse(marks.begin(), marks.end());
  std::stable_sort(marks.begin(), marks.end(), [](const Value& a, const Value& b) {
    return numberField(a, "markedAt") > numberField(b, "markedAt");
  });
  std::vector<Value> collected;
  for (const auto& mark : marks) {
    const auto question = store.get("sysqa", mark.value("sysQaId", ""));
    if (!question) continue;
    Value entry{{"id", (*question)["id"]},
                {"type", 0},
                {"questionType", numberField(*question, "questionType", 1)},
                {"question", question->value("question", "")},
                {"options", question->value("options", Value::array())},
                {"answers", question->value("answers", Value::array())},
                {"analysis", question->value("analysis", "")},
                {"grade", numberField(*question, "grade")},
                {"course", numberField(*question, "course")}};
    if (entry["answers"].empty() && question->contains("answer")) entry["answers"].push_back((*question)["answer"]);
    collected.push_back(std::move(entry));
  }
  return context.ok({{"sysQas", qa::toArray(qa::page(collected, *paging))}});
}

}  // namespace

void addMarkRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  settleStartingTimes(store, {{"bankMark", "markedAt"}});
  routeTo<const DemoStore>(server, "/mobile/showBookMark.json", store, context, collectedBankQuestions);
  routeTo(server, "/mobile/addMark.json", store, context, collectBankQuestion);
  routeTo(server, "/mobile/delMark.json", store, context, uncollectBankQuestion);
}

}  // namespace kelvo::demo
