/*
 * Drives the demo service end to end over real HTTP. Each test starts a fixture server, writes a
 * small starting world as JSON, and starts a new DemoService on it. Requests go through libcurl
 * carrying a chosen user's session cookie. Replies are parsed as JSON and checked by result code
 * and by the ids they list; where a reply says too little, the test reads the store directly. Rows
 * inside one test run in order, and most rows build on what earlier rows changed. The last test
 * starts the service from the KELVO_DEMO_STARTING_DATA directory with a store on disk and searches
 * that store's files for password digests.
 */
#include "DemoService.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DemoAccounts.h"
#include "DemoRecords.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "support/FixtureServer.h"
#include "support/TestSandbox.h"

namespace kelvo::demo {
namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// A small world: 小明 (the demo user, 30 Pibbet) and 小红; 小红's question
// 100 (grade 3, course 2, reward 5) with one answer and its two follow-ups,
// 小明's teacher question 101 with the teacher's answer and a reply, 小红's
// photo-search record 102 and her unanswered question 103 (grade 3, course 1).
constexpr const char* kStartingData = R"({
  "user": [{"id": "20817", "uId": "20817", "uName": "小明", "pibbet": 30},
           {"id": "d5", "uId": "d5", "uName": "数学小达人", "pibbet": 0}],
  "question": [
    {"id": "100", "type": 1, "uId": "d1", "uName": "小红", "content": "三角形", "grade": 3, "course": 2,
     "awardPibbet": 5, "answerNum": 1, "adoptNum": 0, "submitTime": 300},
    {"id": "101", "type": 2, "uId": "20817", "uName": "小明", "wenTiUserId": "20817", "content": "绿字",
     "grade": 4, "course": 1, "awardPibbet": 0, "answerNum": 1, "adoptNum": 0, "submitTime": 200,
     "submitTimeString": "2分钟前", "vipQState": 4, "status": 4, "appraised": 0},
    {"id": "102", "type": 3, "uId": "d1", "grade": 3, "course": 2, "answerNum": 0, "submitTime": 400},
    {"id": "103", "type": 1, "uId": "d1", "uName": "小红", "content": "英语", "grade": 3, "course": 1,
     "awardPibbet": 0, "answerNum": 0, "adoptNum": 0, "submitTime": 100}],
  "answer": [
    {"id": "900", "aId": 900, "questionId": "100", "uId": "d5", "uName": "数学小达人", "content": "80°"},
    {"id": "901", "aId": 901, "questionId": "101", "uId": "t1", "uName": "周老师", "isTeacher": 1,
     "content": "用作动词", "submitTime": 250, "submitTimeString": "1分钟前"}],
  "followup": [
    {"id": "1", "mId": 1, "answerId": "900", "questionId": "100", "uId": "d1", "name": "小红", "content": "为什么"},
    {"id": "2", "mId": 2, "answerId": "900", "questionId": "100", "uId": "d5", "name": "数学小达人", "content": "内角和"}],
  "reply": [{"id": "1", "mId": 1, "questionId": "101", "answerId": "901", "uId": "20817", "uName": "小明",
             "content": "什么意思"}],
  "sysqa": [
    {"id": "S1", "question": "用勾股定理求斜边", "answer": "5", "courseName": "数学", "gradeName": "初二",
     "keywords": ["勾股定理", "斜边"]},
    {"id": "S2", "question": "水的沸点是多少？", "answer": "100 ℃", "courseName": "物理", "gradeName": "初二",
     "keywords": ["沸点"]}]
})";

// libcurl write callback that appends each chunk of the reply body to the std::string passed as
// CURLOPT_WRITEDATA. Returning size * count tells libcurl every byte was taken; any other count
// would make libcurl abort the transfer.
size_t appendTo(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// What one HTTP exchange yielded, filled by send after curl_easy_perform; status stays 0 and the
// strings stay empty if libcurl reports nothing.
struct Exchange {
  long status = 0;
  std::string body;
  std::string contentType;
  long long contentLength = -1;  // as the reply's header says; -1 without one
};

// Fixture giving every test its own starting world, fixture server and service, with the demo user
// 20817 logged in by default.
class DemoServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A function-local static, so libcurl's global init runs once per test process however many
    // tests set up; later SetUp calls only re-check the stored result.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    ASSERT_TRUE(initialised);
    data_ = testing::sandboxRoot() + "/starting-data";
    // The world is rewritten before each start, so rows that changed the store in one test cannot
    // leak into the next.
    ASSERT_TRUE(Files::writeAtomically(data_ + "/world.json", std::string(kStartingData)).ok());
    ASSERT_TRUE(server_.start().ok());
    // The store path is empty here, while the store test at the end passes storePathIn's file; the
    // starting-data directory is the one just written.
    auto started = DemoService::start(server_, "", data_);
    ASSERT_TRUE(started.ok()) << started.error().description;
    service_ = std::move(*started);
    // Opened after the service exists because sessionOf reads service_->store(); every request
    // without its own cookie is sent as this session.
    demoSession_ = sessionOf("20817");
  }
  // The server is stopped before the fixture's members, service_ among them, are destroyed.
  void TearDown() override { server_.stop(); }

  // One request through real HTTP: the values go in the query of a GET and
  // in a form body otherwise; `file`, when given, goes as the multipart part
  // "file" with the values as text parts; `cookie`, when not empty, is sent
  // as the Cookie header, else the demo user's session (kLoggedOut: none).
  Exchange send(const std::string& method, const std::string& path, const Params& params,
                const std::string* file = nullptr, const std::string& cookie = "") {
    // The handle also serves curl_easy_escape before any option is set, so values are
    // percent-encoded the same way for the query string and the form body.
    CURL* curl = curl_easy_init();
    std::string query;
    for (const auto& [name, value] : params) {
      char* escaped = curl_easy_escape(curl, value.c_str(), static_cast<int>(value.size()));
      // Example: {{"filters","4-1"},{"filters","3-1"}} gives "filters=4-1&filters=3-1". Repeated
      // names stay repeated, which the hall test relies on. Only values are escaped; names go in
      // as written.
      query += (query.empty() ? "" : "&") + name + "=" + escaped;
      curl_free(escaped);
    }
    // HEAD carries its values in the URL like GET because it sends no body.
    const bool inQuery = method == "GET" || method == "HEAD";
    const std::string url = server_.url(path) + (inQuery && !query.empty() ? "?" + query : "");
    Exchange exchange;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // CURLOPT_NOBODY makes libcurl send HEAD and skip reading a body, so exchange.body stays
    // empty. Every other method is sent by name through CURLOPT_CUSTOMREQUEST.
    if (method == "HEAD") {
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange.body);
    // An empty cookie argument falls back to the demo user's session. Passing kLoggedOut is the
    // only way to send no Cookie header at all.
    const std::string& sent = cookie.empty() ? demoSession_ : cookie;
    if (sent != kLoggedOut) curl_easy_setopt(curl, CURLOPT_COOKIE, sent.c_str());
    curl_mime* mime = nullptr;
    // With a file, the body is multipart. The file part always has the filename file.mp3 and type
    // audio/mp3, whatever bytes it holds; the avatar test uses it for a picture too. Each value
    // follows as a text part, and the query string is not sent.
    if (file) {
      mime = curl_mime_init(curl);
      curl_mimepart* part = curl_mime_addpart(mime);
      curl_mime_name(part, "file");
      curl_mime_filename(part, "file.mp3");
      curl_mime_type(part, "audio/mp3");
      // The explicit size lets the file carry embedded NUL bytes, which the voice and picture
      // tests include.
      curl_mime_data(part, file->data(), file->size());
      for (const auto& [name, value] : params) {
        part = curl_mime_addpart(mime);
        curl_mime_name(part, name.c_str());
        // CURL_ZERO_TERMINATED makes libcurl take the length from the C string, so text values
        // cannot carry embedded NULs this way.
        curl_mime_data(part, value.c_str(), CURL_ZERO_TERMINATED);
      }
      curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    } else if (method != "GET" && method != "HEAD") {
      // CURLOPT_POSTFIELDS keeps a pointer to query's buffer rather than a copy, so query must
      // outlive curl_easy_perform below, which it does as a local of this method.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, query.c_str());
    }
    // A transport failure is recorded as a non-fatal failure and the exchange is still returned,
    // with status left as libcurl reports it.
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK) << url;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &exchange.status);
    if (char* type = nullptr; curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
      exchange.contentType = type;
    }
    curl_off_t length = -1;
    // libcurl gives -1 here when the reply had no usable Content-Length, matching Exchange's
    // default.
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) exchange.contentLength = length;
    curl_easy_cleanup(curl);
    // The MIME tree is freed after the handle that referenced it is cleaned up; mime is null when
    // no file was sent.
    curl_mime_free(mime);
    return exchange;
  }

  // The Cookie header of a fresh session of `userId`.
  std::string sessionOf(const std::string& userId) {
    // The result has the form "<kSessionCookie>=<token>", ready for CURLOPT_COOKIE; each call
    // opens another session for the same user.
    return std::string(DemoContext::kSessionCookie) + "=" + openSession(service_->store(), userId);
  }
  // A sentinel cookie value that send never sends; it only stands for "no Cookie header".
  static constexpr const char* kLoggedOut = "logged out";

  // The reply body as JSON (null when it is not).
  Value call(const std::string& method, const std::string& path, const Params& params,
             const std::string& cookie = "") {
    const auto exchange = send(method, path, params, nullptr, cookie);
    // Every JSON endpoint is expected to answer with HTTP 200 even when its result code refuses
    // the request; failures that give another status must use send instead.
    EXPECT_EQ(exchange.status, 200) << path;
    auto parsed = JsonText::parse(exchange.body);
    return parsed.ok() ? *parsed : Value();
  }
  // Most endpoints wrap their reply as result.resultCode.code. -1000 is returned when the code is
  // missing, and no row expects that value.
  static long codeOf(const Value& reply) { return reply["result"]["resultCode"].value("code", -1000L); }
  // The payload of a reply sits at result.value; endpoints that refuse leave it absent, so the
  // lookups below then find nothing.
  static const Value& valueOf(const Value& reply) { return reply["result"]["value"]; }

  // The ids of the list at `key` of a reply's value.
  static std::vector<std::string> idsAt(const Value& reply, const char* key, const char* idKey = "id") {
    std::vector<std::string> ids;
    // keyOf turns each id into a string, so expected ids can be written as strings whether the
    // reply gives them as numbers, like aId, or as strings, like id.
    for (const auto& item : valueOf(reply)[key]) ids.push_back(DemoStore::keyOf(item[idKey]));
    return ids;
  }
  // Reads the store directly instead of going through HTTP. It gives -1 if the user record has no
  // pibbet field.
  long long balance() { return service_->store().get("user", "20817")->value("pibbet", -1LL); }

  std::string data_;
  testing::FixtureServer server_;
  std::unique_ptr<DemoService> service_;
  std::string demoSession_;
};

// Rows share one balance and one list of the user's questions. Example: 30 minus a reward of 10
// leaves 20; the picture row offers none and keeps 20. Then 21 exceeds 20 and is refused with code
// 2, as are a negative reward and a question with neither text nor picture. New ids continue after
// the starting data's highest, 103.
TEST_F(DemoServiceTest, AskingTakesTheRewardFromTheBalanceAndTheQuestionOpensAsItself) {
  // In turn, from a balance of 30.
  struct Row {
    const char* name;
    Params params;
    long code;
    std::string id;  // of the question asked
    long long balanceAfter;
  } rows[] = {
      {"text, subject and reward", {{"content", "鸡兔同笼"}, {"grade", "3"}, {"course", "2"}, {"adwardPibbet", "10"}}, 0, "104", 20},
      {"picture only, no reward", {{"content", ""}, {"imgUrl", "http://x/p.jpg"}, {"grade", "1"}, {"course", "1"}}, 0, "105", 20},
      {"reward above the balance", {{"content", "a"}, {"adwardPibbet", "21"}}, 2, "", 20},
      {"negative reward", {{"content", "a"}, {"adwardPibbet", "-5"}}, 2, "", 20},
      {"nothing asked", {{"content", ""}, {"grade", "3"}}, 2, "", 20},
  };
  // The demo user starts with question 101 only. Each accepted question is put in front, since
  // onesWenTi lists newest first.
  std::vector<std::string> mine{"101"};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Value asked = call("POST", "/mobile/addWenTi.json", row.params);
    EXPECT_EQ(codeOf(asked), row.code);
    EXPECT_EQ(balance(), row.balanceAfter);
    if (row.code == 0) mine.insert(mine.begin(), row.id);
    EXPECT_EQ(idsAt(call("GET", "/mobile/onesWenTi.json", {{"userIdString", "20817"}, {"offset", "0"}, {"limit", "10"}}),
                    "wenTis"),
              mine);
    // Refused rows end here: they must leave the balance and the user's list unchanged, which the
    // checks above have already confirmed.
    if (row.code != 0) continue;
    EXPECT_EQ(valueOf(asked).value("id", ""), row.id);
    const Value detail = call("GET", "/mobile/wenTiSanheyi.json", {{"wenTiId", row.id}, {"offset", "0"}, {"limit", "10"}});
    const Value& question = valueOf(detail)["wenTi"];
    for (const auto& [name, value] : row.params) {
      if (name == "adwardPibbet") {
        // Numbers are compared through dump(), so the reward 10 must come back as the JSON number
        // whose text is "10". The request field is spelled adwardPibbet while the stored field is
        // awardPibbet.
        EXPECT_EQ(question["awardPibbet"].dump(), value);
      }
      if (name == "grade" || name == "course") {
        EXPECT_EQ(question[name].dump(), value);
      }
      if (name == "content") {
        EXPECT_EQ(question[name], value);
      }
    }
    EXPECT_EQ(question["uId"], "20817");
    EXPECT_EQ(question["submitTimeString"], "刚刚");
    // A hall page of one, newest first with every grade and subject, must show the question just
    // asked because its submit time is the latest.
    const Value hall = call("GET", "/mobile/qs-down.json", {{"offset", "0"}, {"limit", "1"}, {"filters", "0-0"}});
    EXPECT_EQ(idsAt(hall, "qs"), (std::vector<std::string>{row.id}));
  }
  // Question 105 asked with only a picture keeps its imgUrl.
  EXPECT_EQ(valueOf(call("GET", "/mobile/wenTiSanheyi.json", {{"wenTiId", "105"}}))["wenTi"]["imgUrl"], "http://x/p.jpg");
}

// Starting submit times are 102:400, 100:300, 101:200, 103:100. Leaving out photo-search record
// 102 gives the order 100, 101, 103. A filter reads grade-course, with 0 for any. Example: "3-0"
// keeps grade 3 in every course, which gives 100 and 103. Each row is sent to both the down and
// the up list, and both must give the same ids.
TEST_F(DemoServiceTest, TheHallListsByGradeSubjectRewardAnswersAndPage) {
  struct Row {
    const char* name;
    Params params;
    std::vector<std::string> ids;
  } rows[] = {
      // Newest first, without photo-search records.
      {"everything", {{"filters", "0-0"}, {"offset", "0"}, {"limit", "20"}}, {"100", "101", "103"}},
      {"one grade and subject", {{"filters", "3-2"}}, {"100"}},
      {"a grade in any subject", {{"filters", "3-0"}}, {"100", "103"}},
      {"two pairs", {{"filters", "4-1,3-1"}}, {"101", "103"}},
      // The client repeats the parameter, one pair each: every one counts.
      {"repeated pairs", {{"filters", "4-1"}, {"filters", "3-1"}}, {"101", "103"}},
      {"repeated grades", {{"filters", "3-1"}, {"filters", "3-2"}}, {"100", "103"}},
      {"with a reward", {{"filters", "0-0"}, {"forAward", "1"}}, {"100"}},
      {"unanswered", {{"filters", "0-0"}, {"withoutAnswer", "1"}}, {"103"}},
      {"second page", {{"filters", "0-0"}, {"offset", "1"}, {"limit", "1"}}, {"101"}},
      {"past the end", {{"filters", "0-0"}, {"offset", "7"}, {"limit", "5"}}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* path : {"/mobile/qs-down.json", "/mobile/qs-up.json"}) {
      // Only the forAward row singles out 100, the one starting question with a reward. Only the
      // withoutAnswer row singles out 103, the one left with answerNum 0 once record 102 is
      // dropped.
      EXPECT_EQ(idsAt(call("GET", path, row.params), "qs"), row.ids) << path;
    }
  }
}

// Each row has one paging value that is negative or far beyond any list. Every endpoint that pages
// must refuse it with code 2 and the same detail text, instead of clamping it or returning an
// empty page.
TEST_F(DemoServiceTest, CountsOffsetsAndLimitsOutOfBoundsAreRefusedWithAReason) {
  const std::string huge = "9223372036854775807";
  struct Row {
    const char* path;
    Params params;
  } rows[] = {
      {"/mobile/qs-down.json", {{"filters", "0-0"}, {"offset", "0"}, {"limit", huge}}},
      {"/mobile/qs-up.json", {{"filters", "0-0"}, {"offset", huge}, {"limit", "10"}}},
      {"/mobile/qs-down.json", {{"filters", "0-0"}, {"offset", "-1"}, {"limit", "10"}}},
      {"/mobile/onesWenTi.json", {{"userIdString", "d1"}, {"offset", "1"}, {"limit", huge}}},
      {"/mobile/wenTiSanheyi.json", {{"wenTiId", "100"}, {"offset", "1"}, {"limit", huge}}},
      {"/mobile/onesDaAn.json", {{"userIdString", "d5"}, {"offset", "0"}, {"limit", "-3"}}},
      {"/mobile/pinglunsiheyi.json", {{"wenTiId", "100"}, {"daAnId", "900"}, {"offset", "1"}, {"limit", huge}}},
      {"/mobile/answerFromTeacherWithReply.json", {{"wenTiId", "101"}, {"offset", huge}, {"limit", huge}}},
      {"/mobile/searchPage.json", {{"searchKey", "三角形"}, {"offset", huge}, {"limit", "10"}}},
  };
  for (const auto& row : rows) {
    // The last parameter is appended so the trace tells apart the rows that share a path.
    SCOPED_TRACE(row.path + row.params.back().second);
    const Value reply = call("GET", row.path, row.params);
    EXPECT_EQ(codeOf(reply), 2);
    EXPECT_EQ(reply["result"]["resultCode"]["detail"], "分页参数不对");
  }
  // Within bounds, a page still reaches the end of the list.
  EXPECT_EQ(idsAt(call("GET", "/mobile/qs-down.json", {{"filters", "0-0"}, {"offset", "1"}, {"limit", "1000"}}), "qs"),
            (std::vector<std::string>{"101", "103"}));
}

// A question the service fails to store must not cost its reward: the balance stays 30 and the
// user's list stays {101}. A valid question with the same reward afterwards still takes 10.
TEST_F(DemoServiceTest, AQuestionThatFailsToBeKeptTakesNoReward) {
  // Text that is not UTF-8 cannot be kept: the request fails, and the
  // reward taken before it is given back.
  const Exchange failed = send("POST", "/mobile/addWenTi.json", {{"content", "\xff\xfe broken"}, {"adwardPibbet", "10"}});
  // The failure reaches the client as HTTP 500, so this goes through send; call would flag the
  // status as a test failure.
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(balance(), 30);
  EXPECT_EQ(idsAt(call("GET", "/mobile/onesWenTi.json", {{"userIdString", "20817"}}), "wenTis"),
            (std::vector<std::string>{"101"}));
  EXPECT_EQ(codeOf(call("POST", "/mobile/addWenTi.json", {{"content", "好的"}, {"adwardPibbet", "10"}})), 0);
  EXPECT_EQ(balance(), 20);
}

TEST_F(DemoServiceTest, ASearchFindsTheBankAndTheAskedQuestionsThatHoldItsWords) {
  // Asked first so that question 104 holds the bank keyword, letting rows find the bank and a user
  // question together.
  ASSERT_EQ(codeOf(call("POST", "/mobile/addWenTi.json", {{"content", "勾股定理怎么用？"}, {"grade", "3"}, {"course", "2"}})), 0);
  struct Row {
    const char* name;
    std::string words;
    std::vector<std::string> found;  // bank first, then the asked ones newest first
  } rows[] = {
      {"held by both", "勾股定理", {"S1", "104"}},
      {"words apart", "勾股 斜边", {"S1"}},
      {"a bank keyword the text names", "直角三角形的斜边怎么求", {"S1"}},
      {"an asked question", "三角形", {"100"}},
      {"nothing holds it", "光合作用", {}},
      {"blanks only", "  ", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(idsAt(call("GET", "/mobile/searchPage.json", {{"searchKey", row.words}, {"offset", "0"}, {"limit", "10"}}),
                    "questions"),
              row.found);
    // The search before asking lists the asked ones first, then the bank's.
    std::vector<std::string> similar = row.found;
    // stable_partition moves user ids in front of bank ids and keeps the order within each group.
    // Example: {"S1","104"} becomes {"104","S1"}, the order searchBeforeTiWen must give.
    std::stable_partition(similar.begin(), similar.end(), [](const std::string& id) { return !id.starts_with("S"); });
    const Value before = call("GET", "/mobile/searchBeforeTiWen.json", {{"kw", row.words}, {"offset", "0"}, {"limit", "10"}});
    EXPECT_EQ(idsAt(before, "searchRes", "qId"), similar);
    // The pager's total has to match the full match count, and with limit 10 that is every id
    // found.
    EXPECT_EQ(valueOf(before)["pager"].value("totalCount", -1), static_cast<int>(similar.size()));
    const Value list = call("GET", "/mbweb/search/list.json", {{"kw", row.words}, {"type", "0"}});
    // The web search list is checked only by count, against the same matches.
    EXPECT_EQ(valueOf(list)["list"].size(), row.found.size());
  }
  // Offset 1 with limit 1 skips the bank entry and leaves the user question, which is marked as
  // kind "user".
  const Value page = call("GET", "/mobile/searchPage.json", {{"searchKey", "勾股定理"}, {"offset", "1"}, {"limit", "1"}});
  EXPECT_EQ(idsAt(page, "questions"), (std::vector<std::string>{"104"}));
  EXPECT_EQ(valueOf(page)["questions"][0]["kind"], "user");
}

// Each row asks a new question and polls its recognition twice. The first poll reports state 2
// with no result address. The second reports 3 with an ocrurl on this server, whose page title
// names the closest match or the no-match text.
TEST_F(DemoServiceTest, RecognitionRunsOnceThenRecommendsByWhatEachQuestionAsked) {
  struct Row {
    const char* name;
    std::string content;
    std::string recommended;  // the page's title
  } rows[] = {
      {"another asked question holds it", "三角形", "三角形"},
      {"a bank keyword", "烧水时水的沸点会变吗？", "水的沸点是多少？"},
      {"another bank question", "直角三角形的斜边怎么算", "用勾股定理求斜边"},
      {"nothing like it, markup kept as text", "<b>x</b> & y", "暂无相似题目"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Value asked = call("POST", "/mobile/addWenTi.json", {{"content", row.content}, {"grade", "3"}, {"course", "2"}});
    ASSERT_EQ(codeOf(asked), 0);
    const std::string id = valueOf(asked).value("id", "");
    const Value first = call("GET", "/mobile/ocrlx.json", {{"wenTiId", id}});
    EXPECT_EQ(valueOf(first).value("lunxunState", -1), 2);
    EXPECT_FALSE(valueOf(first).contains("ocrurl"));
    const Value finished = call("GET", "/mobile/ocrlx.json", {{"wenTiId", id}});
    EXPECT_EQ(valueOf(finished).value("lunxunState", -1), 3);
    const std::string url = valueOf(finished).value("ocrurl", "");
    // The address must be absolute on this server, so the test can turn it back into a path for
    // send.
    ASSERT_TRUE(url.starts_with(server_.baseUrl() + "/")) << url;
    const auto path = url.substr(server_.baseUrl().size());
    const auto query = path.find('?');
    // The query part of the address is cut off and wenTiId is sent again as the only parameter, so
    // the page is reached with the request's own values only.
    const Exchange page = send("GET", path.substr(0, query), {{"wenTiId", id}});
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<h1 id=\"title\">" + row.recommended + "</h1>"), std::string::npos) << page.body;
    // The last row's content contains markup; the page must show it as text, so no raw <b> tag may
    // appear.
    EXPECT_EQ(page.body.find("<b>"), std::string::npos) << page.body;
  }
  // An unknown question is refused both by the poll, as code 404 in a 200 reply, and by the page,
  // as HTTP status 404.
  EXPECT_EQ(codeOf(call("GET", "/mobile/ocrlx.json", {{"wenTiId", "999"}})), 404);
  EXPECT_EQ(send("GET", "/demo/question/recommended.html", {{"wenTiId", "999"}}).status, 404);
}

// What one user's polls have seen is his: another's first poll of the same
// question still finds the recognition running.
TEST_F(DemoServiceTest, EachUsersPollsOfARecognitionRunTheirOwnCourse) {
  // An empty cookie polls as the demo user; asD5 polls as d5. The sequence 2, 3, 2, 3, 3 shows
  // that d5's polls did not move the demo user's state, and the demo user's polls did not move
  // d5's.
  const auto state = [&](const std::string& cookie) {
    return valueOf(call("GET", "/mobile/ocrlx.json", {{"wenTiId", "100"}}, cookie)).value("lunxunState", -1);
  };
  EXPECT_EQ(state(""), 2);
  EXPECT_EQ(state(""), 3);
  const std::string asD5 = sessionOf("d5");
  EXPECT_EQ(state(asD5), 2);
  EXPECT_EQ(state(asD5), 3);
  EXPECT_EQ(state(""), 3);
}

// Bank ids open by their own title; an id the bank lacks gives 404 and no value.
TEST_F(DemoServiceTest, EachBankQuestionOpensAsItselfAndTakesErrorReports) {
  struct Row {
    std::string id;
    long code;
    std::string title;
  } rows[] = {{"S1", 0, "用勾股定理求斜边"}, {"S2", 0, "水的沸点是多少？"}, {"S9", 404, ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    const Value reply = call("GET", "/mbweb/sysqa/question.json", {{"qId", row.id}, {"type", "0"}});
    EXPECT_EQ(codeOf(reply), row.code);
    if (row.code == 0) {
      EXPECT_EQ(valueOf(reply)["title"], row.title);
    }
  }
  // Report rows run in order. Text of blanks only is refused with 2, an unknown bank question with
  // 404, and other text is accepted. Every reply, accepted or not, must carry a detail message.
  struct Report {
    const char* name;
    Params params;
    long code;
  } reports[] = {
      {"blanks only", {{"sysQaIdString", "S1"}, {"content", " \n "}}, 2},
      {"no such question", {{"sysQaIdString", "S9"}, {"content", "答案错了"}}, 404},
      {"sent as typed", {{"sysQaIdString", "S1"}, {"content", " 答案错了 "}}, 0},
  };
  for (const auto& report : reports) {
    SCOPED_TRACE(report.name);
    const Value reply = call("GET", "/mobile/addSysQaJiuCuo.json", report.params);
    EXPECT_EQ(codeOf(reply), report.code);
    EXPECT_FALSE(reply["result"]["resultCode"].value("detail", "").empty());
  }
  // Only the accepted report may reach the store, with its content kept as typed, spaces included.
  const auto kept = service_->store().list("bankReport");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["sysQaId"], "S1");
  EXPECT_EQ(kept[0]["content"], " 答案错了 ");
}

TEST_F(DemoServiceTest, EveryQuestionOpensWithItsOwnSupplementsAndAnswersAndAUserListsOnlyHis) {
  // Answer 902 is given before the table so question 100 has two answers to page through.
  ASSERT_EQ(codeOf(call("POST", "/mobile/aa.json", {{"qid", "100"}, {"content", "第二个回答"}})), 0);
  struct Row {
    const char* name;
    Params params;
    long code;
    std::vector<std::string> best;
    std::vector<std::string> others;
  } rows[] = {
      // The answer just given comes before the starting one.
      {"first page", {{"wenTiId", "100"}, {"offset", "0"}, {"limit", "10"}}, 0, {}, {"902", "900"}},
      {"second page", {{"wenTiId", "100"}, {"offset", "1"}, {"limit", "1"}}, 0, {}, {"900"}},
      {"another question", {{"wenTiId", "103"}, {"offset", "0"}, {"limit", "10"}}, 0, {}, {}},
      {"an unknown question", {{"wenTiId", "7777"}}, 404, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Value detail = call("GET", "/mobile/wenTiSanheyi.json", row.params);
    // The ASSERT stops the test on a wrong code; the 404 row then skips the checks for a value.
    ASSERT_EQ(codeOf(detail), row.code);
    if (row.code != 0) continue;
    // params[0] is always the wenTiId in these rows.
    EXPECT_EQ(valueOf(detail)["wenTi"]["id"], row.params[0].second);
    // No starting answer is adopted, so bestAnswers stays empty and every answer lands in
    // otherAnswers, newest first.
    EXPECT_EQ(idsAt(detail, "bestAnswers", "aId"), row.best);
    EXPECT_EQ(idsAt(detail, "otherAnswers", "aId"), row.others);
  }
  // Unlike the hall, a user's own list includes photo-search record 102, ordered by submit time:
  // 400, 300, 100.
  EXPECT_EQ(idsAt(call("GET", "/mobile/onesWenTi.json", {{"userIdString", "d1"}}), "wenTis"),
            (std::vector<std::string>{"102", "100", "103"}));
  EXPECT_EQ(idsAt(call("GET", "/mobile/onesWenTi.json", {{"userIdString", "d1"}, {"offset", "1"}, {"limit", "1"}}),
                  "wenTis"),
            (std::vector<std::string>{"100"}));
  // Without userIdString the list is refused with 2 rather than defaulting to the caller.
  EXPECT_EQ(codeOf(call("GET", "/mobile/onesWenTi.json", {})), 2);
}

// Rows run in order. The two accepted rows add two answers to question 103. The other rows are
// refused: the demo user's own question 101, an unknown question, and an answer with neither text
// nor picture. The checks after the loop show that only accepted answers raised answerNum.
TEST_F(DemoServiceTest, AnAnswerIsRefusedWhereTheServiceWouldRefuseIt) {
  struct Row {
    const char* name;
    Params params;
    long code;
  } rows[] = {
      {"another user's question", {{"qid", "103"}, {"content", "Yes"}}, 0},
      {"a picture alone", {{"qid", "103"}, {"content", ""}, {"imgUrl", "http://x/a.jpg"}}, 0},
      {"one's own question", {{"qid", "101"}, {"content", "我自己答"}}, 2},
      {"an unknown question", {{"qid", "7777"}, {"content", "x"}}, 404},
      {"nothing", {{"qid", "103"}, {"content", ""}}, 2},
  };
  long long answered = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Value reply = call("POST", "/mobile/aa.json", row.params);
    EXPECT_EQ(codeOf(reply), row.code);
    if (row.code == 0) {
      ++answered;
      // New answer ids must come after the starting data's highest answer id, 901.
      EXPECT_GT(valueOf(reply).value("answerId", 0LL), 901);
    }
  }
  // answerNum is read from the store: 0 at the start plus one for each accepted row. Question 101
  // keeps its starting 1 because the self-answer was refused.
  EXPECT_EQ(service_->store().get("question", "103")->value("answerNum", 0LL), answered);
  EXPECT_EQ(service_->store().get("question", "101")->value("answerNum", 0LL), 1);
}

TEST_F(DemoServiceTest, AnAnswerPostedLeadsItsAnswerersListWithItsQuestion) {
  const Value posted = call("POST", "/mobile/aa.json", {{"qid", "103"}, {"content", "Yes"}});
  ASSERT_EQ(codeOf(posted), 0);
  const std::string id = std::to_string(valueOf(posted).value("answerId", 0LL));
  // The demo user has no answer in the starting data, so the new answer is the only one listed.
  const Value mine = call("GET", "/mobile/myAnswer4a4.json", {{"offset", "0"}, {"limit", "10"}});
  EXPECT_EQ(idsAt(mine, "daAns", "aId"), (std::vector<std::string>{id}));
  const Value& entry = valueOf(mine)["daAns"][0];
  EXPECT_EQ(entry["content"], "Yes");
  EXPECT_EQ(entry["submitTimeString"], "刚刚");
  // Besides the answer, each entry carries its question's id, text, grade and course, here 103's.
  EXPECT_EQ(entry["qId"], "103");
  EXPECT_EQ(entry["qContent"], "英语");
  EXPECT_EQ(entry["grade"], 3);
  EXPECT_EQ(entry["course"], 1);

  // Another user's answers are his alone, paged as asked.
  ASSERT_EQ(codeOf(call("POST", "/mobile/aa.json", {{"qid", "100"}, {"content", "再答"}}, sessionOf("d5"))), 0);
  const auto theirs = [&](Params params) {
    params.emplace_back("userIdString", "d5");
    return idsAt(call("GET", "/mobile/onesDaAn.json", params), "daAns", "aId");
  };
  // d5's answer is posted right after the demo user's, so it is taken to have the next id.
  const std::string again = std::to_string(std::stoll(id) + 1);
  EXPECT_EQ(theirs({}), (std::vector<std::string>{again, "900"}));
  EXPECT_EQ(theirs({{"offset", "1"}, {"limit", "1"}}), (std::vector<std::string>{"900"}));
  // With neither userIdString nor a default, onesDaAn refuses with 2.
  EXPECT_EQ(codeOf(call("GET", "/mobile/onesDaAn.json", {{"offset", "0"}})), 2);
  // An answer whose question is gone is not listed.
  service_->store().remove("question", "100");
  EXPECT_EQ(theirs({}), (std::vector<std::string>{}));
}

TEST_F(DemoServiceTest, ARequestActsForTheUserItsSessionNames) {
  const std::string asD5 = sessionOf("d5");
  // d5 has no Pibbet to offer; the demo user's 30 stay.
  EXPECT_EQ(codeOf(call("POST", "/mobile/addWenTi.json", {{"content", "a"}, {"adwardPibbet", "5"}}, asD5)), 2);
  const Value asked = call("POST", "/mobile/addWenTi.json", {{"content", "勾股定理"}}, asD5);
  ASSERT_EQ(codeOf(asked), 0);
  const std::string question = valueOf(asked).value("id", "");
  // The question is stored under the session's user, not the default demo user.
  EXPECT_EQ(service_->store().get("question", question)->value("uId", ""), "d5");
  EXPECT_EQ(balance(), 30);
  // Only its asker supplements it, and the demo user may answer it.
  EXPECT_EQ(codeOf(call("POST", "/mobile/aqex.json", {{"qid", question}, {"content", "补充"}})), 2);
  EXPECT_EQ(codeOf(call("POST", "/mobile/aqex.json", {{"qid", question}, {"content", "补充"}}, asD5)), 0);
  EXPECT_EQ(codeOf(call("POST", "/mobile/aa.json", {{"qid", question}, {"content", "a²+b²=c²"}})), 0);
  // The asker may not answer his own question, even when asking under another session.
  EXPECT_EQ(codeOf(call("POST", "/mobile/aa.json", {{"qid", question}, {"content", "自己答"}}, asD5)), 2);
  // Each one's answers are his own.
  EXPECT_EQ(idsAt(call("GET", "/mobile/myAnswer4a4.json", {}, asD5), "daAns", "aId"), (std::vector<std::string>{"900"}));
  EXPECT_EQ(valueOf(call("GET", "/mobile/myAnswer4a4.json", {}))["daAns"][0]["content"], "a²+b²=c²");
  // A session nobody opened is no one's.
  EXPECT_EQ(codeOf(call("POST", "/mobile/aqex.json", {{"qid", question}, {"content", "x"}}, "KELVO_SESSION=demo-session-d5")),
            kRefusedCode);
}

TEST_F(DemoServiceTest, AVoiceAnswerCarriesTheUploadedFileAndItsSeconds) {
  // The length is given because the literal holds a NUL byte, which would otherwise end the string
  // early.
  const std::string voice("ID3\x03\x00 mp3 bytes", 15);
  const auto upload = send("POST", "/file_upload.json", {{"appType", "8"}}, &voice);
  // The upload endpoints reply without the result wrapper, so resultCode and value sit at the top
  // and codeOf does not apply.
  const Value uploaded = Value::parse(upload.body);
  ASSERT_EQ(uploaded["resultCode"]["code"], 0) << upload.body;
  const std::string url = uploaded["value"].value("fileUrl", "");
  // rfind at position 0 checks the prefix: uploads are served from this server under
  // /demo/uploads/.
  ASSERT_EQ(url.rfind(server_.baseUrl() + "/demo/uploads/", 0), 0u) << url;
  // The clip's length is registered for its address first. The answer then names only the address,
  // and the detail shows both.
  ASSERT_EQ(codeOf(call("POST", "/mobile/addVoice.json", {{"seconds", "12"}, {"fileUrl", url}})), 0);
  ASSERT_EQ(codeOf(call("POST", "/mobile/aa.json", {{"qid", "103"}, {"content", ""}, {"voiceUrl", url}})), 0);
  const Value detail = call("GET", "/mobile/wenTiSanheyi.json", {{"wenTiId", "103"}, {"offset", "0"}, {"limit", "5"}});
  // The voice answer is the only answer to 103, so it is first.
  const Value& answer = valueOf(detail)["otherAnswers"][0];
  EXPECT_EQ(answer["voice"]["voiceUrl"], url);
  EXPECT_EQ(answer["voice"]["voiceSeconds"], 12);
  const auto served = send("GET", url.substr(server_.baseUrl().size()), {});
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.body, voice);
  // Posted as "audio/mp3", served in the one type the client's player takes.
  EXPECT_EQ(served.contentType, "audio/mpeg");
  // A HEAD is answered as the GET, without the body.
  const auto headed = send("HEAD", url.substr(server_.baseUrl().size()), {});
  EXPECT_EQ(headed.status, 200);
  EXPECT_EQ(headed.contentType, "audio/mpeg");
  EXPECT_EQ(headed.contentLength, static_cast<long long>(voice.size()));
  EXPECT_EQ(headed.body, "");
  // The clip stays its registrant's: another user cannot give it another length.
  const Value retimed = call("POST", "/mobile/addVoice.json", {{"seconds", "99"}, {"fileUrl", url}}, sessionOf("d5"));
  EXPECT_EQ(codeOf(retimed), 2);
  // The voice record is keyed by the address with the server base replaced by "${baseUrl}", so the
  // key does not depend on the port this run got. Its seconds must still be the first registrant's
  // 12.
  EXPECT_EQ(service_->store().get("voice", "${baseUrl}" + url.substr(server_.baseUrl().size()))->value("seconds", 0), 12);
  // An upload without its file is refused in the upload host's flat form.
  const Value refused = Value::parse(send("POST", "/file_upload.json", {{"appType", "8"}}).body);
  EXPECT_NE(refused["resultCode"]["code"], 0);
  // A file name never uploaded is not served.
  EXPECT_EQ(send("GET", "/demo/uploads/voice-99.mp3", {}).status, 404);
}

TEST_F(DemoServiceTest, AnUploadedAvatarBecomesTheUsersOwnAndIsServedBack) {
  // The length keeps the literal's bytes exact, as for the voice clip; send posts it as audio/mp3.
  const std::string picture("\xff\xd8\xff\xe0 jpeg bytes", 15);
  const Value uploaded = Value::parse(send("POST", "/pic_upload.json", {{"appType", "2"}}, &picture).body);
  ASSERT_EQ(uploaded["resultCode"]["code"], 0);
  const std::string url = uploaded["value"].value("picUrl", "");
  const Value before = valueOf(call("GET", "/mobile/myinfo.json", {}))["upicUrl"];
  // Addresses that are no picture this server keeps change nothing.
  for (const std::string& refused : {std::string(), std::string("http://elsewhere.example/head.jpg"),
                                    server_.baseUrl() + "/demo/uploads/"}) {
    SCOPED_TRACE(refused);
    EXPECT_NE(codeOf(call("POST", "/mobile/updateHeadIcon.json", {{"picUrl", refused}})), 0);
    EXPECT_EQ(valueOf(call("GET", "/mobile/myinfo.json", {}))["upicUrl"], before);
  }
  const Value changed = call("POST", "/mobile/updateHeadIcon.json", {{"picUrl", url}});
  ASSERT_EQ(codeOf(changed), 0);
  // The accepted change reports its own detail text, and myinfo then shows the new address.
  EXPECT_EQ(changed["result"]["resultCode"]["detail"], "头像上传成功");
  EXPECT_EQ(valueOf(call("GET", "/mobile/myinfo.json", {}))["upicUrl"], url);
  const auto served = send("GET", url.substr(server_.baseUrl().size()), {});
  EXPECT_EQ(served.body, picture);
  // Served as a picture, whatever type its part was posted with.
  EXPECT_EQ(served.contentType, "image/jpeg");
  // Only the user whose session sent it.
  EXPECT_NE(valueOf(call("GET", "/mobile/myinfo.json", {}, sessionOf("d5")))["upicUrl"], url);
}

TEST_F(DemoServiceTest, TheDiscussionIsOfTheAnswerOpenedAndTakesFollowUpsFromItsTwoSides) {
  // 小明 is neither the asker nor the answerer of answer 900: refused.
  EXPECT_EQ(codeOf(call("POST", "/mobile/achat.json", {{"qid", "100"}, {"aid", "900"}, {"content", "路过"}})), 2);
  // As the answerer of a new answer he may follow it up.
  const Value answered = call("POST", "/mobile/aa.json", {{"qid", "100"}, {"content", "是80°"}});
  const std::string answerId = std::to_string(valueOf(answered).value("answerId", 0LL));
  const Value sent = call("POST", "/mobile/achat.json", {{"qid", "100"}, {"aid", answerId}, {"content", "看懂了吗"}});
  ASSERT_EQ(codeOf(sent), 0);
  // Rows open one answer's discussion. It lists that answer alone and its follow-ups newest first:
  // 900's are 2 then 1, and the new answer has only the message just sent. The pair of 900 and
  // question 101 is unknown and gives 404.
  struct Row {
    const char* name;
    Params params;
    long code;
    std::string answer;
    std::vector<std::string> entries;
  } rows[] = {
      {"the starting answer", {{"wenTiId", "100"}, {"daAnId", "900"}, {"offset", "0"}, {"limit", "10"}}, 0, "900", {"2", "1"}},
      {"a page of one", {{"wenTiId", "100"}, {"daAnId", "900"}, {"offset", "0"}, {"limit", "1"}}, 0, "900", {"2"}},
      {"the new answer", {{"wenTiId", "100"}, {"daAnId", answerId}, {"offset", "0"}, {"limit", "10"}}, 0, answerId,
       {std::to_string(valueOf(sent).value("msgId", 0LL))}},
      {"an answer of another question", {{"wenTiId", "101"}, {"daAnId", "900"}}, 404, "", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Value detail = call("GET", "/mobile/pinglunsiheyi.json", row.params);
    ASSERT_EQ(codeOf(detail), row.code);
    if (row.code != 0) continue;
    EXPECT_EQ(idsAt(detail, "daAnMms", "aId"), (std::vector<std::string>{row.answer}));
    // The asker is the question's, so only she is offered adoption.
    EXPECT_EQ(valueOf(detail)["wenTi"]["uId"], "d1");
    std::vector<std::string> entries;
    // Follow-up ids are read from each entry's zhuiWen.mId and turned into strings like the other
    // ids.
    for (const auto& entry : valueOf(detail)["recommend"]) entries.push_back(DemoStore::keyOf(entry["zhuiWen"]["mId"]));
    EXPECT_EQ(entries, row.entries);
  }
  // The paged follow-up list skips the newest, 2, and leaves 1, with its text and its author's
  // name as stored.
  const Value page = call("POST", "/mobile/PingLun4a5.json", {{"aid", "900"}, {"qid", "100"}, {"offset", "1"}, {"limit", "5"}});
  ASSERT_EQ(valueOf(page)["recommend"].size(), 1u);
  EXPECT_EQ(valueOf(page)["recommend"][0]["zhuiWen"]["content"], "为什么");
  EXPECT_EQ(valueOf(page)["recommend"][0]["uinfo"]["name"], "小红");
  // Answer 900 belongs to 100, not 103, so the pair is unknown.
  EXPECT_EQ(codeOf(call("POST", "/mobile/PingLun4a5.json", {{"aid", "900"}, {"qid", "103"}})), 404);
}

TEST_F(DemoServiceTest, AdoptionMarksTheAnswerAndPaysTheRewardOnce) {
  // 小明 asks with a reward of 10, 数学小达人's answer is adopted with 5 more.
  const Value asked = call("POST", "/mobile/addWenTi.json", {{"content", "题"}, {"adwardPibbet", "10"}});
  const std::string questionId = valueOf(asked).value("id", "");
  // A d5 answer is written straight into the store so the demo user's own question has an answer
  // to adopt.
  service_->store().put("answer", "950",
                        {{"id", "950"}, {"aId", 950}, {"questionId", questionId}, {"uId", "d5"}, {"content", "解"}});
  // Rows run in order, and only the fourth adopts. Example: an extra 21 is over the balance of 20
  // and refused; an extra 5 is paid. A second adoption of the same question is refused, so nothing
  // is paid twice.
  struct Row {
    const char* name;
    Params params;
    long code;
  } rows[] = {
      {"another user's question", {{"wenTiId", "100"}, {"daAnId", "900"}}, 2},
      {"an answer of another question", {{"wenTiId", questionId}, {"daAnId", "900"}}, 404},
      {"more than the balance", {{"wenTiId", questionId}, {"daAnId", "950"}, {"extPibbet", "21"}}, 2},
      {"adopted", {{"wenTiId", questionId}, {"daAnId", "950"}, {"extPibbet", "5"}}, 0},
      {"adopted again", {{"wenTiId", questionId}, {"daAnId", "950"}}, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(codeOf(call("GET", "/mobile/adoptBestAnswer.json", row.params)), row.code);
  }
  // The asker paid 10 when asking and 5 at adoption, so 15 remain.
  EXPECT_EQ(balance(), 30 - 10 - 5);
  // d5 started at 0 and received the reward of 10 plus the extra 5.
  EXPECT_EQ(service_->store().get("user", "d5")->value("pibbet", 0LL), 15);
  const Value detail = call("GET", "/mobile/wenTiSanheyi.json", {{"wenTiId", questionId}, {"offset", "0"}, {"limit", "5"}});
  EXPECT_EQ(idsAt(detail, "bestAnswers", "aId"), (std::vector<std::string>{"950"}));
  // The adopted answer moves to bestAnswers with isAdopted set, and the question counts one
  // adoption.
  EXPECT_EQ(valueOf(detail)["bestAnswers"][0]["isAdopted"], true);
  EXPECT_EQ(valueOf(detail)["wenTi"]["adoptNum"], 1);
}

TEST_F(DemoServiceTest, SupplementsAndDeletionAreTheAskersAlone) {
  // Only the asker may supplement or delete a question. A supplement without content is refused,
  // and an unknown question gives 404 for both.
  struct Row {
    const char* name;
    const char* path;
    Params params;
    long code;
  } rows[] = {
      {"supplement another's", "/mobile/aqex.json", {{"qid", "100"}, {"content", "补充"}}, 2},
      {"supplement nothing", "/mobile/aqex.json", {{"qid", "101"}}, 2},
      {"supplement an unknown question", "/mobile/aqex.json", {{"qid", "7777"}, {"content", "x"}}, 404},
      {"supplement one's own", "/mobile/aqex.json", {{"qid", "101"}, {"content", "是七年级的题"}}, 0},
      {"delete another's", "/mobile/delwt.json", {{"wenTiId", "100"}}, 2},
      {"delete an unknown question", "/mobile/delwt.json", {{"wenTiId", "7777"}}, 404},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(codeOf(call("POST", row.path, row.params)), row.code);
  }
  // Only the accepted supplement was kept on 101.
  const Value detail = call("GET", "/mobile/wenTiSanheyi.json", {{"wenTiId", "101"}});
  ASSERT_EQ(valueOf(detail)["questionEx"].size(), 1u);
  EXPECT_EQ(valueOf(detail)["questionEx"][0]["content"], "是七年级的题");
  // Deletion is sent as GET here, while the rows above used POST.
  ASSERT_EQ(codeOf(call("GET", "/mobile/delwt.json", {{"wenTiId", "101"}})), 0);
  EXPECT_EQ(codeOf(call("GET", "/mobile/wenTiSanheyi.json", {{"wenTiId", "101"}})), 404);
  // Deleting a question also removes its answers and replies from the store, and the hall no
  // longer lists it.
  EXPECT_TRUE(service_->store().where("answer", "questionId", "101").empty());
  EXPECT_TRUE(service_->store().where("reply", "questionId", "101").empty());
  EXPECT_EQ(idsAt(call("GET", "/mobile/qs-down.json", {{"filters", "0-0"}}), "qs"),
            (std::vector<std::string>{"100", "103"}));
}

TEST_F(DemoServiceTest, ATeacherQuestionCarriesItsAnswerRepliesAndAppraisal) {
  // A reply needs the answer to belong to the question: 901 is of 101, so the pair with 100 is
  // unknown.
  ASSERT_EQ(codeOf(call("POST", "/mobile/addReply.json", {{"wenTiId", "101"}, {"daAnId", "901"}, {"content", "懂了"}})), 0);
  EXPECT_EQ(codeOf(call("POST", "/mobile/addReply.json", {{"wenTiId", "100"}, {"daAnId", "901"}, {"content", "x"}})), 404);
  struct Row {
    const char* name;
    Params params;
    long code;
  } rows[] = {
      {"an appraisal out of range", {{"wenTiId", "101"}, {"daAnId", "901"}, {"appraise", "3"}}, 2},
      {"another's question", {{"wenTiId", "100"}, {"daAnId", "900"}, {"appraise", "1"}}, 2},
      {"not satisfied, with a reason", {{"wenTiId", "101"}, {"daAnId", "901"}, {"appraise", "2"}, {"appraiseContent", "太快了"}}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(codeOf(call("POST", "/mobile/appraise.json", row.params)), row.code);
  }
  const Value detail = call("GET", "/mobile/answerFromTeacherWithReply.json", {{"wenTiId", "101"}, {"offset", "0"}, {"limit", "10"}});
  ASSERT_EQ(codeOf(detail), 0);
  const Value& value = valueOf(detail);
  EXPECT_EQ(value["wenTi"]["id"], "101");
  // The starting submitTime of 200 comes back as 200000, scaled by 1000 on the way out.
  EXPECT_EQ(value["wenTi"]["submitTime"], 200000);
  // The asker's name is filled from wenTiUserId, 20817.
  EXPECT_EQ(value["wenTi"]["wenTiUserName"], "小明");
  EXPECT_EQ(value["vipQState"], 4);
  EXPECT_EQ(idsAt(detail, "daAns", "aId"), (std::vector<std::string>{"901"}));
  // This list runs oldest first: the starting reply comes first, and the reply added above is
  // second and carries its author's id.
  ASSERT_EQ(value["replies"].size(), 2u);
  EXPECT_EQ(value["replies"][1]["reply"]["content"], "懂了");
  EXPECT_EQ(value["replies"][1]["uinfo"]["uId"], "20817");
  EXPECT_EQ(value["appraised"], 2);
  EXPECT_EQ(value["appraiseContent"], "太快了");
  // Offset 1 with limit 1 leaves only the newer of the two replies.
  EXPECT_EQ(valueOf(call("GET", "/mobile/answerFromTeacherWithReply.json", {{"wenTiId", "101"}, {"offset", "1"}, {"limit", "1"}}))["replies"].size(), 1u);
  EXPECT_EQ(codeOf(call("GET", "/mobile/answerFromTeacherWithReply.json", {{"wenTiId", "7777"}})), 404);
  ASSERT_EQ(codeOf(call("GET", "/mobile/adoptTeacherAnswer.json", {{"wenTiId", "101"}, {"daAnId", "901"}})), 0);
  // A teacher answer is adopted once; adopting it again is refused with 2.
  EXPECT_EQ(codeOf(call("GET", "/mobile/adoptTeacherAnswer.json", {{"wenTiId", "101"}, {"daAnId", "901"}})), 2);
}

// Each user's first rating of an answer earns its point, whoever rated it
// before; a rating is kept as its user's.
TEST_F(DemoServiceTest, APhotoSearchAnswerIsRatedOnceForPointsByEachUser) {
  // Rows run in order and share their ratings. Example: d5's first rating of (102, 55) earns 1
  // point, and the demo user's first rating of the same pair still earns 1. His second earns 0,
  // and his first rating of answer 56 earns 1. A missing verdict or the value 2 is refused.
  const std::string asD5 = sessionOf("d5");
  struct Row {
    const char* name;
    Params params;
    std::string cookie;  // empty: the demo user's session
    long code;
    long long points;
  } rows[] = {
      {"another user first", {{"wenTiId", "102"}, {"sysQaId", "55"}, {"satisfy", "0"}}, asD5, 0, 1},
      {"satisfied", {{"wenTiId", "102"}, {"sysQaId", "55"}, {"satisfy", "1"}}, "", 0, 1},
      {"rated again", {{"wenTiId", "102"}, {"sysQaId", "55"}, {"satisfy", "0"}}, "", 0, 0},
      {"another answer", {{"wenTiId", "102"}, {"sysQaId", "56"}, {"satisfy", "0"}}, "", 0, 1},
      {"no verdict", {{"wenTiId", "102"}, {"sysQaId", "57"}}, "", 2, 0},
      {"a verdict out of range", {{"wenTiId", "102"}, {"sysQaId", "57"}, {"satisfy", "2"}}, "", 2, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Value reply = call("GET", "/mobile/adocr.json", row.params, row.cookie);
    EXPECT_EQ(codeOf(reply), row.code);
    if (row.code == 0) {
      EXPECT_EQ(valueOf(reply).value("awardJiFen", -1LL), row.points);
    }
  }
  // Ratings are keyed user-question-answer. The demo user's later verdict 0 replaced his earlier
  // 1. The default of true makes a missing record fail the check.
  EXPECT_EQ(service_->store().get("rating", "20817-102-55")->value("satisfy", true), false);
  EXPECT_EQ(service_->store().get("rating", "d5-102-55")->value("satisfy", true), false);
  // d5 rated once, so exactly one rating carries his id.
  EXPECT_EQ(service_->store().where("rating", "uId", Value("d5")).size(), 1u);
}

TEST_F(DemoServiceTest, OnlyOnesOwnUnadoptedAnswerIsDeletedWithItsFollowUps) {
  // The demo user answers 100 and follows up his own answer, so there is a follow-up to remove
  // with it.
  const Value answered = call("POST", "/mobile/aa.json", {{"qid", "100"}, {"content", "是80°"}});
  const std::string answerId = std::to_string(valueOf(answered).value("answerId", 0LL));
  ASSERT_EQ(codeOf(call("POST", "/mobile/achat.json", {{"qid", "100"}, {"aid", answerId}, {"content", "看懂了吗"}})), 0);
  ASSERT_EQ(service_->store().get("question", "100")->value("answerNum", 0LL), 2);
  struct Row {
    const char* name;
    Params params;
    long code;
  } refusals[] = {
      {"another's answer", {{"qId", "100"}, {"aId", "900"}}, 2},
      {"an answer of another question", {{"qId", "103"}, {"aId", answerId}}, 404},
      {"no answer", {{"qId", "100"}, {"aId", "999"}}, 404},
  };
  for (const auto& row : refusals) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(codeOf(call("GET", "/mobile/deleteDaAn.json", row.params)), row.code);
  }
  // Deleting removes the answer and its follow-ups and lowers answerNum from 2 to 1. The demo
  // user's answer list becomes empty, and a second delete finds nothing.
  EXPECT_EQ(codeOf(call("GET", "/mobile/deleteDaAn.json", {{"qId", "100"}, {"aId", answerId}})), 0);
  EXPECT_FALSE(service_->store().get("answer", answerId));
  EXPECT_TRUE(service_->store().where("followup", "answerId", answerId).empty());
  EXPECT_EQ(service_->store().get("question", "100")->value("answerNum", 0LL), 1);
  EXPECT_TRUE(idsAt(call("GET", "/mobile/myAnswer4a4.json", {{"offset", "0"}, {"limit", "10"}}), "daAns", "aId").empty());
  EXPECT_EQ(codeOf(call("GET", "/mobile/deleteDaAn.json", {{"qId", "100"}, {"aId", answerId}})), 404);

  // Starting answer 901 is rewritten as the demo user's and marked adopted, to show that adoption
  // alone blocks deletion.
  Value adopted = *service_->store().get("answer", "901");
  adopted["uId"] = "20817";
  adopted["isAdopted"] = true;
  service_->store().put("answer", "901", adopted);
  EXPECT_EQ(codeOf(call("GET", "/mobile/deleteDaAn.json", {{"qId", "101"}, {"aId", "901"}})), 2);
  EXPECT_TRUE(service_->store().get("answer", "901"));
}

TEST_F(DemoServiceTest, AFollowUpIsReportedOnlyUnderItsOwnAnswer) {
  // A report needs a reason, and the follow-up must belong to the named answer, which must belong
  // to the named question. Follow-up 2 is of 900, 7 does not exist, and 900 is not of 101.
  struct Row {
    const char* name;
    Params params;
    long code;
  } rows[] = {
      {"a follow-up of the answer", {{"qId", "100"}, {"aId", "900"}, {"recommendId", "2"}, {"cause", "广告"}}, 0},
      {"no reason", {{"qId", "100"}, {"aId", "900"}, {"recommendId", "2"}}, 2},
      {"no such follow-up", {{"qId", "100"}, {"aId", "900"}, {"recommendId", "7"}, {"cause", "广告"}}, 404},
      {"the answer of another question", {{"qId", "101"}, {"aId", "900"}, {"recommendId", "2"}, {"cause", "广告"}}, 404},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(codeOf(call("POST", "/mobile/jubaoHuifu.json", row.params)), row.code);
  }
}

TEST_F(DemoServiceTest, ABankQuestionIsCollectedOnceUntilTakenBack) {
  // Collecting an id twice gives -529 the second time. Taking it back with delMark allows
  // collecting again, and a request without sysQaId is refused.
  EXPECT_EQ(codeOf(call("GET", "/mobile/addMark.json", {{"sysQaId", "S30125"}})), 0);
  EXPECT_EQ(codeOf(call("GET", "/mobile/addMark.json", {{"sysQaId", "S30125"}})), -529);
  // Another user's collection is his own.
  EXPECT_EQ(codeOf(call("GET", "/mobile/addMark.json", {{"sysQaId", "S30125"}}, sessionOf("d5"))), 0);
  EXPECT_EQ(codeOf(call("GET", "/mobile/delMark.json", {{"sysQaId", "S30125"}})), 0);
  EXPECT_EQ(codeOf(call("GET", "/mobile/addMark.json", {{"sysQaId", "S30125"}})), 0);
  EXPECT_NE(codeOf(call("GET", "/mobile/addMark.json", {})), 0);
}

TEST_F(DemoServiceTest, LoggedOutPhotoSearchRecordsBecomeTheUsers) {
  // Each list is malformed: empty, with a trailing comma, with an id holding a blank, or with a
  // leading comma. Each is refused as a whole.
  for (const char* ids : {"", "P8001,", "P8001,P 2", ",P8001"}) {
    SCOPED_TRACE(ids);
    EXPECT_NE(codeOf(call("POST", "/mobile/ploginupd.json", {{"recordIds", ids}})), 0);
  }
  // None of the refused lists stored any record, not even the well-formed ids in them.
  EXPECT_TRUE(service_->store().list("photoRecord").empty());
  // A well-formed list assigns every named record to the session's user.
  EXPECT_EQ(codeOf(call("POST", "/mobile/ploginupd.json", {{"recordIds", "P8001,P8002"}})), 0);
  EXPECT_EQ(service_->store().get("photoRecord", "P8002")->value("uId", ""), "20817");
}

// The starting data gives each account's password as the client sends it
// (its MD5); the store on disk never holds it so, neither in its file nor
// in its write-ahead log while the service runs, and still logs the
// account in with it.
TEST(DemoServiceStore, HoldsOnlySaltedPasswordsFromItsFirstWrite) {
  // Accounts are the users that have a talletId or a phone; each must carry pwd. The digests
  // collected here are searched for in the store's files below.
  auto users = JsonText::parse(*Files::readText(std::string(KELVO_DEMO_STARTING_DATA) + "/users.json"));
  ASSERT_TRUE(users.ok());
  std::vector<std::pair<std::string, std::string>> accounts;  // id, digest
  for (const auto& user : (*users)["user"]) {
    if (!user.contains("talletId") && !user.contains("phone")) continue;
    SCOPED_TRACE(user.value("id", ""));
    ASSERT_TRUE(user.contains("pwd")) << "every account of the starting data has a password";
    accounts.emplace_back(user.value("id", ""), user.value("pwd", ""));
  }
  ASSERT_FALSE(accounts.empty());

  testing::FixtureServer server;
  // The server is only bound, not started; the test talks to the store directly and sends no
  // request.
  ASSERT_TRUE(server.bind(0).ok());
  const std::string path = DemoService::storePathIn(testing::sandboxRoot());
  // Unlike the fixture, the store gets a file path, so its contents can be read back from disk
  // while the service still runs.
  auto started = DemoService::start(server, path, KELVO_DEMO_STARTING_DATA);
  ASSERT_TRUE(started.ok()) << started.error().description;
  // Both the store file and the file beside it with "-wal" appended must exist and be non-empty.
  // Neither may contain any account's digest bytes.
  for (const auto& file : {path, path + "-wal"}) {
    SCOPED_TRACE(file);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    for (const auto& [id, digest] : accounts) EXPECT_EQ(bytes.find(digest), std::string::npos) << id;
  }
  for (const auto& [id, digest] : accounts) {
    SCOPED_TRACE(id);
    const auto user = (*started)->store().get("user", id);
    ASSERT_TRUE(user);
    // The stored record still accepts the digest the client would send and rejects another string.
    EXPECT_TRUE(passwordMatches(*user, digest));
    EXPECT_FALSE(passwordMatches(*user, "anything"));
  }
}

}  // namespace
}  // namespace kelvo::demo
