// The message box: each module's messages newest first, the unread counts
// per module, and the read marks (one message, or whole modules) that
// clear them. Every user has the starting messages; each keeps his own read
// marks (a message's "readBy"), so one user's reading leaves the others'
// counts as they were.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

// The unread count a message has for `userId` (empty: a logged-out
// client, who sees the starting counts).
long long unreadFor(const Value& message, const std::string& userId) {
  if (listsUser(message, "readBy", userId)) return 0;
  return numberField(message, "unReadedNum");
}

Value messageJson(const Value& message, const std::string& userId, std::int64_t now) {
  Value json = message;
  json.erase("id");
  json.erase("moduleId");
  json.erase("msgSendTime");
  json.erase("readBy");
  const std::int64_t sent = numberField(message, "msgSendTime", now);
  // The box gives the sending time in seconds.
  json["msgId"] = message["id"];
  json["msgSendTime"] = sent / 1000;
  json["msgSendTimeString"] = agoText(sent, now);
  json["unReadedNum"] = unreadFor(message, userId);
  return json;
}

std::vector<Value> moduleMessages(const DemoStore& store, const std::optional<std::string>& module) {
  auto messages = module ? store.where("message", "moduleId", Value(*module)) : store.list("message");
  std::stable_sort(messages.begin(), messages.end(), [](const Value& a, const Value& b) {
    return numberField(a, "msgSendTime") > numberField(b, "msgSendTime");
  });
  return messages;
}

void markRead(DemoStore& store, Value message, const std::string& userId) {
  if (unreadFor(message, userId) == 0 || !addUser(message, "readBy", userId)) return;
  store.put("message", DemoStore::keyOf(message["id"]), message);
}

// Every value of a parameter that may repeat (a list goes out as one
// field per element), from the query and the form body.
std::vector<std::string> repeated(const RecordedRequest& request, std::string_view name) {
  std::vector<std::string> values;
  for (const auto* pairs : {&request.queryParams, &request.formFields}) {
    for (const auto& [key, value] : *pairs) {
      if (key == name || key == std::string(name) + "[]") values.push_back(value);
    }
  }
  return values;
}

}  // namespace

void addMessageRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  settleStartingTimes(store, {{"message", "msgSendTime"}});

  routeTo<const DemoStore>(
      server, "GET", "/mobile/msgBox.json", store, context,
      [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
        const auto now = nowMillis();
        const std::string viewer = site.viewerOf(request);
        Value list = Value::array();
        for (const auto& message :
             pageOf(moduleMessages(data, DemoContext::param(request, "moduleId")),
                    DemoContext::number(request, "offset", 0), DemoContext::number(request, "limit", 20))) {
          list.push_back(messageJson(message, viewer, now));
        }
        return site.ok(Value{{"msgMms", std::move(list)}});
      });
  routeTo<const DemoStore>(server, FixtureServer::kAnyMethod, "/mobile/queryMsgRemindCountsMap.json", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
                             const std::string viewer = site.viewerOf(request);
                             std::map<long long, long long> counts;
                             for (const auto& message : data.list("message")) {
                               counts[numberField(message, "moduleId")] += unreadFor(message, viewer);
                             }
                             Value map = Value::object();
                             for (const auto& [module, count] : counts) map[std::to_string(module)] = count;
                             return site.ok(Value{{"remindCountMap", std::move(map)}});
                           });
  routeTo(server, "GET", "/mobile/readMsgById.json", store, context,
          [](DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
            DemoStore::Hold hold(data);
            const std::string me = site.userOf(request);
            auto message = data.get("message", DemoContext::text(request, "msgId"));
            if (!message) return site.failure(-1, "消息不存在");
            markRead(data, std::move(*message), me);
            return site.ok(Value::object());
          });
  routeTo(server, "GET", "/mobile/readMsgByModuleIds4a4.json", store, context,
          [](DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
            const auto modules = repeated(request, "moduleIds");
            if (modules.empty()) return site.failure(-1, "没有指定消息模块");
            DemoStore::Hold hold(data);
            const std::string me = site.userOf(request);
            for (const auto& module : modules) {
              for (auto& message : data.where("message", "moduleId", Value(module))) {
                markRead(data, std::move(message), me);
              }
            }
            return site.ok(Value::object());
          });
}

}  // namespace kelvo::demo
