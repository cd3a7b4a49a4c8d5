// The community: boards, their topics newest first under the pinned ones,
// a thread's floors from a floor on (all of them or the starter's own),
// posting topics and floors, one's own topics and replies, friends' and
// another user's topics, the community banner.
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

// kGoneCode and kGoneDetail are returned together wherever the topic asked for does not exist.
constexpr long kGoneCode = -5;
constexpr const char* kGoneDetail = "该帖子已被删除";

// The community's grade names by id, as the grade filter offers them (0,
// "全部", is no grade).
const std::map<long long, std::string>& gradeNames() {
  // Only ids 1 to 7 are listed. sendTopic attaches a grade only for one of these, so its default
  // of -1 adds none.
  static const std::map<long long, std::string> names = {{1, "小学"}, {2, "初一"}, {3, "初二"}, {4, "初三"},
                                                         {5, "高一"}, {6, "高二"}, {7, "高三"}};
  return names;
}

bool flag(const RecordedRequest& request, std::string_view name) {
  // Only the exact texts "1" and "true" count as set. Anything else, or a missing parameter, is
  // false.
  const std::string value = DemoContext::text(request, name);
  return value == "1" || value == "true";
}

std::vector<Value> floorsOf(const DemoStore& store, const Value& topicId) {
  // Floors come back in ascending floorNum. thread relies on this to stop at its limit in floor
  // order.
  auto floors = store.where("floor", "topicId", topicId);
  std::sort(floors.begin(), floors.end(),
            [](const Value& a, const Value& b) { return numberField(a, "floorNum") < numberField(b, "floorNum"); });
  return floors;
}

Value floorJson(const DemoStore& store, const Value& floor, std::int64_t now) {
  // A floor without "subTime" is stamped with `now`, so agoText gets two equal times.
  const std::int64_t time = numberField(floor, "subTime", now);
  Value json{{"id", floor["id"]},
             {"topicId", floor["topicId"]},
             {"floorNum", numberField(floor, "floorNum")},
             {"subTime", time},
             {"subTimeStr", agoText(time, now)},
             {"uInfo", communityUser(store, floor.value("uId", ""))}};
  if (floor.contains("content")) json["content"] = floor["content"];
  if (floor.contains("imgUrl")) json["imgUrl"] = floor["imgUrl"];
  // The quoted fields appear only while the quoted floor is still stored. If it is gone, both are
  // left out.
  if (floor.contains("quotedCmmId")) {
    if (auto quoted = store.get("floor", DemoStore::keyOf(floor["quotedCmmId"]))) {
      json["quotedCmmId"] = floor["quotedCmmId"];
      json["quotedFloorNum"] = numberField(*quoted, "floorNum");
    }
  }
  return json;
}

Value topicJson(const DemoStore& store, const DemoContext& context, const Value& topic, std::int64_t now) {
  // The floors are fetched once and serve both the comment count and the last reply time.
  const auto floors = floorsOf(store, topic["id"]);
  const std::int64_t time = numberField(topic, "subTime", now);
  const std::string id = DemoStore::keyOf(topic["id"]);
  Value json{{"id", topic["id"]},
             {"commentCount", floors.size()},
             {"top", numberField(topic, "top")},
             {"subTime", time},
             {"subTimeStr", agoText(time, now)},
             {"shareUrl", std::string(DemoContext::kBaseUrlMark) + "/mbweb/community/topic.html?id=" + id},
             {"uInfo", communityUser(store, topic.value("uId", context.demoUserId))},
             {"blockId", topic["blockId"]},
             {"blockName", topic.value("blockName", "")}};
  // Optional fields are copied only when the topic has them.
  for (const char* key : {"content", "imgUrl", "grade", "type"}) {
    if (topic.contains(key)) json[key] = topic[key];
  }
  std::int64_t last = 0;
  for (const auto& floor : floors) last = std::max<std::int64_t>(last, numberField(floor, "subTime"));
  // A topic with no floors, or with only zero reply times, gets no "lastCmmTime" fields.
  if (last > 0) {
    json["lastCmmTime"] = last;
    json["lastCmmTimeStr"] = agoText(last, now);
  }
  return json;
}

// Pinned topics first, then the newest.
void sortForBoard(std::vector<Value>& topics) {
  // The sort is stable. A pinned old topic comes before an unpinned new one. Topics with equal
  // "top" and equal time keep their store order.
  std::stable_sort(topics.begin(), topics.end(), [](const Value& a, const Value& b) {
    const auto topA = numberField(a, "top"), topB = numberField(b, "top");
    if (topA != topB) return topA > topB;
    return numberField(a, "subTime") > numberField(b, "subTime");
  });
}

Reply topicList(const DemoStore& store, const DemoContext& context, std::vector<Value> topics,
                const RecordedRequest& request) {
  // Sorting happens before paging, so pinned topics lead the first page. The offset defaults to 0
  // and the limit to 10.
  sortForBoard(topics);
  const auto page = pageOf(std::move(topics), DemoContext::number(request, "offset", 0),
                           DemoContext::number(request, "limit", 10));
  // One clock reading serves every topic on the page, so their ago texts agree.
  const auto now = nowMillis();
  Value list = Value::array();
  for (const auto& topic : page) list.push_back(topicJson(store, context, topic, now));
  return context.ok(Value{{"topics", std::move(list)}});
}

// Topics matching `keep` are kept in the store's list order. topicList reorders them afterwards.
std::vector<Value> topicsWhere(const DemoStore& store, const std::function<bool(const Value&)>& keep) {
  std::vector<Value> kept;
  for (auto& topic : store.list("topic")) {
    if (keep(topic)) kept.push_back(std::move(topic));
  }
  return kept;
}

Reply browseTopics(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto block = DemoContext::number(request, "blockId", 0);
  // Grade 0 is the filter's "全部".
  const auto grade = DemoContext::number(request, "gradeId", 0);
  return topicList(store, context, topicsWhere(store, [&](const Value& topic) {
                     // The board must match exactly. A request without "blockId" asks for board 0.
                     if (numberField(topic, "blockId") != block) return false;
                     // The grade is compared with topic["grade"]["id"], the shape sendTopic
                     // writes. A topic without a grade is excluded whenever a grade is asked for.
                     return grade <= 0 || (topic.contains("grade") && numberField(topic["grade"], "id") == grade);
                   }),
                   request);
}

Reply thread(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string topicId = DemoContext::text(request, "topicId");
  const auto topic = store.get("topic", topicId);
  if (!topic) return context.failure(kGoneCode, kGoneDetail);
  const auto begin = DemoContext::number(request, "beginFloor", 1);
  const auto limit = DemoContext::number(request, "limit", 10);
  // Only "filter" equal to 1 narrows the list to the starter's floors.
  const bool starterOnly = DemoContext::number(request, "filter", 0) == 1;
  const std::string starter = topic->value("uId", "");
  const auto now = nowMillis();
  long long maxFloor = 0;
  Value comments = Value::array();
  // Every floor is walked even after the limit is reached, so maxFloor covers the whole thread
  // whatever the filter. With floors 1 to 5, beginFloor 3 and limit 2, "comments" holds floors 3
  // and 4 and zuidayouxiaoloucengshu is 5.
  for (const auto& floor : floorsOf(store, (*topic)["id"])) {
    const auto number = numberField(floor, "floorNum");
    maxFloor = std::max(maxFloor, number);
    // The limit counts only floors already added, so floors skipped by the starter filter do not
    // use it up.
    if (number < begin || static_cast<long long>(comments.size()) >= limit) continue;
    if (starterOnly && floor.value("uId", "") != starter) continue;
    comments.push_back(floorJson(store, floor, now));
  }
  Value value{{"zuidayouxiaoloucengshu", maxFloor}, {"comments", std::move(comments)}};
  // The topic itself is added only when "getTopic" is "1" or "true".
  if (flag(request, "getTopic")) value["topic"] = topicJson(store, context, *topic, now);
  return context.ok(value);
}

std::optional<std::string> postedText(const RecordedRequest& request, std::string_view name) {
  auto text = DemoContext::param(request, name);
  // A missing parameter and an empty one both yield nullopt. An empty content with a picture is
  // therefore a picture-only post.
  if (!text || text->empty()) return std::nullopt;
  return text;
}

Reply sendTopic(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto content = postedText(request, "content");
  const auto picture = postedText(request, "imgUrl");
  // A topic needs at least one of text and picture.
  if (!content && !picture) return context.failure(kRefusedCode, "帖子内容不能为空");
  const auto blockId = DemoContext::number(request, "blockId", 0);
  // The board is looked up by blockId as text, so a request without "blockId" looks for board "0".
  const auto board = store.get("board", std::to_string(blockId));
  if (!board) return context.failure(kRefusedCode, "请选择版块");
  // The Hold covers taking the next id and storing the topic.
  DemoStore::Hold hold(store);
  const std::string id = store.nextId("topic");
  Value topic{{"id", std::stoll(id)},
              {"blockId", blockId},
              {"blockName", board->value("name", "")},
              {"uId", context.userOf(request)},
              {"subTime", nowMillis()},
              {"top", 0}};
  if (content) topic["content"] = *content;
  // The picture address is kept in the form context.stored gives it.
  if (picture) topic["imgUrl"] = context.stored(*picture);
  const auto grade = DemoContext::number(request, "gradeId", -1);
  // A grade outside gradeNames, including the default -1, leaves the topic without a grade.
  if (auto name = gradeNames().find(grade); name != gradeNames().end()) {
    topic["grade"] = Value{{"id", grade}, {"name", name->second}};
  }
  store.put("topic", id, topic);
  // The new id is answered as a bare number, not inside an object.
  return context.ok(std::stoll(id));
}

Reply sendFloor(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto topic = store.get("topic", DemoContext::text(request, "topicId"));
  // A missing topic is reported before the content check.
  if (!topic) return context.failure(kGoneCode, kGoneDetail);
  const auto content = postedText(request, "content");
  const auto picture = postedText(request, "imgUrl");
  if (!content && !picture) return context.failure(kRefusedCode, "回复内容不能为空");
  // The Hold is taken before the highest floor number is read, so reading the maximum and storing
  // floor maximum+1 happen under it. The first floor of a thread is 1.
  DemoStore::Hold hold(store);
  long long maxFloor = 0;
  for (const auto& floor : floorsOf(store, (*topic)["id"])) maxFloor = std::max(maxFloor, numberField(floor, "floorNum"));
  const std::string id = store.nextId("floor");
  Value floor{{"id", std::stoll(id)},
              {"topicId", (*topic)["id"]},
              {"floorNum", maxFloor + 1},
              {"uId", context.userOf(request)},
              {"subTime", nowMillis()}};
  if (content) floor["content"] = *content;
  if (picture) floor["imgUrl"] = context.stored(*picture);
  // When "cmmId" is sent, it must name a floor of this same topic, compared by DemoStore::keyOf on
  // both ids. Otherwise the whole reply is refused and nothing is stored.
  if (auto quoted = DemoContext::param(request, "cmmId")) {
    const auto target = store.get("floor", *quoted);
    if (!target || DemoStore::keyOf((*target)["topicId"]) != DemoStore::keyOf((*topic)["id"])) {
      return context.failure(kRefusedCode, "回复的楼层不存在");
    }
    floor["quotedCmmId"] = (*target)["id"];
  }
  store.put("floor", id, floor);
  return context.ok(std::stoll(id));
}

Reply floorDetail(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const auto floor = store.get("floor", DemoContext::text(request, "cmmId"));
  // A floor from another topic is answered like a missing one.
  if (!floor || DemoStore::keyOf((*floor)["topicId"]) != DemoContext::text(request, "topicId")) {
    return context.failure(kRefusedCode, "该楼层被管理员删除");
  }
  return context.ok(Value{{"comment", floorJson(store, *floor, nowMillis())}});
}

Reply deleteTopic(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string id = DemoContext::text(request, "topicId");
  DemoStore::Hold hold(store);
  const auto topic = store.get("topic", id);
  if (!topic) return context.failure(kGoneCode, kGoneDetail);
  // Only the poster may delete. The topic's floors are removed before the topic itself.
  if (topic->value("uId", "") != context.userOf(request)) return context.failure(kRefusedCode, "只能删除自己的帖子");
  for (const auto& floor : store.where("floor", "topicId", (*topic)["id"])) {
    store.remove("floor", DemoStore::keyOf(floor["id"]));
  }
  store.remove("topic", id);
  return context.ok(Value::object());
}

}  // namespace

void addCommunityRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  // Runs once at setup, before any route is registered, over the topics' and floors' "subTime".
  settleStartingTimes(store, {{"topic", "subTime"}, {"floor", "subTime"}});
  routeTo<const DemoStore>(server, FixtureServer::kAnyMethod, "/mobile/forumBlockDefine.json", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest&) {
                             // Boards are listed in the store's order with only their id and name,
                             // whatever the request method.
                             Value blocks = Value::array();
                             for (const auto& board : data.list("board")) {
                               blocks.push_back(Value{{"id", board["id"]}, {"name", board["name"]}});
                             }
                             return site.ok(Value{{"blocks", std::move(blocks)}});
                           });
  routeTo<const DemoStore>(server, "/mobile/browseTopics.json", store, context, browseTopics);
  routeTo<const DemoStore>(server, "/mobile/showTopicDetailNew.json", store, context, thread);
  routeTo<const DemoStore>(server, "/mobile/getCommentInfo.json", store, context, floorDetail);
  routeTo(server, "/mobile/sendTopic.json", store, context, sendTopic);
  routeTo(server, "/mobile/sendComment.json", store, context, sendFloor);
  routeTo(server, "/mobile/deleteTopic.json", store, context, deleteTopic);
  routeTo<const DemoStore>(server, "POST", "/mobile/jubaoForum.json", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
                             // A report only checks that the topic exists. Nothing is stored.
                             if (!data.get("topic", DemoContext::text(request, "topicId")))
                               return site.failure(kGoneCode, kGoneDetail);
                             return site.ok(Value::object());
                           });
  routeTo<const DemoStore>(
      server, "GET", "/mobile/myTopics.json", store, context,
      [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
        const std::string me = site.userOf(request);
        // The viewer's own topics, sorted and paged like a board.
        return topicList(data, site,
                         topicsWhere(data, [&](const Value& topic) { return topic.value("uId", "") == me; }), request);
      });
  routeTo<const DemoStore>(server, "GET", "/mobile/myCommentedTopics.json", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
                             const std::string me = site.userOf(request);
                             return topicList(
                                 data, site,
                                 topicsWhere(data,
                                             [&](const Value& topic) {
                                               // A topic counts once if any of its floors is the
                                               // viewer's. The viewer's own topics without a floor
                                               // of theirs are left out.
                                               for (const auto& floor : data.where("floor", "topicId", topic["id"])) {
                                                 if (floor.value("uId", "") == me) return true;
                                               }
                                               return false;
                                             }),
                                 request);
                           });
  routeTo<const DemoStore>(server, "GET", "/mobile/forumdt.json", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
                             // A topic is kept when its poster is in the viewer's following list,
                             // searched linearly for each topic.
                             const auto friends = data.following(site.userOf(request));
                             return topicList(data, site,
                                              topicsWhere(data,
                                                          [&](const Value& topic) {
                                                            return std::find(friends.begin(), friends.end(),
                                                                             topic.value("uId", "")) != friends.end();
                                                          }),
                                              request);
                           });
  routeTo<const DemoStore>(server, "GET", "/mobile/u/onesForumCenter.json", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest& request) {
                             // An empty or missing "uIdStr" matches topics without "uId", since
                             // value() defaults to "".
                             const std::string owner = DemoContext::text(request, "uIdStr");
                             return topicList(
                                 data, site,
                                 topicsWhere(data, [&](const Value& topic) { return topic.value("uId", "") == owner; }),
                                 request);
                           });
  // The client joins the site's address and an absolute path.
  routeTo<const DemoStore>(server, "GET", "//mobile/i/config/communityBannerArray.json", store, context,
                           [](const DemoStore& data, const DemoContext& site, const RecordedRequest&) {
                             Value banners = Value::array();
                             for (auto banner : data.list("banner")) {
                               // Banners are answered in store order with their "id" removed.
                               banner.erase("id");
                               banners.push_back(std::move(banner));
                             }
                             return site.ok(Value{{"banners", std::move(banners)}});
                           });
}

}  // namespace kelvo::demo
