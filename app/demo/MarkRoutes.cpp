// What the photo search's answers leave with the user: bank questions
// collected from them (each once; a collection can be taken back), listed
// among the user's collections, and the photo-search records of a
// logged-out search, bound to the user who logs in afterwards.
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

// The service's ids of bank questions ("S30125") and photo-search records
// ("P2081712001"): letters and digits.
bool isId(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// A user's collection of a bank question, keyed by both.
std::string markKey(const std::string& userId, const std::string& questionId) { return userId + ":" + questionId; }

Reply collectBankQuestion(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "sysQaId");
  if (!isId(questionId)) return context.failure(kRefusedCode, "题目不存在");
  const std::string userId = context.userOf(request);
  const std::string key = markKey(userId, questionId);
  DemoStore::Hold hold(store);
  if (store.get("bankMark", key)) return context.failure(kAlreadyCollectedCode, "你已经收藏过这道题了");
  store.put("bankMark", key, Value{{"id", key}, {"uId", userId}, {"sysQaId", questionId}, {"markedAt", nowMillis()}});
  return context.ok(Value::object());
}

Reply uncollectBankQuestion(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "sysQaId");
  if (!isId(questionId)) return context.failure(kRefusedCode, "题目不存在");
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

// "recordIds": the ids joined with ","; each becomes the user's.
Reply bindRecords(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string ids = DemoContext::text(request, "recordIds");
  std::vector<std::string> records;
  for (std::size_t start = 0; start <= ids.size();) {
    const auto comma = std::min(ids.find(',', start), ids.size());
    const std::string id = ids.substr(start, comma - start);
    if (!isId(id)) return context.failure(kRefusedCode, "拍照记录不存在");
    records.push_back(id);
    start = comma + 1;
  }
  const std::string userId = context.userOf(request);
  DemoStore::Hold hold(store);
  for (const auto& id : records) {
    Value bound = store.get("recordOwner", id).value_or(Value{{"id", id}});
    bound["uId"] = userId;
    store.put("recordOwner", id, bound);
  }
  return context.ok(Value::object());
}

}  // namespace

void addMarkRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  settleStartingTimes(store, {{"bankMark", "markedAt"}});
  routeTo<const DemoStore>(server, "/mobile/showBookMark.json", store, context, collectedBankQuestions);
  routeTo(server, "/mobile/addMark.json", store, context, collectBankQuestion);
  routeTo(server, "/mobile/delMark.json", store, context, uncollectBankQuestion);
  routeTo(server, "/mobile/ploginupd.json", store, context, bindRecords);
}

}  // namespace kelvo::demo
