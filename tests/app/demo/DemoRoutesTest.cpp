#include "DemoRoutes.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DemoAccounts.h"
#include "DemoService.h"
#include "platform/foundation/Json.h"
#include "support/FixtureServer.h"
#include "support/TestSandbox.h"

namespace kelvo::demo::headtest {
namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

size_t appendTo(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

struct Exchange {
  long status = 0;
  std::string headers;  // the header lines, the status line left out
  std::string body;
};

// The demo service over the shipped starting data, its store a file the
// test reads whole.
class DemoRoutesHead : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    ASSERT_TRUE(initialised);
    storePath_ = testing::sandboxRoot() + "/demo/store.sqlite";
    ASSERT_TRUE(server_.start().ok());
    auto started = DemoService::start(server_, storePath_, KELVO_DEMO_STARTING_DATA);
    ASSERT_TRUE(started.ok()) << started.error().description;
    service_ = std::move(*started);
    session_ = std::string(DemoContext::kSessionCookie) + "=" + openSession(service_->store(), kDemoUserId);
  }
  void TearDown() override { server_.stop(); }

  // A GET (the values in the query) or a HEAD of the same, with the demo
  // user's session.
  Exchange send(const std::string& method, const std::string& path, const Params& params) {
    CURL* curl = curl_easy_init();
    std::string query;
    for (const auto& [name, value] : params) {
      char* escaped = curl_easy_escape(curl, value.c_str(), static_cast<int>(value.size()));
      query += (query.empty() ? "" : "&") + name + "=" + escaped;
      curl_free(escaped);
    }
    const std::string url = server_.url(path) + (query.empty() ? "" : "?" + query);
    Exchange exchange;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_COOKIE, session_.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendTo);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange.headers);
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK) << method << " " << url;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &exchange.status);
    curl_easy_cleanup(curl);
    exchange.headers.erase(0, exchange.headers.find("\r\n") + 2);
    return exchange;
  }

  // Everything the store holds, read from its file by a connection of its
  // own: records, counters, relations and files.
  std::string snapshot() const {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(storePath_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string all;
    for (const char* sql : {"SELECT kind, id, body FROM records ORDER BY seq", "SELECT kind, last FROM counters ORDER BY kind",
                            "SELECT follower, followee FROM follows ORDER BY seq",
                            "SELECT name, type, hex(data) FROM files ORDER BY name"}) {
      sqlite3_stmt* statement = nullptr;
      EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
      while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
          const auto* text = sqlite3_column_text(statement, column);
          all += text ? reinterpret_cast<const char*>(text) : "NULL";
          all += '\t';
        }
        all += '\n';
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return all;
  }

  std::string storePath_;
  testing::FixtureServer server_;
  std::unique_ptr<DemoService> service_;
  std::string session_;
};

// The lines of `after` that `before` lacks and the lines `before` had that
// `after` lacks ("+ " and "- "); empty when the two are the same.
std::string changes(const std::string& before, const std::string& after) {
  const auto lines = [](const std::string& text) {
    std::multiset<std::string> kept;
    for (std::size_t at = 0; at < text.size();) {
      const auto end = text.find('\n', at);
      kept.insert(text.substr(at, end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return kept;
  };
  const auto was = lines(before);
  const auto is = lines(after);
  std::string changed;
  for (const auto& line : is) {
    if (!was.contains(line)) changed += "+ " + line + "\n";
  }
  for (const auto& line : was) {
    if (!is.contains(line)) changed += "- " + line + "\n";
  }
  return changed;
}

// The header lines of `headers` but the date, which differs between two
// replies, and "Accept-Ranges", which the server library adds to a HEAD
// alone (a GET takes a range all the same).
std::vector<std::string> headerLines(const std::string& headers) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < headers.size();) {
    const auto end = headers.find("\r\n", at);
    std::string line = headers.substr(at, end - at);
    if (!line.empty() && line.rfind("Date:", 0) != 0 && line.rfind("Accept-Ranges:", 0) != 0) {
      lines.push_back(std::move(line));
    }
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return lines;
}

// A HEAD asks only for headers: with a live session, one on a route that
// writes runs nothing and is refused naming the methods the route takes,
// while the same request as a GET does write (the row is a real write).
TEST_F(DemoRoutesHead, AHeadOnARouteThatWritesWritesNothing) {
  const std::string upload = server_.url("/demo/uploads/voice-1.mp3");
  // Enough Shollo for a card.
  auto me = *service_->store().get("user", kDemoUserId);
  me["shollo"] = 100;
  service_->store().put("user", kDemoUserId, me);
  struct Row {
    const char* path;
    Params params;
    bool getWrites = true;
  } rows[] = {
      {"/mobile/addWenTi.json", {{"content", "鸡兔同笼怎么算？"}, {"grade", "3"}, {"course", "2"}}},
      {"/mobile/aqex.json", {{"qid", "7107"}, {"content", "补充一下"}}},
      {"/mobile/adoptBestAnswer.json", {{"wenTiId", "7105"}, {"daAnId", "9331"}}},
      {"/mobile/adocr.json", {{"wenTiId", "7102"}, {"sysQaId", "S1024"}, {"satisfy", "1"}}},
      {"/mobile/addReply.json", {{"wenTiId", "7002"}, {"daAnId", "9051"}, {"content", "还是不懂"}}},
      {"/mobile/adoptTeacherAnswer.json", {{"wenTiId", "7002"}, {"daAnId", "9051"}}},
      {"/mobile/appraise.json", {{"wenTiId", "7002"}, {"appraise", "1"}, {"appraiseContent", "讲得清楚"}}},
      {"/mobile/delwt.json", {{"wenTiId", "7107"}}},
      {"/mobile/aa.json", {{"qid", "7001"}, {"content", "内角和是180°"}}},
      {"/mobile/achat.json", {{"qid", "7301"}, {"aid", "9322"}, {"content", "谢谢"}}},
      {"/mobile/deleteDaAn.json", {{"qId", "7302"}, {"aId", "9321"}}},
      {"/mobile/addMark.json", {{"sysQaId", "S2048"}}},
      {"/mobile/delMark.json", {{"sysQaId", "s901"}}},
      {"/mobile/addSysQaJiuCuo.json", {{"sysQaIdString", "S1024"}, {"content", "答案有误"}}},
      {"/mobile/ocrlx.json", {{"wenTiId", "7101"}}},
      {"/mobile/sendTopic.json", {{"blockId", "2"}, {"gradeId", "3"}, {"content", "大家好"}}},
      {"/mobile/sendComment.json", {{"topicId", "5103"}, {"content", "顶"}}},
      {"/mobile/deleteTopic.json", {{"topicId", "5201"}}},
      {"/mobile/dailyPaperDoZan.json", {{"dailyPaperId", "501"}}},
      {"/mobile/dailyPaperDoTuCao.json", {{"dailyPaperId", "502"}}},
      {"/mobile/addDpPingLun.json", {{"articleId", "501"}, {"content", "写得好"}}},
      {"/mobile/doZan2DpPingLun.json", {{"articleId", "501"}, {"dpPingLunId", "9001"}}},
      {"/mobile/readMsgById.json", {{"msgId", "8110"}}},
      {"/mobile/readMsgByModuleIds4a4.json", {{"moduleIds", "1"}}},
      {"/mobile/addprecord.json", {{"imgUrl", upload}}},
      {"/mobile/pmsgs.json", {{"recordIds", "P2081712001"}}},
      {"/mobile/preadmsg.json", {{"recordId", "P2081712001"}}},
      {"/mobile/ploginupd.json", {{"recordIds", "P2081712002"}}},
      {"/mobile/adpocr.json", {{"recordId", "P2081712002"}}},
      {"/mobile/addVoice.json", {{"seconds", "4"}, {"fileUrl", upload}}},
      // A file comes only in a multipart POST: a GET is refused.
      {"/file_upload.json", {{"appType", "8"}}, false},
      {"/pic_upload.json", {{"appType", "2"}}, false},
      {"/mobile/setQiPao.json", {{"itemId", "1"}}},
      {"/mobile/shopping.json", {{"goodsId", "94"}, {"buyCount", "1"}}},
      {"/mobile/buyChongZhiKa.json", {{"itemTypeId", "10"}, {"itemId", "43"}, {"chongZhiNumber", "13800138000"}}},
      {"/mobile/shoppingWithShoLlo.json", {{"goodsId", "7"}, {"buyCount", "1"}}},
      {"/mobile/login.json", {{"account", "90012345678"}, {"pwd", "fe01ce2a7fbac8fafaed7c982a04e229"}}},
      {"/mobile/phoneNumberReg.json",
       {{"phoneNumber", "13912345678"}, {"captcha", "1234"}, {"nickName", "新同学"}, {"pwd", "abc"}}},
      {"/mobile/zhuce.json", {{"captcha", "ab12"}, {"nickName", "又一个同学"}, {"pwd", "abc"}}},
      {"/mobile/updateNickName", {{"newNickName", "小明明"}}},
      {"/mobile/updateSchoolInfo.json", {{"grade", "4"}}},
      {"/mobile/adinvinfo.json", {{"inviteCode", "12345"}}},
      {"/mobile/followingUser.json", {{"userIdString", "302"}}},
      {"/mobile/unFollowingUser.json", {{"userIdString", "301"}}},
      {"/mobile/binding.json", {{"bindingAccount", "weibo-demo"}}},
      {"/mobile/disBinding.json", {}},
      {"/wap/chongzhi/bindPhone", {{"phone", "13912345679"}, {"code", "123456"}}},
      {"/modifyPassWord",
       {{"talletId", "90012345678"},
        {"oldPsd", "fe01ce2a7fbac8fafaed7c982a04e229"},
        {"newPsd", "fe01ce2a7fbac8fafaed7c982a04e229"}}},
      // Last: it ends the session the rows are sent with.
      {"/mobile/logout.json", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    const std::string before = snapshot();
    const auto head = send("HEAD", row.path, row.params);
    EXPECT_EQ(head.status, 405);
    EXPECT_NE(head.headers.find("Allow: GET"), std::string::npos) << head.headers;
    EXPECT_EQ(head.body, "");
    EXPECT_EQ(changes(before, snapshot()), "");
    if (!row.getWrites) continue;
    const auto get = send("GET", row.path, row.params);
    EXPECT_NE(changes(before, snapshot()), "") << "the GET wrote nothing: " << get.body;
  }
}

// A reading route, a served file and a fixed reply answer a HEAD with the
// headers of their GET and no body.
TEST_F(DemoRoutesHead, AHeadOnARouteThatReadsHasTheHeadersOfItsGet) {
  struct Row {
    const char* path;
    Params params;
  } rows[] = {
      {"/mobile/myinfo.json", {}},
      {"/mobile/qs-down.json", {{"filters", "3-2"}, {"limit", "20"}, {"offset", "0"}}},
      {"/mobile/wenTiSanheyi.json", {{"wenTiId", "7001"}, {"offset", "0"}, {"limit", "10"}}},
      {"/mobile/msgBox.json", {{"moduleId", "1"}}},
      {"/mobile/showTopicDetailNew.json", {{"topicId", "5103"}}},
      {"/mobile/indexactconf.json", {}},
      {"/demo/art/head-blue.png", {}},
  };
  const std::string before = snapshot();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    const auto get = send("GET", row.path, row.params);
    const auto head = send("HEAD", row.path, row.params);
    EXPECT_EQ(get.status, 200);
    EXPECT_FALSE(get.body.empty());
    EXPECT_EQ(head.status, get.status);
    EXPECT_EQ(headerLines(head.headers), headerLines(get.headers));
    EXPECT_EQ(head.body, "");
  }
  EXPECT_EQ(changes(before, snapshot()), "");
}

}  // namespace
}  // namespace kelvo::demo::headtest
