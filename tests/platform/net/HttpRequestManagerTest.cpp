#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RawSocketServer.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/URLError.h"
#include "support/FileReplacements.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::RawSocketServer;
using testing::Reply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kWaitSeconds = 10;

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Everything a transfer reported, in order.
struct Report {
  enum class Kind { Download, Upload, Completion, Failure };
  Kind kind;
  std::int64_t count = 0;
  std::int64_t total = 0;
  std::int64_t expected = 0;
  Error error;
};

struct Log {
  std::vector<Report> reports;

  int count(Report::Kind kind) const {
    int n = 0;
    for (const auto& r : reports) n += r.kind == kind;
    return n;
  }
  bool ended() const { return count(Report::Kind::Completion) + count(Report::Kind::Failure) > 0; }
};

std::shared_ptr<Log> watch(const std::shared_ptr<HttpTransfer>& transfer) {
  auto log = std::make_shared<Log>();
  transfer->setDownloadProgress([log](std::int64_t count, std::int64_t total, std::int64_t expected) {
    log->reports.push_back({Report::Kind::Download, count, total, expected, {}});
  });
  transfer->setUploadProgress([log](std::int64_t count, std::int64_t total, std::int64_t expected) {
    log->reports.push_back({Report::Kind::Upload, count, total, expected, {}});
  });
  transfer->setCompletion([log](const std::shared_ptr<HttpTransfer>&) {
    log->reports.push_back({Report::Kind::Completion, 0, 0, 0, {}});
  });
  transfer->setFailure([log](const std::shared_ptr<HttpTransfer>&, const Error& error) {
    log->reports.push_back({Report::Kind::Failure, 0, 0, 0, error});
  });
  return log;
}

bool waitForEnd(const std::shared_ptr<Log>& log) {
  return RunLoop::main().runUntil([&] { return log->ended(); }, kWaitSeconds);
}

// Waits, without running them, until `count` items wait on the main queue
// (posted by the network thread).
// Waits until something waits on the main queue (the reports of a transfer
// that has just ended).
bool waitForQueuedReports() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
  while (RunLoop::main().pendingCountForTesting() == 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// Waits until the network thread has ended `count` more transfers than
// `before`.
bool waitForFinishedTransfers(std::uint64_t before, std::uint64_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
  while (NetworkThread::shared().finishedCountForTesting() < before + count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// The checks a caller that takes images, JSON and plain replies installs.
std::vector<ResponseCheck> imageJsonPlainChecks() {
  ResponseCheck image = ResponseCheck::image();
  image.maxStatus = 399;
  ResponseCheck plain;
  plain.contentTypes = {"text/html", "text/plain", "audio/mpeg"};
  return {image, ResponseCheck::json(), plain};
}

class HttpRequestManagerTest : public ::testing::Test {
 protected:
  // No cookie of an earlier test's server: each test starts with none, and
  // leaves none for the next test of the process to send.
  static void forgetCookies() {
    auto cookies = CookieStorage::sharedHTTPCookieStorage();
    for (const auto& cookie : cookies->cookies()) cookies->deleteCookie(cookie);
  }

  void SetUp() override {
    forgetCookies();
    ASSERT_TRUE(server_.start().ok());
    server_.route("GET", "/ping", Reply::text("pong"));
    manager_ = HttpRequestManager::create();
  }

  // Runs a transfer to its end; false when it did not end in time.
  bool finish(const std::shared_ptr<HttpTransfer>& transfer, std::shared_ptr<Log>& log) {
    log = watch(transfer);
    return waitForEnd(log);
  }

  FixtureServer server_;
  std::shared_ptr<HttpRequestManager> manager_;
};

TEST_F(HttpRequestManagerTest, GetSendsTheExactUrlWithItsQueryAndNoBody) {
  server_.route("GET", "/search/q", Reply::json({{"ok", true}}));
  const std::string target = "/search/q?word=%E4%B8%AD%20x&n=1&empty=&plus=a+b";
  auto transfer = manager_->GET(server_.url(target));
  std::shared_ptr<Log> log;
  ASSERT_TRUE(finish(transfer, log));

  const auto request = server_.lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "GET");
  EXPECT_EQ(request->target, target);
  EXPECT_EQ(request->body, "");
  EXPECT_EQ(log->count(Report::Kind::Completion), 1);
  EXPECT_EQ(log->count(Report::Kind::Failure), 0);
  EXPECT_EQ(transfer->state(), HttpTransfer::State::Finished);
  EXPECT_EQ(transfer->response().statusCode, 200);
  EXPECT_EQ(transfer->response().mimeType(), "application/json");
  EXPECT_EQ(text(transfer->body()), R"({"ok":true})");
}

TEST_F(HttpRequestManagerTest, RedirectsAreFollowedAndOnlyTheFinalResponseIsKept) {
  Reply moved = Reply::text("moved", "text/plain", 302);
  moved.headers = {{"Location", "/new?x=1"}, {"X-Hop", "old"}};
  server_.route("GET", "/old", moved);
  Reply arrived = Reply::text("here");
  arrived.headers = {{"X-Hop", "new"}};
  server_.route("GET", "/new", arrived);
  auto transfer = manager_->GET(server_.url("/old"));
  std::shared_ptr<Log> log;
  ASSERT_TRUE(finish(transfer, log));

  EXPECT_EQ(transfer->url(), server_.url("/old"));
  EXPECT_EQ(transfer->response().url, server_.url("/new?x=1"));
  EXPECT_EQ(transfer->response().statusCode, 200);
  EXPECT_THAT(transfer->response().headerValues("X-Hop"), ElementsAre("new"));
  EXPECT_EQ(text(transfer->body()), "here");
}

TEST_F(HttpRequestManagerTest, PostSendsTheFormBodyByteForByte) {
  server_.route("POST", "/form", Reply::text("ok"));
  Value fields = Value::object();
  fields["name"] = "张 三";
  fields["count"] = 12;
  fields["ratio"] = 1.5;
  fields["on"] = true;
  fields["off"] = false;
  fields["none"] = nullptr;
  fields["sym"] = "a&b=c+d/e?~";
  struct Row {
    const char* name;
    std::shared_ptr<HttpTransfer> (*start)(HttpRequestManager&, const std::string&, const Value&);
    std::string expectedBody;
    // What the server reads back.
    FormFields decoded;
  } rows[] = {
      // Insertion order, numbers and booleans as the phone printed them.
      {"value object",
       [](HttpRequestManager& m, const std::string& url, const Value& f) { return m.POST(url, f); },
       "name=%E5%BC%A0%20%E4%B8%89&count=12&ratio=1.5&on=1&off=0&none=&sym=a%26b%3Dc%2Bd%2Fe%3F~",
       {{"name", "张 三"}, {"count", "12"}, {"ratio", "1.5"}, {"on", "1"}, {"off", "0"}, {"none", ""},
        {"sym", "a&b=c+d/e?~"}}},
      // Pairs keep their order and their repeats.
      {"pairs",
       [](HttpRequestManager& m, const std::string& url, const Value&) {
         return m.POST(url, FormFields{{"z", "1"}, {"a", "2"}, {"z", "3 4"}});
       },
       "z=1&a=2&z=3%204", {{"z", "1"}, {"a", "2"}, {"z", "3 4"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto transfer = row.start(*manager_, server_.url("/form"), fields);
    std::shared_ptr<Log> log;
    ASSERT_TRUE(finish(transfer, log));
    const auto request = server_.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->body, row.expectedBody);
    EXPECT_EQ(request->formFields, row.decoded);
    EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(log->count(Report::Kind::Completion), 1);
  }
}

TEST_F(HttpRequestManagerTest, FormFieldsThatAreNoObjectRaiseBeforeAnythingStarts) {
  try {
    (void)manager_->POST(server_.url("/form"), Value::array({1, 2}));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), kInvalidArgumentException);
  }
  EXPECT_THAT(manager_->operations(), IsEmpty());
}

TEST_F(HttpRequestManagerTest, MultipartSendsFieldsAndTheFilePartByteForByte) {
  server_.route("POST", "/upload", Reply::json({{"ok", 1}}));
  const Bytes file = {0x00, 0xFF, '\r', '\n', '-', '-', 'x'};
  Value fields = Value::object();
  fields["uid"] = 42;
  fields["note"] = "a b";
  auto transfer = manager_->POSTMultipart(server_.url("/upload"), fields,
                                          FilePart{std::make_shared<const Bytes>(file), "image", "photo.jpg", "image/jpeg"});
  std::shared_ptr<Log> log;
  ASSERT_TRUE(finish(transfer, log));

  const auto request = server_.lastRequest();
  ASSERT_TRUE(request);
  const std::string contentType = request->header("Content-Type").value_or("");
  const std::string prefix = "multipart/form-data; boundary=";
  ASSERT_EQ(contentType.substr(0, prefix.size()), prefix);
  const std::string b = contentType.substr(prefix.size());
  ASSERT_FALSE(b.empty());
  const std::string expected = "--" + b + "\r\n" +
                               "Content-Disposition: form-data; name=\"uid\"\r\n\r\n42\r\n"
                               "--" + b + "\r\n" +
                               "Content-Disposition: form-data; name=\"note\"\r\n\r\na b\r\n"
                               "--" + b + "\r\n" +
                               "Content-Disposition: form-data; name=\"image\"; filename=\"photo.jpg\"\r\n"
                               "Content-Type: image/jpeg\r\n\r\n" +
                               text(file) + "\r\n--" + b + "--\r\n";
  EXPECT_EQ(request->body, expected);
  ASSERT_EQ(request->parts.size(), 3u);
  const auto* part = request->part("image");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->filename, "photo.jpg");
  EXPECT_EQ(part->data, text(file));
  EXPECT_EQ(log->count(Report::Kind::Completion), 1);
}

// A file part shared with its owner goes out from the owner's bytes, larger
// than one send; a redirect that keeps the method sends the whole body again
// from its first byte.
TEST_F(HttpRequestManagerTest, ASharedFilePartIsSentWholeAgainAfterARedirectThatKeepsThePost) {
  Reply moved;
  moved.status = 307;
  moved.headers = {{"Location", server_.url("/new")}};
  server_.route("POST", "/old", moved);
  server_.route("POST", "/new", Reply::json({{"ok", 1}}));
  auto file = std::make_shared<Bytes>(300 * 1024);
  for (std::size_t i = 0; i < file->size(); ++i) (*file)[i] = static_cast<std::uint8_t>(i * 13 + i / 251);
  auto transfer = manager_->POSTMultipart(server_.url("/old"), FormFields{{"k", "v"}},
                                          FilePart{file, "f", "f.bin", "application/octet-stream"});
  std::shared_ptr<Log> log;
  ASSERT_TRUE(finish(transfer, log));
  EXPECT_EQ(log->count(Report::Kind::Completion), 1);

  const auto first = server_.requestsTo("/old");
  const auto second = server_.requestsTo("/new");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].method, "POST");
  // The records keep a body this large by its size and digest.
  EXPECT_EQ(second[0].bodySize, first[0].bodySize);
  EXPECT_EQ(second[0].bodyDigest, first[0].bodyDigest);
  const auto* part = second[0].part("f");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->size, file->size());
  EXPECT_EQ(part->digest, Digest::sha256Hex(std::string_view(text(*file))));
}

TEST_F(HttpRequestManagerTest, SendsTheCallersHeadersAndAcceptEncoding) {
  struct Row {
    const char* name;
    HttpRequestManager::Headers headers;
    std::vector<std::pair<std::string, std::string>> expected;
  } rows[] = {
      {"defaults", {{"X-Token", "abc"}}, {{"X-Token", "abc"}, {"Accept-Encoding", "gzip, deflate"}}},
      // The caller's Accept-Encoding goes out exactly, whatever its spelling.
      {"caller's encoding", {{"accept-encoding", "identity"}}, {{"Accept-Encoding", "identity"}}},
      // A later header of the same name replaces the earlier one.
      {"repeated name", {{"X-A", "1"}, {"x-a", "2"}}, {{"X-A", "2"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server_.clearRecords();
    auto transfer = manager_->GET(server_.url("/ping"), row.headers);
    std::shared_ptr<Log> log;
    ASSERT_TRUE(finish(transfer, log));
    const auto request = server_.lastRequest();
    ASSERT_TRUE(request);
    for (const auto& [name, value] : row.expected) EXPECT_EQ(request->header(name), value) << name;
    int xa = 0;
    for (const auto& header : request->headers) xa += header.first == "X-A" || header.first == "x-a";
    EXPECT_LE(xa, 1);
  }
}

TEST_F(HttpRequestManagerTest, GzipRepliesAreDecodedAndCountedDecoded) {
  std::string body;
  for (int i = 0; i < 2000; ++i) body += "line " + std::to_string(i) + "\n";
  Reply reply = Reply::text(body);
  reply.gzip = true;
  server_.route("GET", "/zipped", reply);
  auto transfer = manager_->GET(server_.url("/zipped"));
  std::shared_ptr<Log> log;
  ASSERT_TRUE(finish(transfer, log));

  EXPECT_EQ(server_.lastRequest()->header("Accept-Encoding"), "gzip, deflate");
  EXPECT_EQ(transfer->response().header("Content-Encoding"), "gzip");
  EXPECT_EQ(text(transfer->body()), body);
  ASSERT_GE(log->reports.size(), 2u);
  const auto& last = log->reports[log->reports.size() - 2];
  EXPECT_EQ(last.kind, Report::Kind::Download);
  EXPECT_EQ(last.total, static_cast<std::int64_t>(body.size()));
  // The declared length counts compressed bytes, so none is promised.
  EXPECT_EQ(last.expected, -1);
}

// A reply of many megabytes takes many turns of the network thread and is
// handed over at the end: it must arrive whole, in order and unchanged, and
// its progress reports must add up to it, plain or compressed.
TEST_F(HttpRequestManagerTest, LargeRepliesArriveByteForByte) {
  std::string body(6 << 20, '\0');
  std::uint32_t state = 12345;
  for (char& c : body) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  for (const bool gzip : {false, true}) {
    SCOPED_TRACE(gzip ? "gzip" : "plain");
    Reply reply = Reply::text(body, "application/octet-stream");
    reply.gzip = gzip;
    server_.route("GET", "/bulk", reply);
    auto transfer = manager_->GET(server_.url("/bulk"));
    std::shared_ptr<Log> log;
    ASSERT_TRUE(finish(transfer, log));
    ASSERT_EQ(transfer->state(), HttpTransfer::State::Finished);
    ASSERT_EQ(transfer->body().size(), body.size());
    EXPECT_TRUE(text(transfer->body()) == body) << "the body differs from what was sent";
    std::int64_t downloaded = 0;
    for (const auto& r : log->reports) {
      if (r.kind != Report::Kind::Download) continue;
      downloaded += r.count;
      EXPECT_EQ(r.total, downloaded);
    }
    EXPECT_EQ(downloaded, static_cast<std::int64_t>(body.size()));
  }
}

TEST_F(HttpRequestManagerTest, ProgressComesBeforeTheCompletion) {
  const std::string replyBody(300 * 1024, 'r');
  server_.route("POST", "/big", Reply::text(replyBody));
  Bytes file(200 * 1024);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7);
  auto transfer = manager_->POSTMultipart(server_.url("/big"), FormFields{{"k", "v"}},
                                          FilePart{std::make_shared<const Bytes>(file), "f", "f.bin", "application/octet-stream"});
  std::shared_ptr<Log> log;
  ASSERT_TRUE(finish(transfer, log));
  const auto sentBytes = static_cast<std::int64_t>(server_.lastRequest()->bodySize);

  ASSERT_FALSE(log->reports.empty());
  EXPECT_EQ(log->reports.back().kind, Report::Kind::Completion);
  EXPECT_EQ(log->count(Report::Kind::Completion), 1);
  std::int64_t uploaded = 0;
  std::int64_t downloaded = 0;
  for (std::size_t i = 0; i + 1 < log->reports.size(); ++i) {
    const auto& r = log->reports[i];
    if (r.kind == Report::Kind::Upload) {
      uploaded += r.count;
      EXPECT_EQ(r.total, uploaded);
      EXPECT_EQ(r.expected, sentBytes);
      EXPECT_EQ(downloaded, 0) << "upload reported after the reply began";
    } else {
      ASSERT_EQ(r.kind, Report::Kind::Download);
      downloaded += r.count;
      EXPECT_EQ(r.total, downloaded);
      EXPECT_EQ(r.expected, static_cast<std::int64_t>(replyBody.size()));
    }
  }
  EXPECT_EQ(uploaded, sentBytes);
  EXPECT_EQ(downloaded, static_cast<std::int64_t>(replyBody.size()));
  EXPECT_EQ(text(transfer->body()), replyBody);
}

TEST_F(HttpRequestManagerTest, RepliesTheChecksRefuseFailButKeepTheirBody) {
  manager_->setResponseChecks(imageJsonPlainChecks());
  struct Row {
    const char* name;
    Reply reply;
    long expectedCode;  // 0: accepted
  } rows[] = {
      {"json", Reply::json({{"a", 1}}), 0},
      {"plain text", Reply::text("hello", "text/plain"), 0},
      {"audio", Reply::text("ID3", "audio/mpeg"), 0},
      {"image with a 3xx status", Reply::text("PNG", "image/png", 302), 0},
      {"empty reply without a type", Reply::text("", "", 204), 0},
      {"server error", Reply::json({{"error", "boom"}}, 500), URLError::kBadServerResponse},
      {"not found page", Reply::text("<h1>no</h1>", "text/html", 404), URLError::kBadServerResponse},
      {"unknown type", Reply::text("\x01\x02", "application/octet-stream"), URLError::kCannotDecodeContentData},
      // 302 suits the image check's status, but text is no image.
      {"text with a 3xx status", Reply::text("moved", "text/plain", 302), URLError::kCannotDecodeContentData},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server_.route("GET", "/reply", row.reply);
    auto transfer = manager_->GET(server_.url("/reply"));
    std::shared_ptr<Log> log;
    ASSERT_TRUE(finish(transfer, log));
    EXPECT_EQ(text(transfer->body()), row.reply.body);
    EXPECT_EQ(transfer->response().statusCode, row.reply.status);
    if (row.expectedCode == 0) {
      EXPECT_EQ(log->count(Report::Kind::Completion), 1);
      EXPECT_EQ(log->count(Report::Kind::Failure), 0);
      EXPECT_EQ(transfer->state(), HttpTransfer::State::Finished);
    } else {
      ASSERT_EQ(log->count(Report::Kind::Failure), 1);
      EXPECT_EQ(log->count(Report::Kind::Completion), 0);
      EXPECT_EQ(log->reports.back().error.domain, URLError::kResponseDomain);
      EXPECT_EQ(log->reports.back().error.code, row.expectedCode);
      EXPECT_EQ(transfer->state(), HttpTransfer::State::Failed);
      EXPECT_EQ(transfer->error(), log->reports.back().error);
    }
  }
}

TEST_F(HttpRequestManagerTest, ChecksApplyFromTheNextTransferOn) {
  server_.route("GET", "/html", Reply::text("<p>", "text/html"));
  auto before = manager_->GET(server_.url("/html"));
  manager_->setResponseChecks({ResponseCheck::json()});
  auto after = manager_->GET(server_.url("/html"));
  auto beforeLog = watch(before);
  auto afterLog = watch(after);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return beforeLog->ended() && afterLog->ended(); }, kWaitSeconds));
  EXPECT_EQ(before->state(), HttpTransfer::State::Finished);
  EXPECT_EQ(after->state(), HttpTransfer::State::Failed);
}

TEST_F(HttpRequestManagerTest, ATimeOutIsAFailureKeepingWhatArrived) {
  struct Row {
    const char* name;
    std::string sent;
    std::string expectedBody;
    int expectedStatus;
  } rows[] = {
      {"nothing arrives", "", "", 0},
      {"part of the body arrives",
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100\r\n\r\npartial", "partial", 200},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RawSocketServer stalling(row.sent, /*holdConnection=*/true);
    auto transfer = manager_->GET(stalling.url("/slow"), {}, 0.5);
    std::shared_ptr<Log> log;
    ASSERT_TRUE(finish(transfer, log));
    ASSERT_EQ(log->count(Report::Kind::Failure), 1);
    EXPECT_EQ(log->count(Report::Kind::Completion), 0);
    EXPECT_EQ(log->reports.back().error.domain, URLError::kDomain);
    EXPECT_EQ(log->reports.back().error.code, URLError::kTimedOut);
    EXPECT_EQ(text(transfer->body()), row.expectedBody);
    EXPECT_EQ(transfer->response().statusCode, row.expectedStatus);
  }
}

TEST_F(HttpRequestManagerTest, BrokenRepliesAreFailuresNeverCrashes) {
  struct Row {
    const char* name;
    std::string sent;
    long expectedCode;
    std::string expectedBody;
  } rows[] = {
      {"not HTTP at all", "garbage \x01\x02\xff\r\n\r\n", URLError::kCannotParseResponse, ""},
      {"closed without a reply", "", URLError::kNetworkConnectionLost, ""},
      {"body cut short", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 50\r\n\r\nshort",
       URLError::kNetworkConnectionLost, "short"},
      {"gzip that is not", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 9\r\n\r\nnot gzip!",
       URLError::kCannotDecodeContentData, ""},
      {"status line without a number", "HTTP/1.1 OK\r\nContent-Length: 0\r\n\r\n", URLError::kCannotParseResponse,
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RawSocketServer broken(row.sent, /*holdConnection=*/false);
    auto transfer = manager_->GET(broken.url("/x"));
    std::shared_ptr<Log> log;
    ASSERT_TRUE(finish(transfer, log));
    ASSERT_EQ(log->count(Report::Kind::Failure), 1);
    EXPECT_EQ(log->count(Report::Kind::Completion), 0);
    EXPECT_EQ(log->reports.back().error.domain, URLError::kDomain);
    EXPECT_EQ(log->reports.back().error.code, row.expectedCode) << log->reports.back().error.description;
    EXPECT_EQ(text(transfer->body()), row.expectedBody);
  }
}

TEST_F(HttpRequestManagerTest, NoServerListeningIsACannotConnectFailure) {
  std::string url;
  {
    RawSocketServer gone("", false);
    url = gone.url("/x");
  }
  auto transfer = manager_->GET(url);
  std::shared_ptr<Log> log;
  ASSERT_TRUE(finish(transfer, log));
  ASSERT_EQ(log->count(Report::Kind::Failure), 1);
  EXPECT_EQ(log->reports.back().error.code, URLError::kCannotConnectToHost);
  EXPECT_EQ(transfer->response().statusCode, 0);
}

TEST_F(HttpRequestManagerTest, ACancelledTransferReportsNothing) {
  server_.route("GET", "/now", Reply::text("immediate"));
  Reply slow = Reply::text("late");
  slow.delaySeconds = 30;
  server_.route("GET", "/slow", slow);
  server_.route("GET", "/large", Reply::text(std::string(2 * 1024 * 1024, 'L')));

  enum class When { AtOnce, WhileTheServerWaits, WhileItsReportsWaitInTheQueue, InTheFirstProgressReport };
  struct Row {
    const char* name;
    const char* path;
    When when;
    int expectedDownloads;
  } rows[] = {
      {"at once", "/now", When::AtOnce, 0},
      {"while the server waits", "/slow", When::WhileTheServerWaits, 0},
      // The whole reply is in: response, body and end wait on the main queue.
      {"while its reports wait in the queue", "/now", When::WhileItsReportsWaitInTheQueue, 0},
      // Later chunks are already queued on the main thread by then.
      {"in the first progress report", "/large", When::InTheFirstProgressReport, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server_.clearRecords();
    const std::uint64_t finishedBefore = NetworkThread::shared().finishedCountForTesting();
    auto transfer = manager_->GET(server_.url(row.path));
    auto log = watch(transfer);
    if (row.when == When::InTheFirstProgressReport) {
      transfer->setDownloadProgress([this, log, weak = std::weak_ptr(transfer)](std::int64_t, std::int64_t,
                                                                                  std::int64_t) {
        log->reports.push_back({Report::Kind::Download, 0, 0, 0, {}});
        manager_->cancel(weak.lock());
      });
      ASSERT_TRUE(RunLoop::main().runUntil([&] { return !transfer->isRunning(); }, kWaitSeconds));
    } else if (row.when == When::WhileItsReportsWaitInTheQueue) {
      ASSERT_TRUE(waitForFinishedTransfers(finishedBefore, 1));
      ASSERT_TRUE(waitForQueuedReports());
      manager_->cancel(transfer);
    } else if (row.when == When::WhileTheServerWaits) {
      ASSERT_TRUE(server_.waitForRequestCount(1, kWaitSeconds));
      manager_->cancel(transfer);
    } else {
      manager_->cancel(transfer);
    }
    EXPECT_EQ(transfer->state(), HttpTransfer::State::Cancelled);
    EXPECT_THAT(manager_->operations(), IsEmpty());

    // A later transfer's reports come after anything the cancelled one had
    // already sent on its way, so once it ends nothing more can arrive.
    auto later = manager_->GET(server_.url("/ping"));
    std::shared_ptr<Log> laterLog;
    ASSERT_TRUE(finish(later, laterLog));
    EXPECT_EQ(log->count(Report::Kind::Download), row.expectedDownloads);
    EXPECT_EQ(log->count(Report::Kind::Upload), 0);
    EXPECT_EQ(log->count(Report::Kind::Completion), 0);
    EXPECT_EQ(log->count(Report::Kind::Failure), 0);
    EXPECT_EQ(transfer->state(), HttpTransfer::State::Cancelled);
    ASSERT_TRUE(transfer->error());
    EXPECT_EQ(transfer->error()->code, URLError::kCancelled);
  }
}

TEST_F(HttpRequestManagerTest, OperationsListTheRunningTransfersUntilCancelledOrEnded) {
  Reply slow = Reply::text("late");
  slow.delaySeconds = 30;
  server_.route("GET", "/slow", slow);
  auto a = manager_->GET(server_.url("/slow?n=1"));
  auto b = manager_->GET(server_.url("/slow?n=2"));
  auto c = manager_->GET(server_.url("/slow?n=3"));
  auto logA = watch(a);
  auto logB = watch(b);
  auto logC = watch(c);
  EXPECT_THAT(manager_->operations(), ElementsAre(a, b, c));

  manager_->cancel(b);
  EXPECT_THAT(manager_->operations(), ElementsAre(a, c));
  manager_->cancel(b);  // no longer running: nothing
  EXPECT_THAT(manager_->operations(), ElementsAre(a, c));

  auto quick = manager_->GET(server_.url("/ping"));
  EXPECT_THAT(manager_->operations(), ElementsAre(a, c, quick));
  std::shared_ptr<Log> quickLog;
  ASSERT_TRUE(finish(quick, quickLog));
  EXPECT_THAT(manager_->operations(), ElementsAre(a, c));

  manager_->cancelAll();
  EXPECT_THAT(manager_->operations(), IsEmpty());
  for (const auto& t : {a, b, c}) EXPECT_EQ(t->state(), HttpTransfer::State::Cancelled);

  auto later = manager_->GET(server_.url("/ping"));
  std::shared_ptr<Log> laterLog;
  ASSERT_TRUE(finish(later, laterLog));
  for (const auto& log : {logA, logB, logC}) EXPECT_THAT(log->reports, IsEmpty());
  for (const auto& t : {a, b, c}) EXPECT_EQ(t->state(), HttpTransfer::State::Cancelled);
}

TEST_F(HttpRequestManagerTest, ABurstToOneServerUsesAFewConnectionsAndEveryTransferEnds) {
  // The server holds each request a while and counts those it holds at once.
  struct Count {
    std::mutex mutex;
    int now = 0;
    int most = 0;
  };
  auto count = std::make_shared<Count>();
  server_.routePrefix("GET", "/held", [count](const testing::RecordedRequest&) {
    {
      std::lock_guard lock(count->mutex);
      count->most = std::max(count->most, ++count->now);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    std::lock_guard lock(count->mutex);
    --count->now;
    return Reply::text("held");
  });
  std::vector<std::shared_ptr<HttpTransfer>> transfers;
  std::vector<std::shared_ptr<Log>> logs;
  for (int i = 0; i < 10; ++i) {
    transfers.push_back(manager_->GET(server_.url("/held?n=" + std::to_string(i))));
    logs.push_back(watch(transfers.back()));
  }
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return std::all_of(logs.begin(), logs.end(), [](const auto& log) { return log->ended(); }); },
      kWaitSeconds));
  for (const auto& log : logs) EXPECT_EQ(log->count(Report::Kind::Completion), 1);
  std::lock_guard lock(count->mutex);
  EXPECT_GE(count->most, 2);
  EXPECT_LE(count->most, 6);
  EXPECT_EQ(server_.requests().size(), 10u);
}

TEST_F(HttpRequestManagerTest, CookiesGoOutFromTheStoreAndComeBackIntoIt) {
  struct Row {
    const char* name;
    bool handlesCookies;
  } rows[] = {{"handling cookies", true}, {"cookies turned off", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto store = CookieStorage::sharedHTTPCookieStorage();
    for (const auto& cookie : store->cookies()) store->deleteCookie(cookie);
    store->setCookiesFromResponseHeaders({"sid=s1; Path=/"}, server_.url("/"));
    Reply login = Reply::text("in");
    login.setCookies = {"token=t9; Path=/", "lang=zh; Path=/"};
    server_.route("GET", "/login", login);
    server_.clearRecords();

    auto manager = HttpRequestManager::create();
    manager->setHandlesCookies(row.handlesCookies);
    auto transfer = manager->GET(server_.url("/login"));
    std::shared_ptr<Log> log;
    ASSERT_TRUE(finish(transfer, log));

    const auto request = server_.lastRequest();
    ASSERT_TRUE(request);
    const std::string stored = store->cookieHeaderForURL(server_.url("/any"));
    if (row.handlesCookies) {
      EXPECT_EQ(request->cookie("sid"), "s1");
      EXPECT_EQ(stored, "sid=s1; token=t9; lang=zh");
    } else {
      EXPECT_FALSE(request->header("Cookie"));
      EXPECT_EQ(stored, "sid=s1");
    }
  }
}

TEST_F(HttpRequestManagerTest, ACallersCookieHeaderReplacesTheStoredCookies) {
  auto store = CookieStorage::sharedHTTPCookieStorage();
  store->setCookiesFromResponseHeaders({"sid=s1; Path=/"}, server_.url("/"));
  auto transfer = manager_->GET(server_.url("/ping"), {{"Cookie", "mine=1"}});
  std::shared_ptr<Log> log;
  ASSERT_TRUE(finish(transfer, log));
  const auto request = server_.lastRequest();
  ASSERT_TRUE(request);
  EXPECT_THAT(request->cookies, ElementsAre(std::pair<std::string, std::string>("mine", "1")));
}

TEST_F(HttpRequestManagerTest, DestroyingTheManagerCancelsItsTransfers) {
  Reply slow = Reply::text("late");
  slow.delaySeconds = 30;
  server_.route("GET", "/slow", slow);
  auto transfer = manager_->GET(server_.url("/slow"));
  auto log = watch(transfer);
  manager_.reset();
  EXPECT_EQ(transfer->state(), HttpTransfer::State::Cancelled);

  auto other = HttpRequestManager::create();
  auto later = other->GET(server_.url("/ping"));
  std::shared_ptr<Log> laterLog;
  ASSERT_TRUE(finish(later, laterLog));
  EXPECT_THAT(log->reports, IsEmpty());
}

TEST_F(HttpRequestManagerTest, RepliesPastTheSizeLimitAreStoppedWithAClearError) {
  constexpr std::int64_t kLimit = 1 << 20;
  Reply chunked = Reply::text(std::string(3 << 20, 'c'));
  chunked.gzip = true;  // inflated on the way in, its length unknown beforehand
  struct Row {
    const char* name;
    Reply reply;
    bool fits;
  };
  const std::vector<Row> rows = {
      {"declared length past the limit", Reply::text(std::string(kLimit + 1, 'x')), false},
      // 32 MiB of zeros that arrive as about 32 KiB.
      {"gzip bomb", Reply::gzipBomb(32 << 20), false},
      {"compressed text that inflates past the limit", chunked, false},
      {"exactly the limit", Reply::text(std::string(kLimit, 'x')), true},
  };
  manager_->setMaximumResponseBytes(kLimit);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server_.route("GET", "/sized", row.reply);
    auto transfer = manager_->GET(server_.url("/sized"));
    std::shared_ptr<Log> log;
    ASSERT_TRUE(finish(transfer, log));
    EXPECT_LE(static_cast<std::int64_t>(transfer->body().size()), kLimit);
    if (row.fits) {
      EXPECT_EQ(transfer->state(), HttpTransfer::State::Finished);
      EXPECT_EQ(static_cast<std::int64_t>(transfer->body().size()), kLimit);
      continue;
    }
    ASSERT_EQ(transfer->state(), HttpTransfer::State::Failed);
    EXPECT_EQ(transfer->error()->domain, URLError::kDomain);
    EXPECT_EQ(transfer->error()->code, URLError::kDataLengthExceedsMaximum);
    EXPECT_NE(transfer->error()->description.find(std::to_string(kLimit)), std::string::npos);
  }
}

TEST_F(HttpRequestManagerTest, SetCookieBytesThatAreNotUtf8AreRefusedAndTheReplyStillEnds) {
  Reply reply = Reply::text("ok");
  reply.setCookies = {"good=1; Path=/", "bad\xff=1; Path=/", "worse=\xc3\x28; Path=/"};
  server_.route("GET", "/bytes", reply);
  ::testing::internal::CaptureStderr();
  auto transfer = manager_->GET(server_.url("/bytes"));
  std::shared_ptr<Log> log;
  ASSERT_TRUE(finish(transfer, log));
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(transfer->state(), HttpTransfer::State::Finished);
  EXPECT_NE(report.find("not UTF-8"), std::string::npos) << report;
  auto store = CookieStorage::sharedHTTPCookieStorage();
  EXPECT_EQ(store->cookieHeaderForURL(server_.url("/")), "good=1");
  // The next launch reads a good file.
  CookieStorage relaunched(Sandbox::libraryPath() + "/Cookies/Cookies.json");
  EXPECT_TRUE(relaunched.cookies().empty());  // session cookies stay in memory
  store->setCookiesFromResponseHeaders({"kept=1; Path=/; Max-Age=600"}, server_.url("/"));
  EXPECT_EQ(CookieStorage(Sandbox::libraryPath() + "/Cookies/Cookies.json").cookies().size(), 1u);
}

TEST_F(HttpRequestManagerTest, ManySetCookieHeadersInOneReplyWriteTheCookieFileOnce) {
  Reply reply = Reply::text("ok");
  reply.addCookies(2000, "Path=/; Max-Age=600");
  server_.route("GET", "/crumbs", reply);
  const std::string file = Sandbox::libraryPath() + "/Cookies/Cookies.json";
  ASSERT_TRUE(Files::createDirectory(Sandbox::libraryPath() + "/Cookies").ok());
  testing::FileReplacements replacements(file);
  auto transfer = manager_->GET(server_.url("/crumbs"));
  std::shared_ptr<Log> log;
  ASSERT_TRUE(finish(transfer, log));
  Files::waitForLaterWrites();
  EXPECT_EQ(replacements.count(), 1);
  EXPECT_EQ(CookieStorage(file).cookies().size(), 2000u);
}

}  // namespace
}  // namespace kelvo
