/*
 * Shared helpers for the question and answer routes. They read record fields leniently, find the
 * user a request acts for with demo defaults, and turn stored posting seconds into the service's
 * age texts. They also slice and check paging, fill a post's text, picture and voice, and remove a
 * question together with its dependent records. Every function works on the DemoStore its caller
 * passes and keeps no state of its own, so callers that change several records take the store's
 * Hold themselves.
 */
#include "QaRecords.h"

#include <algorithm>
#include <chrono>

#include "DemoRecords.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo::qa {

// Only a boolean or a number can be true: an absent field, a string or null reads as false, and
// 0.5 reads as true because it differs from 0.
bool truthy(const Value& record, const char* field) {
  const auto found = record.find(field);
  if (found == record.end()) return false;
  if (found->is_boolean()) return found->get<bool>();
  if (found->is_number()) return found->get<double>() != 0;
  return false;
}

// A field holding a string such as "12" gives 0, not 12, because only real numbers are read.
long long numberOf(const Value& record, const char* field) {
  const auto found = record.find(field);
  return found != record.end() && found->is_number() ? found->get<long long>() : 0;
}

// A stored "user" record always wins, so the demo defaults apply only until a route such as
// askQuestion stores the demo user. Other unknown users get a balance of 0, so any positive reward
// is refused for them.
Value user(const DemoStore& store, const DemoContext& context, const std::string& userId) {
  if (auto found = store.get("user", userId)) return *found;
  if (userId == context.demoUserId) {
    // The demo account as its profile reply describes it.
    return Value{{"id", userId}, {"uId", userId}, {"uName", "小明"}, {"pibbet", 120}, {"starType", 0}};
  }
  return Value{{"id", userId}, {"uId", userId}, {"uName", ""}, {"pibbet", 0}};
}

long long now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Works in milliseconds: 90 seconds ago becomes the pair (now − 90000, now) passed to the
// DemoRecords.h helper.
std::string agoText(long long seconds) {
  const std::int64_t at = nowMillis();
  return demo::agoText(at - seconds * 1000, at);
}

// Taken by value, so the stored record keeps "postedAt". Only the reply's copy loses it and gets
// the recomputed text. A non-integer "postedAt" is left untouched.
Value freshened(Value record) {
  if (record.is_object() && record.contains("postedAt") && record["postedAt"].is_number_integer()) {
    record["submitTimeString"] = agoText(now() - record["postedAt"].get<long long>());
    record.erase("postedAt");
  }
  return record;
}

// Example with 10 records: offset 8 and limit 5 give begin 8 and end 8 + min(2, 5) = 10. Offset 20
// clamps to 10 and gives an empty page. Offset −3 starts at 0.
std::vector<Value> page(const std::vector<Value>& records, long long offset, long long limit) {
  const auto size = static_cast<long long>(records.size());
  const long long begin = std::clamp(offset, 0LL, size);
  // Added without overflow: a limit from a request may be any number.
  const long long end = limit > 0 ? begin + std::min(size - begin, limit) : size;
  return {records.begin() + begin, records.begin() + end};
}

// The limit defaults to 0, which page() and the store read as "to the end".
std::optional<Paging> requestedPaging(const testing::RecordedRequest& request) {
  // A number that is not one reads as absent, as it always has; one out of
  // bounds is refused rather than clamped, so a caller learns of it.
  Paging paging{DemoContext::number(request, "offset", 0), DemoContext::number(request, "limit", 0)};
  if (paging.offset < 0 || paging.offset > kFurthestOffset) return std::nullopt;
  if (paging.limit < 0 || paging.limit > kMostPerPage) return std::nullopt;
  return paging;
}

// The uId filter, the newest-first order and the slicing are all left to the store's query. Only
// the paging check happens here.
std::optional<std::vector<Value>> newestBy(const DemoStore& store, const char* kind, const std::string& userId,
                                           const testing::RecordedRequest& request) {
  const auto paging = requestedPaging(request);
  if (!paging) return std::nullopt;
  DemoStore::Query query;
  query.equal.emplace_back("uId", userId);
  query.offset = paging->offset;
  query.limit = paging->limit;
  return store.newest(kind, query);
}

std::vector<Value> page(const std::vector<Value>& records, const Paging& paging) {
  return page(records, paging.offset, paging.limit);
}

Value toArray(const std::vector<Value>& records) {
  Value array = Value::array();
  for (const auto& record : records) array.push_back(freshened(record));
  return array;
}

std::vector<Value> ofQuestion(const DemoStore& store, const char* kind, const std::string& questionId) {
  return store.where(kind, "questionId", questionId);
}

// "content" is always written, even when empty. A picture or voice is written only when its
// parameter is present and non-empty. A voice's seconds come from a "voice" record keyed by the
// stored address, and 0 when none is registered.
void putContent(Value& record, const testing::RecordedRequest& request, const DemoStore& store,
                const DemoContext& context) {
  record["content"] = DemoContext::text(request, "content");
  if (auto picture = DemoContext::param(request, "imgUrl"); picture && !picture->empty()) {
    record["imgUrl"] = context.stored(*picture);
  }
  if (auto voice = DemoContext::param(request, "voiceUrl"); voice && !voice->empty()) {
    const std::string address = context.stored(*voice);
    const auto registered = store.get("voice", address);
    record["voice"] = {{"voiceUrl", address}, {"voiceSeconds", registered ? registered->value("seconds", 0) : 0}};
  }
}

bool emptyPost(const testing::RecordedRequest& request) {
  for (const char* name : {"content", "imgUrl", "voiceUrl"}) {
    if (!DemoContext::text(request, name).empty()) return false;
  }
  return true;
}

// Only these four dependent kinds are removed, each found by its "questionId", before the question
// itself.
void removeQuestion(DemoStore& store, const std::string& questionId) {
  for (const char* kind : {"answer", "supplement", "followup", "reply"}) {
    for (const auto& record : ofQuestion(store, kind, questionId)) {
      store.remove(kind, DemoStore::keyOf(record["id"]));
    }
  }
  store.remove("question", questionId);
}

}  // namespace kelvo::demo::qa
