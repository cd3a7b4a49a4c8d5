// Answers and what hangs off them: text, picture and voice answers, the
// files they carry, the discussion of an answer with its follow-ups (and
// reports of them), a user's answers, and deleting one's own answer.
#include <algorithm>
#include <string>
#include <utility>

#include "DemoRoutes.h"
#include "QaRecords.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

using qa::kNotFound;
using qa::kRefused;
using qa::numberOf;

// The upload host answers in its flat form: "resultCode" and "value" at the top.
Reply uploaded(const DemoContext& context, const char* key, const std::string& url) {
  // The success body nests code 0 and detail "ok" under "resultCode" and puts the address under
  // the caller's key: "fileUrl" for a voice, "picUrl" for a picture.
  return context.json({{"resultCode", {{"code", 0}, {"detail", "ok"}}}, {"value", {{key, url}}}});
}

// Same flat shape as a success, but with kRefused as the code and no "value" member, so the
// failure is read from "resultCode" alone.
Reply uploadFailure(const DemoContext& context, std::string_view detail) {
  return context.json({{"resultCode", {{"code", kRefused}, {"detail", detail}}}});
}

// Keeps the "file" part of an upload; the address it is served at, or
// empty when the request has no such part.
std::string keepUpload(DemoStore& store, const DemoContext& context, const RecordedRequest& request,
                       const std::string& stem, const std::string& extension) {
  const auto* part = request.part("file");
  // A part that is present but carries no bytes counts as missing: nothing is stored and the
  // caller gets an empty address, its only sign of failure.
  if (!part || part->data.empty()) return {};
  // The stored name is the stem, a hyphen, the store's next "upload" id and the fixed extension.
  // With id "7" a voice becomes "voice-7.mp3", whatever type the client posted it as.
  const std::string name = stem + "-" + store.nextId("upload") + extension;
  // The posted content type is kept beside the bytes. servedUpload falls back to it only when the
  // name's extension yields no type.
  store.putFile(name, {part->contentType, part->data});
  return context.url(kUploadsPath + name);
}

Reply uploadVoice(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string url = keepUpload(store, context, request, "voice", ".mp3");
  // An empty address from keepUpload means no usable "file" part was sent.
  if (url.empty()) return uploadFailure(context, "没有收到语音文件");
  return uploaded(context, "fileUrl", url);
}

Reply uploadPicture(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string url = keepUpload(store, context, request, "picture", ".jpg");
  // Pictures always get ".jpg" and the "picUrl" key, whatever format was posted.
  if (url.empty()) return uploadFailure(context, "没有收到图片");
  return uploaded(context, "picUrl", url);
}

// A voice clip's length, registered by the user who sends it; a clip
// another user registered stays his.
Reply registerVoice(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string url = DemoContext::text(request, "fileUrl");
  if (url.empty()) return context.failure(kRefused, "缺少语音地址");
  // The Hold spans the ownership check and the put, so both happen on the same view of the "voice"
  // record.
  DemoStore::Hold hold(store);
  const std::string me = context.userOf(request);
  const std::string address = context.stored(url);
  // A stored record without "uId" defaults to the caller's id here and so counts as his. Only a
  // record naming another user is refused.
  if (const auto registered = store.get("voice", address); registered && registered->value("uId", me) != me) {
    return context.failure(kRefused, "这段语音不是你的");
  }
  // Registering the same address again overwrites the record, so the latest "seconds" wins. A
  // request without "seconds" stores 0.
  store.put("voice", address, {{"id", address}, {"uId", me}, {"seconds", DemoContext::number(request, "seconds", 0)}});
  return context.ok(Value::object());
}

// A picture is asked for in size variants ("picture-1_2.jpg" for the
// small one): each is served the picture as it was posted.
std::string withoutVariant(std::string name) {
  const auto dot = name.rfind('.');
  const auto mark = name.rfind('_', dot);
  // Names with no dot, with no underscore before the dot, or with nothing between underscore and
  // dot come back unchanged.
  if (dot == std::string::npos || mark == std::string::npos || mark + 1 == dot) return name;
  if (name.find_first_not_of("0123456789", mark + 1) != dot) return name;
  // Only digits may sit between the underscore and the dot. For "picture-1_2.jpg" the dot is at 11
  // and the mark at 9, so erasing two characters gives "picture-1.jpg". "a_x2.jpg" is returned as
  // it is.
  return name.erase(mark, dot - mark);
}

Reply servedUpload(const DemoStore& store, const RecordedRequest& request) {
  // The file name is whatever follows kUploadsPath, the prefix this handler is registered under.
  const std::string name(std::string_view(request.path).substr(std::string_view(kUploadsPath).size()));
  auto file = store.file(name);
  // The exact name is tried first, then the name without its size variant, so "picture-1_2.jpg"
  // falls back to "picture-1.jpg".
  if (!file) file = store.file(withoutVariant(name));
  // A missing file gets a bare 404 JSON body naming the path, not the context's failure shape.
  if (!file) return Reply::json(Value{{"error", "no such file"}, {"path", request.path}}, 404);
  // Served as the demo's own files are, by the name's extension: the type
  // the client posted a part with is not always one it takes back (a
  // voice goes up as "audio/mp3").
  std::string type = servedContentType(name);
  // The fallback order is the extension's type, then the posted part's type, then
  // "application/octet-stream".
  if (type.empty()) type = file->contentType.empty() ? "application/octet-stream" : file->contentType;
  return Reply::text(file->data, type);
}

Reply answer(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "qid");
  const std::string userId = context.userOf(request);
  // The Hold covers reading the question, storing the answer and raising the question's answerNum.
  DemoStore::Hold hold(store);
  auto question = store.get("question", questionId);
  if (!question) return context.failure(kNotFound, "这个问题已经被删除了");
  // The checks run in a fixed order, each with its own message: a deleted question, then answering
  // one's own question, then an empty post.
  if (question->value("uId", "") == userId) return context.failure(kRefused, "不能回答自己的问题");
  if (qa::emptyPost(request)) return context.failure(kRefused, "回答内容不能为空");
  const Value me = qa::user(store, context, userId);
  // The string id is also stored as the number "aId" and returned as "answerId", so both go
  // through std::stoll.
  const std::string id = store.nextId("answer");
  // "submitTime" and "postedAt" share one clock reading.
  const long long time = qa::now();
  Value record{{"id", id},
               {"aId", std::stoll(id)},
               {"questionId", questionId},
               {"uId", userId},
               {"uName", me.value("uName", "")},
               {"starType", numberOf(me, "starType")},
               {"uType", 0},
               {"supportNum", 0},
               {"isSupported", false},
               {"totalZwNum", 0},
               {"submitTime", time},
               {"postedAt", time}};
  // The user's picture is copied only when the user record has one, so the field is otherwise
  // absent.
  if (me.contains("upicUrl")) record["upicUrl"] = me["upicUrl"];
  // qa::putContent adds the posted content to the record before it is stored.
  qa::putContent(record, request, store, context);
  // The answer is stored first. Then the question's answerNum, read through numberOf, is raised by
  // one and written back.
  store.put("answer", id, record);
  (*question)["answerNum"] = numberOf(*question, "answerNum") + 1;
  store.put("question", questionId, *question);
  // "xinShouAwardPibbet" is always answered as 0 here.
  return context.ok({{"answerId", std::stoll(id)}, {"xinShouAwardPibbet", 0}});
}

// The follow-ups of an answer, newest first, as the discussion lists them.
Value followUps(const DemoStore& store, const std::string& answerId, const qa::Paging& paging) {
  auto entries = store.where("followup", "answerId", answerId);
  // The store's order is reversed before paging, so offset 0 starts at the last follow-up in that
  // order.
  std::reverse(entries.begin(), entries.end());
  Value list = Value::array();
  for (auto& entry : qa::page(entries, paging)) {
    Value record = qa::freshened(std::move(entry));
    // The poster's "name" and "qiPaoId" move out of the record into a separate "uinfo" object.
    Value uinfo{{"name", record.value("name", "")}, {"qiPaoId", numberOf(record, "qiPaoId")}};
    // The record's own ids and the fields just copied into uinfo are stripped from "zhuiWen".
    for (const char* field : {"id", "answerId", "questionId", "name", "qiPaoId"}) record.erase(field);
    list.push_back({{"zhuiWen", record}, {"uinfo", uinfo}});
  }
  return list;
}

// The answer `answerId` of the question `questionId`, or nullopt.
std::optional<Value> answerOf(const DemoStore& store, const std::string& questionId, const std::string& answerId) {
  auto found = store.get("answer", answerId);
  // An answer stored under a different "questionId" counts as missing, so every caller must send a
  // matching pair of ids.
  if (!found || found->value("questionId", "") != questionId) return std::nullopt;
  return found;
}

Reply discussion(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "wenTiId");
  const std::string answerId = DemoContext::text(request, "daAnId");
  const auto question = store.get("question", questionId);
  const auto found = answerOf(store, questionId, answerId);
  // A missing question and a missing answer give the same message.
  if (!question || !found) return context.failure(kNotFound, "这个回答已经被删除了");
  const auto paging = qa::requestedPaging(request);
  // Paging is checked only after both records are found, so a deleted answer is reported before
  // bad paging.
  if (!paging) return context.failure(kRefused, qa::kBadPaging);
  // "daAnMms" is always a one-element array. "questionEx" lists the question's "supplement"
  // records.
  return context.ok({{"daAnMms", Value::array({qa::freshened(*found)})},
                     {"wenTi", qa::freshened(*question)},
                     {"questionEx", qa::toArray(qa::ofQuestion(store, "supplement", questionId))},
                     {"recommend", followUps(store, answerId, *paging)}});
}

Reply discussionPage(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string answerId = DemoContext::text(request, "aid");
  // Only the answer/question pairing is checked. The question record itself is not fetched here.
  if (!answerOf(store, DemoContext::text(request, "qid"), answerId)) return context.failure(kNotFound, "这个回答已经被删除了");
  const auto paging = qa::requestedPaging(request);
  if (!paging) return context.failure(kRefused, qa::kBadPaging);
  return context.ok({{"recommend", followUps(store, answerId, *paging)}});
}

Reply followUp(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "qid");
  const std::string answerId = DemoContext::text(request, "aid");
  const std::string userId = context.userOf(request);
  // The Hold spans the checks, the new follow-up and the answer's totalZwNum update.
  DemoStore::Hold hold(store);
  const auto question = store.get("question", questionId);
  auto found = answerOf(store, questionId, answerId);
  if (!question || !found) return context.failure(kNotFound, "这个回答已经被删除了");
  // A discussion is between the asker and the answerer.
  if (question->value("uId", "") != userId && found->value("uId", "") != userId) {
    return context.failure(kRefused, "只有提问者和回答者可以追问");
  }
  // The empty-post check comes after the permission check, so an outsider is refused as an
  // outsider even with an empty post.
  if (qa::emptyPost(request)) return context.failure(kRefused, "追问内容不能为空");
  const Value me = qa::user(store, context, userId);
  const std::string id = store.nextId("followup");
  Value record{{"id", id},
               {"mId", std::stoll(id)},
               {"answerId", answerId},
               {"questionId", questionId},
               {"uId", userId},
               {"name", me.value("uName", "")},
               {"qiPaoId", numberOf(me, "qiPaoId")},
               {"postedAt", qa::now()}};
  qa::putContent(record, request, store, context);
  store.put("followup", id, record);
  (*found)["totalZwNum"] = numberOf(*found, "totalZwNum") + 1;
  // The answer's totalZwNum counts its follow-ups. It is raised here, and deleteAnswer removes the
  // follow-ups along with the answer.
  store.put("answer", answerId, *found);
  return context.ok({{"msgId", std::stoll(id)}});
}

// A user's answers, newest first, each with what its list shows of the
// question answered; an answer whose question is gone is not listed.
Reply answersBy(const DemoStore& store, const DemoContext& context, const std::string& userId,
                const RecordedRequest& request) {
  // qa::newestBy selects and pages this user's answers. An empty result means the paging
  // parameters were refused.
  const auto answers = qa::newestBy(store, "answer", userId, request);
  if (!answers) return context.failure(kRefused, qa::kBadPaging);
  Value list = Value::array();
  for (const auto& answer : *answers) {
    const auto question = store.get("question", answer.value("questionId", ""));
    // Answers whose question is gone are skipped after paging, so a page can come back shorter
    // than its limit.
    if (!question) continue;
    Value entry = qa::freshened(answer);
    entry["qId"] = (*question)["id"];
    // Content and picture are copied only when the question has them, so absent fields stay
    // absent.
    if (question->contains("content")) entry["qContent"] = (*question)["content"];
    if (question->contains("imgUrl")) entry["qImgUrl"] = (*question)["imgUrl"];
    entry["grade"] = numberOf(*question, "grade");
    entry["course"] = numberOf(*question, "course");
    for (const char* field : {"id", "questionId"}) entry.erase(field);
    list.push_back(std::move(entry));
  }
  return context.ok({{"daAns", list}});
}

Reply myAnswers(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  return answersBy(store, context, context.userOf(request), request);
}

Reply usersAnswers(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string userId = DemoContext::text(request, "userIdString");
  // A missing "userIdString" is refused before any paging check.
  if (userId.empty()) return context.failure(kRefused, "缺少用户");
  return answersBy(store, context, userId, request);
}

// A follow-up reported: it must be one of the answer's.
Reply reportFollowUp(const DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string answerId = DemoContext::text(request, "aId");
  // The answer must belong to "qId", and the reported follow-up must belong to that answer.
  if (!answerOf(store, DemoContext::text(request, "qId"), answerId)) return context.failure(kNotFound, "这个回答已经被删除了");
  const auto entry = store.get("followup", DemoContext::text(request, "recommendId"));
  if (!entry || entry->value("answerId", "") != answerId) return context.failure(kNotFound, "这条追问已经被删除了");
  // A report without a cause is refused only after both records check out.
  if (DemoContext::text(request, "cause").empty()) return context.failure(kRefused, "请选择举报原因");
  // A valid report is acknowledged but stores nothing.
  return context.ok(Value::object());
}

// One's own answer goes with its follow-ups, and its question counts one
// answer fewer; an adopted answer stays.
Reply deleteAnswer(DemoStore& store, const DemoContext& context, const RecordedRequest& request) {
  const std::string questionId = DemoContext::text(request, "qId");
  const std::string answerId = DemoContext::text(request, "aId");
  DemoStore::Hold hold(store);
  const auto found = answerOf(store, questionId, answerId);
  if (!found) return context.failure(kNotFound, "这个回答已经被删除了");
  // The checks run in order: the answer exists, it is the caller's, it is not adopted. Each has
  // its own message.
  if (found->value("uId", "") != context.userOf(request)) return context.failure(kRefused, "只能删除自己的回答");
  if (qa::truthy(*found, "isAdopted")) return context.failure(kRefused, "已被采纳的回答不能删除");
  // The follow-ups go first, then the answer itself.
  for (const auto& entry : store.where("followup", "answerId", answerId)) {
    store.remove("followup", DemoStore::keyOf(entry["id"]));
  }
  store.remove("answer", answerId);
  // A question that is already gone is skipped. Otherwise answerNum drops by one but never below
  // 0.
  if (auto question = store.get("question", questionId)) {
    (*question)["answerNum"] = std::max(0LL, numberOf(*question, "answerNum") - 1);
    store.put("question", questionId, *question);
  }
  return context.ok(Value::object());
}

}  // namespace

void addAnswerRoutes(FixtureServer& server, DemoStore& store, const DemoContext& context) {
  // Plain routeTo hands the handler a mutable store. routeTo<const DemoStore> is used for handlers
  // that only read.
  routeTo(server, "/mobile/aa.json", store, context, answer);
  routeTo(server, "/file_upload.json", store, context, uploadVoice);
  routeTo(server, "/pic_upload.json", store, context, uploadPicture);
  routeTo(server, "/mobile/addVoice.json", store, context, registerVoice);
  routeTo<const DemoStore>(server, "/mobile/pinglunsiheyi.json", store, context, discussion);
  routeTo<const DemoStore>(server, "/mobile/PingLun4a5.json", store, context, discussionPage);
  routeTo(server, "/mobile/achat.json", store, context, followUp);
  routeTo<const DemoStore>(server, "/mobile/myAnswer4a4.json", store, context, myAnswers);
  routeTo<const DemoStore>(server, "/mobile/onesDaAn.json", store, context, usersAnswers);
  routeTo<const DemoStore>(server, "/mobile/jubaoHuifu.json", store, context, reportFollowUp);
  routeTo(server, "/mobile/deleteDaAn.json", store, context, deleteAnswer);
  // Stored uploads are served by GET on any path under kUploadsPath.
  server.routePrefix("GET", kUploadsPath,
                     [&store](const RecordedRequest& request) { return servedUpload(store, request); });
}

}  // namespace kelvo::demo
