// The photo search's records ("photoRecord" records: "id", "uId", "imgUrl",
// "submitTime" in milliseconds, "seen", "closed"): one made for each photo
// sent, its result message listed by the polls from the second poll that
// finds it on (the first finds the recognition running), until the user
// closes it by adopting or rating its answers, asking others, or marking
// its message read. Each user polls his own records; a logged-out search's
// records ("device": the client's device) are its device's alone until the
// user who logs in on it afterwards takes them.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

constexpr const char* kKind = "photoRecord";
constexpr const char* kNoSuchRecord = "拍照记录不存在";
// Record ids read "P" and a number; the first one the demo gives is the one
// its fixed answers were written for.
constexpr long long kFirstRecordNumber = 2081712001;

// "recordIds": the ids joined with ","; nullopt when one of them is not an
// id (an empty text included).
std::optional<std::vector<std::string>> recordIdsOf(const std::string& joined) {
  std::vector<std::string> ids;
  for (std::size_t start = 0; start <= joined.size();) {
    const auto comma = std::min(joined.find(',', start), joined.size());
    std::string id = joined.substr(start, comma - start);
    if (!isServiceId(id)) return std::nullopt;
    ids.push_back(std::move(id));
    start = comma + 1;
  }
  return ids;
}

// Whose records a request may see: the logged-in user's, else those a
// logged-out client made on its device.
struct Owner {
  std::string user;
  std::string device;

  // A logged-out client the service cannot tell from another owns nothing.
  bool known() const { return !user.empty() || !device.empty(); }
  bool owns(const Value& record) const {
    if (!user.empty()) return record.value("uId", "") == user;
    return known() && record.value("uId", "").empty() && record.value("device", "") == device;
  }
};

Owner ownerOf(const DemoContext& context, const RecordedRequest& request) {
  std::string user = context.viewerOf(request);
  if (!user.empty()) return {std::move(user), {}};
  return {{}, DemoContext::deviceOf(request)};
}

Reply makeRecord(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string imageUrl = DemoContext::text(request, "imgUrl");
  if (imageUrl.empty()) return context.failure(kRefusedCode, "图片地址不能为空");
  const Owner owner = ownerOf(context, request);
  if (!owner.known()) return context.loggedOut();
  DemoStore::Hold hold(store);
  const std::string id = "P" + std::to_string(kFirstRecordNumber - 1 + std::stoll(store.nextId(kKind)));
  Value record{{"id", id},
               {"uId", owner.user},
               {"imgUrl", context.stored(imageUrl)},
               {"submitTime", nowMillis()},
               {"seen", false},
               {"closed", false}};
  if (owner.user.empty()) record["device"] = owner.device;
  store.put(kKind, id, record);
  return context.ok({{"photographRecordId", id}});
}

// The result messages of the user's open records, newest first, the page
// asked for ("offset", "limit"; the whole list without a limit); with
// "recordIds" (a logged-out client names the records it holds) only those.
Reply pollMessages(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const long long offset = DemoContext::number(request, "offset", 0);
  const long long limit = DemoContext::number(request, "limit", -1);
  if (offset < 0 || limit < -1) return context.failure(kRefusedCode, "分页参数不对");
  std::optional<std::vector<std::string>> named;
  if (const auto joined = DemoContext::text(request, "recordIds"); !joined.empty()) {
    named = recordIdsOf(joined);
    if (!named) return context.failure(kRefusedCode, kNoSuchRecord);
  }
  const Owner owner = ownerOf(context, request);
  DemoStore::Query owned;
  owned.equal.emplace_back("uId", owner.user);
  if (owner.user.empty()) owned.equal.emplace_back("device", owner.device);
  std::vector<Value> messages;
  DemoStore::Hold hold(store);
  for (Value record : owner.known() ? store.newest(kKind, owned) : std::vector<Value>()) {
    const std::string id = DemoStore::keyOf(record["id"]);
    // A bound id the demo never gave has no photo and no message.
    if (record.value("closed", false) || !record.contains("submitTime")) continue;
    if (named && std::find(named->begin(), named->end(), id) == named->end()) continue;
    if (!record.value("seen", false)) {
      record["seen"] = true;
      store.put(kKind, id, record);
      continue;
    }
    const auto submitTime = numberField(record, "submitTime");
    messages.push_back({{"recordId", id},
                        {"submitTime", submitTime},
                        {"timeString", agoText(submitTime, nowMillis())},
                        {"rcmmSuccess", true},
                        {"imgUrl", record.value("imgUrl", "")}});
  }
  const long long upTo = limit >= 0 ? limit : static_cast<long long>(messages.size());
  Value list = Value::array();
  for (auto& message : pageOf(std::move(messages), offset, upTo)) list.push_back(std::move(message));
  return context.ok({{"msgs", list}});
}

// Adopting or rating a record's answers, asking others about it, or
// reading its message closes it; closing a closed one again is no fault.
Reply closeRecord(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string id = DemoContext::text(request, "recordId");
  if (!isServiceId(id)) return context.failure(kRefusedCode, kNoSuchRecord);
  DemoStore::Hold hold(store);
  auto record = store.get(kKind, id);
  if (!record || !ownerOf(context, request).owns(*record)) {
    return context.failure(kRefusedCode, kNoSuchRecord);
  }
  (*record)["closed"] = true;
  store.put(kKind, id, *record);
  return context.ok(Value::object());
}

// "recordIds": each that this device made logged out becomes the user's;
// an id the demo never gave is kept as the user's too, with no message to
// list. A record of another user or device binds nothing of the request.
Reply bindRecords(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto ids = recordIdsOf(DemoContext::text(request, "recordIds"));
  if (!ids) return context.failure(kRefusedCode, kNoSuchRecord);
  const std::string userId = context.userOf(request);
  const Owner device{{}, DemoContext::deviceOf(request)};
  DemoStore::Hold hold(store);
  std::vector<Value> bound;
  for (const auto& id : *ids) {
    Value record = store.get(kKind, id).value_or(Value{{"id", id}, {"closed", false}});
    if (record.contains("uId") && record.value("uId", "") != userId && !device.owns(record)) {
      return context.failure(kRefusedCode, kNoSuchRecord);
    }
    record["uId"] = userId;
    record.erase("device");
    bound.push_back(std::move(record));
  }
  for (const auto& record : bound) store.put(kKind, DemoStore::keyOf(record["id"]), record);
  return context.ok(Value::object());
}

}  // namespace

void addPhotoRecordRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  routeTo(server, "/mobile/addprecord.json", store, context, makeRecord);
  routeTo(server, "/mobile/pmsgs.json", store, context, pollMessages);
  routeTo(server, "/mobile/adpocr.json", store, context, closeRecord);
  routeTo(server, "/mobile/preadmsg.json", store, context, closeRecord);
  routeTo(server, "/mobile/ploginupd.json", store, context, bindRecords);
}

}  // namespace kelvo::demo
