#include "foundation/http/AFHttpRequestClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/http/HttpPostData.h"
#include "foundation/http/HttpRequestDelegate.h"
#include "foundation/http/HttpRequestPackage.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/net/KXDataMeter.h"
#include "http/RequestTestSupport.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/net/ServerConfig.h"
#include "platform/net/URLError.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {

using testing::ExceptionListener;
using testing::FixtureServer;
using testing::Reply;

constexpr double kWaitSeconds = 10;

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// What a delegate heard: each call's kind with the source's state then.
class RecordingDelegate : public HttpRequestDelegate {
 public:
  struct Call {
    std::string kind;
    std::uint64_t state;
    float progress;
    std::int64_t total;
  };

  void requestSuccess(const std::shared_ptr<HttpRequestSource>& source) override { record("success", *source); }
  void requestFail(const std::shared_ptr<HttpRequestSource>& source) override { record("fail", *source); }
  void requestDuration(const std::shared_ptr<HttpRequestSource>& source) override { record("progress", *source); }

  bool ended() const { return !calls.empty() && calls.back().kind != "progress"; }

  std::vector<Call> calls;

 private:
  void record(const char* kind, const HttpRequestSource& source) {
    calls.push_back({kind, source.requestState, source.receiveProgress, source.totalReceiveBytes});
  }
};

class AFHttpRequestClientTest : public ::testing::Test {
 protected:
  AFHttpRequestClientTest() { EXPECT_TRUE(server.start().ok()); }

  HttpRequestPackage get(const std::string& pathAndQuery) {
    HttpRequestPackage package;
    package.url = server.url(pathAndQuery);
    return package;
  }

  std::shared_ptr<HttpRequestSource> run(const HttpRequestPackage& package) {
    auto source = client->startRequest(package, delegate);
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return delegate->ended(); }, kWaitSeconds));
    return source;
  }

  FixtureServer server;
  std::shared_ptr<AFHttpRequestClient> client = std::make_shared<AFHttpRequestClient>();
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(AFHttpRequestClientTest, GetIsSentWithExactlyThePackageUrlAndNoBody) {
  server.route("GET", "/mobile/list.json", Reply::json({{"ok", 1}}));
  auto source = run(get("/mobile/list.json?a=1&q=%E5%8C%97%20x"));
  auto request = server.lastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->method, "GET");
  EXPECT_EQ(request->target, "/mobile/list.json?a=1&q=%E5%8C%97%20x");
  EXPECT_TRUE(request->body.empty());
  EXPECT_EQ(source->requestState, HttpRequestSource::kDone);
  EXPECT_EQ(text(source->receiveData), R"({"ok":1})");
  EXPECT_EQ(source->receiveBytes, 8);
  EXPECT_EQ(source->httpResponse.statusCode, 200);
}

TEST_F(AFHttpRequestClientTest, PostCarriesItsValuesAsAFormOrAsMultipartFieldsWithThePart) {
  server.route("POST", "/upload/pic_upload.json", Reply::json({{"resultCode", 0}}));
  HttpRequestPackage form = get("/upload/pic_upload.json");
  form.type = 1;
  form.value = {{"rotate", 90}, {"note", "a&b 北"}};
  run(form);
  auto sentForm = server.lastRequest();
  ASSERT_TRUE(sentForm.has_value());
  EXPECT_EQ(sentForm->formFields,
            (std::vector<std::pair<std::string, std::string>>{{"rotate", "90"}, {"note", "a&b 北"}}));
  EXPECT_TRUE(sentForm->parts.empty());

  delegate->calls.clear();
  const Bytes photo = {0xFF, 0xD8, 0x00, '\r', '\n', '-', '-', 0xFF, 0xD9};
  HttpRequestPackage upload = form;
  upload.data = std::make_shared<HttpPostData>(HttpPostData{photo, "file.jpg", "image/jpeg", "file"});
  auto source = run(upload);
  auto sent = server.lastRequest();
  ASSERT_TRUE(sent.has_value());
  ASSERT_EQ(sent->parts.size(), 3u);
  EXPECT_EQ(sent->parts[0].name, "rotate");
  EXPECT_EQ(sent->parts[0].data, "90");
  EXPECT_EQ(sent->parts[1].name, "note");
  EXPECT_EQ(sent->parts[1].data, "a&b 北");
  const auto* file = sent->part("file");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->filename, "file.jpg");
  EXPECT_EQ(file->contentType, "image/jpeg");
  EXPECT_EQ(file->data, text(photo));
  ASSERT_TRUE(source->postData);
  EXPECT_EQ(*source->postData, photo);
  EXPECT_EQ(source->postBytes, static_cast<std::int64_t>(photo.size()));
  EXPECT_FLOAT_EQ(source->postProgress, 1.0f);
}

// Every transfer that ends, well or not, tells the traffic meter the body it
// sent and the body it received.
TEST_F(AFHttpRequestClientTest, TheTrafficMeterCountsWhatEveryEndedTransferMoved) {
  KXDataMeter::resetForTesting();
  auto meter = KXDataMeter::shareMeter();
  server.route("GET", "/reply", Reply::text("0123456789"));
  run(get("/reply"));
  EXPECT_EQ(meter->totalDownloadBytes(), 10);
  EXPECT_EQ(meter->totalUploadBytes(), 0);

  delegate->calls.clear();
  server.route("POST", "/form", Reply::json({{"error", "down"}}, 500));
  HttpRequestPackage form = get("/form");
  form.type = 1;
  form.value = {{"note", "a&b 北"}};
  run(form);
  EXPECT_EQ(delegate->calls.back().kind, "fail");
  auto sent = server.lastRequest();
  ASSERT_TRUE(sent.has_value());
  EXPECT_GT(sent->body.size(), 0u);
  EXPECT_EQ(meter->totalUploadBytes(), static_cast<std::int64_t>(sent->body.size()));
  EXPECT_EQ(meter->totalDownloadBytes(), 10 + static_cast<std::int64_t>(std::string(R"({"error":"down"})").size()));
  EXPECT_EQ(meter->totalDataBytes(), meter->totalUploadBytes() + meter->totalDownloadBytes());
  KXDataMeter::resetForTesting();
}

TEST_F(AFHttpRequestClientTest, AcceptEncodingIsGzipDeflateUnlessThePackageNamesIt) {
  server.route("GET", "/a.json", Reply::json({{"ok", 1}}));
  struct Row {
    const char* name;
    HttpHeaders headers;
    std::string sent;
  };
  const std::vector<Row> rows = {
      {"default", {{"KX-UA", "ua"}}, "gzip, deflate"},
      {"package header replaces it", {{"Accept-Encoding", "identity"}}, "identity"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    delegate->calls.clear();
    auto package = get("/a.json");
    package.headers = row.headers;
    run(package);
    auto request = server.lastRequest();
    ASSERT_TRUE(request.has_value());
    std::vector<std::string> encodings;
    for (const auto& [name, value] : request->headers) {
      if (name == "Accept-Encoding" || name == "accept-encoding") encodings.push_back(value);
    }
    EXPECT_EQ(encodings, std::vector<std::string>{row.sent});
  }
}

TEST_F(AFHttpRequestClientTest, ReplyCheckDecidesDoneOrFailedAndTheBodyIsKeptEitherWay) {
  struct Row {
    const char* name;
    Reply reply;
    const char* kind;
  };
  const std::vector<Row> rows = {
      {"JSON", Reply::json({{"ok", 1}}), "success"},
      {"plain text", Reply::text("plain"), "success"},
      {"html", Reply::text("<p>", "text/html"), "success"},
      {"mp3", Reply::text("ID3", "audio/mpeg"), "success"},
      {"png", Reply::text("PNG", "image/png"), "success"},
      {"unlisted type", Reply::text("bin", "application/octet-stream"), "fail"},
      {"server error", Reply::json({{"error", "down"}}, 500), "fail"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    delegate->calls.clear();
    server.route("GET", "/reply", row.reply);
    auto source = run(get("/reply"));
    EXPECT_EQ(delegate->calls.back().kind, row.kind);
    EXPECT_EQ(text(source->receiveData), row.reply.body);
    EXPECT_EQ(source->error.has_value(), std::string(row.kind) == "fail");
  }
}

TEST_F(AFHttpRequestClientTest, TransportFailuresKeepTheBodyThatArrived) {
  struct Row {
    const char* name;
    Reply reply;
    double timeout;
    long code;
    std::string body;
  };
  Reply cut = Reply::text("0123456789abcdef");
  cut.cutBodyAfter = 6;
  Reply late = Reply::text("too late");
  late.delaySeconds = 30;  // ended by the server's stop at the end of the test
  const std::vector<Row> rows = {
      {"time-out", late, 0.3, URLError::kTimedOut, ""},
      {"connection cut mid-body", cut, 10, 0, "012345"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    delegate->calls.clear();
    client->setTimeoutInterval(row.timeout);
    server.route("GET", "/slow", row.reply);
    auto source = run(get("/slow"));
    EXPECT_EQ(delegate->calls.back().kind, "fail");
    EXPECT_EQ(source->requestState, HttpRequestSource::kFailed);
    ASSERT_TRUE(source->error.has_value());
    EXPECT_EQ(source->error->domain, URLError::kDomain);
    if (row.code != 0) {
      EXPECT_EQ(source->error->code, row.code);
    }
    EXPECT_EQ(text(source->receiveData), row.body);
  }
}

TEST_F(AFHttpRequestClientTest, RepliesLargerThanTheConfiguredLimitFailClearly) {
  ServerConfig::shared()->setMaxReplyBytes(64 * 1024);
  struct Row {
    const char* name;
    Reply reply;
  };
  const std::vector<Row> rows = {
      {"plain", Reply::text(std::string(100 * 1024, 'x'))},
      {"gzip bomb", Reply::gzipBomb(32 << 20)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    delegate->calls.clear();
    server.route("GET", "/huge", row.reply);
    auto source = run(get("/huge"));
    EXPECT_EQ(delegate->calls.back().kind, "fail");
    ASSERT_TRUE(source->error.has_value());
    EXPECT_EQ(source->error->code, URLError::kDataLengthExceedsMaximum);
    EXPECT_LE(source->receiveData.size(), 64u * 1024);
  }
  ServerConfig::shared()->setMaxReplyBytes(std::nullopt);
  server.route("GET", "/huge", Reply::text(std::string(100 * 1024, 'x')));
  delegate->calls.clear();
  EXPECT_EQ(run(get("/huge"))->receiveData.size(), 100u * 1024);
}

TEST_F(AFHttpRequestClientTest, ProgressNeverReportsOneBeforeTheEnd) {
  struct Row {
    const char* name;
    bool gzip;  // a gzip reply's decoded length is unknown while it arrives
    std::int64_t total;
  };
  for (const auto& row : std::vector<Row>{{"length known", false, 4000}, {"length unknown", true, -1}}) {
    SCOPED_TRACE(row.name);
    delegate->calls.clear();
    Reply reply = Reply::text(std::string(4000, 'x'));
    reply.gzip = row.gzip;
    server.route("GET", "/big", reply);
    run(get("/big"));
    ASSERT_GE(delegate->calls.size(), 2u);
    for (std::size_t i = 0; i + 1 < delegate->calls.size(); ++i) {
      EXPECT_EQ(delegate->calls[i].kind, "progress");
      EXPECT_EQ(delegate->calls[i].state, HttpRequestSource::kRunning);
      EXPECT_LT(delegate->calls[i].progress, 1.0f);
      EXPECT_EQ(delegate->calls[i].total, row.total);
    }
    EXPECT_FLOAT_EQ(delegate->calls[delegate->calls.size() - 2].progress, 0.99f);
    EXPECT_EQ(delegate->calls.back().kind, "success");
    EXPECT_FLOAT_EQ(delegate->calls.back().progress, 1.0f);
  }
}

TEST_F(AFHttpRequestClientTest, StoppedTransferReportsNothingAndStoppingAFinishedOneDoesNothing) {
  Reply late = Reply::json({{"ok", 1}});
  late.delaySeconds = 30;
  server.route("GET", "/late", late);
  server.route("GET", "/quick", Reply::json({{"ok", 1}}));
  auto stopped = client->startRequest(get("/late"), delegate);
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));
  client->stopRequest(stopped);
  EXPECT_TRUE(client->manager()->operations().empty());

  auto other = std::make_shared<RecordingDelegate>();
  auto finished = client->startRequest(get("/quick"), other);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return other->ended(); }, kWaitSeconds));
  client->stopRequest(finished);  // already ended: ignored
  EXPECT_TRUE(delegate->calls.empty());
  EXPECT_EQ(other->calls.back().kind, "success");
}

TEST_F(AFHttpRequestClientTest, UnknownPackageTypeRaisesBeforeAnythingStarts) {
  auto package = get("/a.json");
  package.type = 2;
  try {
    client->startRequest(package, delegate);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), "invalid parameter");
    EXPECT_EQ(e.reason(), "unknown type of http request");
  }
  EXPECT_TRUE(client->manager()->operations().empty());
}

TEST_F(AFHttpRequestClientTest, DelegateThatThrowsIsAnnouncedAndTheCallbackReturns) {
  class ThrowingDelegate : public RecordingDelegate {
   public:
    void requestSuccess(const std::shared_ptr<HttpRequestSource>& source) override {
      RecordingDelegate::requestSuccess(source);
      throw Exception("bad reply", "cannot parse");
    }
  };
  ExceptionListener listener;
  auto throwing = std::make_shared<ThrowingDelegate>();
  server.route("GET", "/a.json", Reply::json({{"ok", 1}}));
  client->startRequest(get("/a.json"), throwing);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return throwing->ended(); }, kWaitSeconds));
  ASSERT_EQ(listener.exceptions.size(), 1u);
  EXPECT_EQ(listener.exceptions[0].reason(), "cannot parse");
}

}  // namespace
}  // namespace kelvo
