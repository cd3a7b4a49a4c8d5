// What the photo search's answers leave with the user: bank questions
// collected from them (each once; a collection can be taken back) and the
// photo-search records of a logged-out search, bound to the user who logs
// in afterwards.
#include <algorithm>
#include <string>
#include <vector>

#include "DemoRecords.h"
#include "DemoRoutes.h"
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
  routeTo(server, "/mobile/addMark.json", store, context, collectBankQuestion);
  routeTo(server, "/mobile/delMark.json", store, context, uncollectBankQuestion);
  routeTo(server, "/mobile/ploginupd.json", store, context, bindRecords);
}

}  // namespace kelvo::demo
