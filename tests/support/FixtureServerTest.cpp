/*
 * Exercises FixtureServer end to end through a bare libcurl client, so each test sees the bytes a
 * real HTTP client would receive. Call gathers the options of one request through chained setters,
 * and perform turns them into a fresh easy handle, runs it synchronously and fills an Exchange
 * with curl's result code, the status, the body and the raw header lines. Each test starts its own
 * server and installs routes: canned Reply values, handlers, reply sequences, or a manifest
 * written into the sandbox by writeSandboxFile. It then sends requests and reads back the server's
 * RecordedRequest list. Routes are installed before start() in some tests and after it in others.
 */
#include "support/FixtureServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <strings.h>

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/foundation/Digest.h"
#include "platform/foundation/Json.h"
#include "support/TestSandbox.h"

namespace kelvo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// What a bare libcurl client saw of one exchange.
struct Exchange {
  // curl_easy_perform's result. Anything but CURLE_OK means the transfer failed or ended early,
  // and the other fields then hold only what arrived before that.
  CURLcode code = CURLE_OK;
  // Stays 0 when no status line was received, as with a dropped connection or a client timeout
  // before the reply.
  long status = 0;
  std::string body;
  // Every non-empty header line with its CR/LF stripped, in arrival order and including the status
  // line. Repeated headers such as several Set-Cookie lines stay separate entries.
  std::vector<std::string> headerLines;

  // Returns the value of every line that starts with "name: ", compared case-insensitively, so
  // "Set-Cookie: sid=abc" yields "sid=abc". A line written without the space after the colon is
  // not matched, and an empty vector means the header never came.
  std::vector<std::string> headerValues(const std::string& name) const {
    std::vector<std::string> values;
    const std::string prefix = name + ": ";
    for (const auto& line : headerLines) {
      // The length check skips lines shorter than the prefix before comparing.
      if (line.size() >= prefix.size() && strncasecmp(line.c_str(), prefix.c_str(), prefix.size()) == 0) {
        values.push_back(line.substr(prefix.size()));
      }
    }
    return values;
  }
};

// One request of the bare client; built with the chained setters.
struct Call {
  // Any method other than HEAD goes out verbatim through CURLOPT_CUSTOMREQUEST, and that includes
  // the default GET.
  std::string method = "GET";
  // When set, this is sent as the raw request body with its exact size. Unless a header overrides
  // it, curl then labels the body as a URL-encoded form, which
  // ManifestRoutesMayAnswerByQueryOrFormValues relies on.
  std::optional<std::string> body;
  // Raw "Name: value" lines handed to curl unchanged, so a test can replace curl's own
  // Content-Type or send a Cookie header.
  std::vector<std::string> headers;
  // Applies to the whole transfer in milliseconds; PlaysEachFault lowers it to 300 so the client
  // gives up before a delayed reply.
  long timeoutMs = 10000;  // a safety net, never what a test waits for
  // Makes curl advertise gzip and decode a gzip response. Without it a compressed body arrives as
  // the raw compressed bytes.
  bool acceptEncoding = false;
  // Builds a multipart body on the handle; perform() frees it.
  std::function<curl_mime*(CURL*)> mime;

  // Every setter returns the same Call, so a request can be built in one expression on a
  // temporary, as postForm does.
  Call& withMethod(std::string value) {
    method = std::move(value);
    return *this;
  }
  Call& withBody(std::string value) {
    body = std::move(value);
    return *this;
  }
  Call& withHeaders(std::vector<std::string> value) {
    headers = std::move(value);
    return *this;
  }
  Call& withTimeoutMs(long value) {
    timeoutMs = value;
    return *this;
  }
  Call& acceptingGzip() {
    acceptEncoding = true;
    return *this;
  }
  Call& withMime(std::function<curl_mime*(CURL*)> value) {
    mime = std::move(value);
    return *this;
  }
};

// curl write callback that appends each chunk to the Exchange passed as WRITEDATA. Returning the
// full byte count tells curl the chunk was consumed; any other count would abort the transfer.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* exchange) {
  static_cast<Exchange*>(exchange)->body.append(data, size * count);
  return size * count;
}

// curl header callback, called once per line, including the status line and the blank line that
// ends the headers. Trailing CR/LF are stripped and the blank line is dropped, so headerLines
// holds only text.
std::size_t appendHeader(char* data, std::size_t size, std::size_t count, void* exchange) {
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (!line.empty()) static_cast<Exchange*>(exchange)->headerLines.push_back(line);
  return size * count;
}

// Runs one request synchronously on its own easy handle, so separate calls never share a
// connection. It returns whatever arrived even when the transfer failed.
Exchange perform(const std::string& url, const Call& call = Call()) {
  // The function-local static runs curl_global_init once, on the first call. Later calls only
  // re-check that first outcome.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  EXPECT_TRUE(initialised);
  Exchange exchange;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Keeps curl from using signals for its timeouts, because several tests call perform from more
  // than one thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, call.timeoutMs);
  // HEAD needs CURLOPT_NOBODY rather than a custom method, or curl would wait for a body the
  // server never sends.
  if (call.method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
  }
  if (call.body) {
    // POSTFIELDS keeps a pointer rather than a copy. call is held by reference for the whole
    // function, so the data outlives curl_easy_perform.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body->data());
    // An explicit size lets a body hold NUL bytes; without it curl would measure the data as a C
    // string.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body->size()));
  }
  if (call.acceptEncoding) curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_slist* headers = nullptr;
  // curl_slist_append copies each string, so the list owns its entries until curl_slist_free_all
  // at the end.
  for (const auto& header : call.headers) headers = curl_slist_append(headers, header.c_str());
  // With no headers given the list is null, and curl then sends only its default headers.
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
  // The mime builder needs the handle, so it can only run after curl_easy_init. A Call without a
  // builder leaves mime null, and curl_mime_free accepts that.
  curl_mime* mime = call.mime ? call.mime(curl) : nullptr;
  if (mime) curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
  exchange.code = curl_easy_perform(curl);
  // Read even after a failed transfer; it stays 0 when no status line came.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &exchange.status);
  // The handle is cleaned up first because it still points at the mime body and the header list,
  // which are freed afterwards.
  curl_easy_cleanup(curl);
  curl_mime_free(mime);
  curl_slist_free_all(headers);
  return exchange;
}

// A POST of `body` as an URL-encoded form.
Exchange postForm(const std::string& url, const std::string& body) {
  // The explicit Content-Type replaces the one curl would add, so the server sees a plain
  // URL-encoded form.
  return perform(url, Call()
                          .withMethod("POST")
                          .withHeaders({"Content-Type: application/x-www-form-urlencoded"})
                          .withBody(body));
}

// Writes contents byte for byte under the test sandbox and returns the full path, ready for
// loadManifest. Parent directories are created for nested names such as "demo/files/logo.png", and
// an existing file of that name is overwritten.
std::string writeSandboxFile(const std::string& name, const std::string& contents) {
  std::string path = sandboxRoot() + "/" + name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Binary mode keeps the bytes unchanged. The stream is a temporary, so it is flushed and closed
  // at the end of this statement, before the path is returned.
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

// A canned JSON reply keeps its status, is serialised compactly with non-ASCII text unescaped,
// gets a UTF-8 JSON Content-Type, and sends each cookie as its own Set-Cookie line, in order.
TEST(FixtureServer, ServesCannedReplyWithHeadersAndCookies) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  // A status of 201 rather than a default shows the status is passed through as given.
  Reply reply = Reply::json(Value{{"errNo", 0}, {"data", {{"name", "张三"}}}}, 201);
  reply.headers = {{"X-Trace", "t-7"}};
  reply.setCookies = {"sid=abc; Path=/; HttpOnly", "theme=dark; Max-Age=60"};
  server.route("GET", "/mobile/user.json", reply);

  Exchange got = perform(server.url("/mobile/user.json"));

  ASSERT_EQ(got.code, CURLE_OK);
  EXPECT_EQ(got.status, 201);
  EXPECT_EQ(got.body, R"({"errNo":0,"data":{"name":"张三"}})");
  EXPECT_THAT(got.headerValues("Content-Type"), ElementsAre("application/json; charset=utf-8"));
  EXPECT_THAT(got.headerValues("X-Trace"), ElementsAre("t-7"));
  EXPECT_THAT(got.headerValues("Set-Cookie"), ElementsAre("sid=abc; Path=/; HttpOnly", "theme=dark; Max-Age=60"));
}

// Three requests find no route: an unknown path, a routed path with another method, and a longer
// path under an exact route. Each gets a 404 whose JSON body names the requested path.
TEST(FixtureServer, AnswersUnroutedRequestsWithJson404) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  server.route("GET", "/only/get", Reply::text("ok"));

  for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
           {"GET", "/nowhere"}, {"POST", "/only/get"}, {"GET", "/only/get/more"}}) {
    SCOPED_TRACE(method + " " + path);
    Call call = Call().withMethod(method);
    // The POST row carries a one-byte body so it goes out as a complete POST with a length.
    if (method == "POST") call.withBody("x");
    Exchange got = perform(server.url(path), call);
    ASSERT_EQ(got.code, CURLE_OK);
    EXPECT_EQ(got.status, 404);
    // If the body is not a JSON object, the ASSERT message prints it raw.
    Value body = Value::parse(got.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << got.body;
    EXPECT_EQ(body.value("path", ""), path);
  }
}

// A server that keeps connections alive serves a client's requests on one
// connection; one that does not closes it after each.
TEST(FixtureServer, KeepsAConnectionForTheNextRequestWhenAsked) {
  // The same three requests run once against a keep-alive server and once against a default one.
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept alive" : "one request a connection");
    FixtureServer server;
    // Set before start().
    if (keep) server.keepConnectionsAlive(5, 64);
    ASSERT_TRUE(server.start());
    server.route("GET", "/a", Reply::text("ok"));
    // One easy handle serves all three requests, so curl can reuse its connection whenever the
    // server leaves it open.
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, server.url("/a").c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Unary + turns the capture-less lambda into a plain function pointer, which curl's variadic
    // setopt needs. The lambda discards the body but reports every byte as consumed.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void*) {
      return size * count;
    });
    std::vector<long> connects;
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
      long made = 0;
      // CURLINFO_NUM_CONNECTS counts the new connections the latest transfer made: 1 for a fresh
      // connection, 0 for a reused one.
      curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &made);
      connects.push_back(made);
    }
    curl_easy_cleanup(curl);
    // Kept alive, only the first transfer connects, giving {1, 0, 0}. Otherwise each transfer
    // connects anew, giving {1, 1, 1}.
    EXPECT_EQ(connects, keep ? std::vector<long>({1, 0, 0}) : std::vector<long>({1, 1, 1}));
    // Either way, all three requests are recorded.
    EXPECT_EQ(server.requestsTo("/a").size(), 3u);
  }
}

// With a 1024-byte limit, a body of exactly 1024 bytes is served, while 1025 bytes and 4 MiB each
// get 413. Only the accepted request is recorded.
TEST(FixtureServer, RefusesABodyAboveItsLimitUnreadAndUnrecorded) {
  FixtureServer server;
  server.limitBodies(1024);
  server.route("POST", "/post", Reply::text("kept"));
  ASSERT_TRUE(server.start().ok());
  // Each row pairs a body size with the expected status; 4 << 20 is 4 MiB, far above the limit.
  struct Row {
    std::size_t size;
    long status;
  } rows[] = {{1024, 200}, {1025, 413}, {4 << 20, 413}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.size);
    EXPECT_EQ(perform(server.url("/post"), Call().withMethod("POST").withBody(std::string(row.size, 'x'))).status,
              row.status);
  }
  // The two refused posts leave no record.
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].body.size(), 1024u);
}

// Routes are chosen by specificity. An exact path beats any prefix, a route for the method beats a
// kAnyMethod one at the same level, and a longer prefix beats a shorter one. Registering the same
// method and path again replaces the earlier reply.
TEST(FixtureServer, PicksTheMostSpecificRoute) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  server.routePrefix(FixtureServer::kAnyMethod, "/", Reply::text("any root"));
  server.routePrefix(FixtureServer::kAnyMethod, "/img/", Reply::text("any img"));
  server.routePrefix("GET", "/img/", Reply::text("get img"));
  server.routePrefix("GET", "/img/big/", Reply::text("get big img"));
  server.route(FixtureServer::kAnyMethod, "/img/logo.png", Reply::text("any logo"));
  server.route("GET", "/img/logo.png", Reply::text("first get logo"));
  server.route("GET", "/img/logo.png", Reply::text("get logo"));  // replaces the one above

  struct Row {
    const char* name;
    const char* method;
    const char* path;
    const char* expected;
  };
  const Row rows[] = {
      {"exact route of the method beats every other", "GET", "/img/logo.png", "get logo"},
      {"exact any-method route beats prefixes", "DELETE", "/img/logo.png", "any logo"},
      {"longer prefix wins", "GET", "/img/big/a.png", "get big img"},
      {"prefix of the method beats any-method prefix of equal length", "GET", "/img/a.png", "get img"},
      {"any-method prefix for other methods", "PUT", "/img/a.png", "any img"},
      {"shortest prefix catches the rest", "GET", "/other", "any root"},
      {"the query plays no part", "GET", "/img/logo.png?size=2", "get logo"},
  };
  // Each row sends one request and checks which registered reply answered it.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Exchange got = perform(server.url(row.path), Call().withMethod(row.method));
    ASSERT_EQ(got.code, CURLE_OK);
    EXPECT_EQ(got.body, row.expected);
  }
}

// The record keeps target, path and query exactly as sent, escapes included, and decodes only
// queryParams. There, '+' becomes a space, valid escapes are decoded, a malformed escape such as
// %zz stays literal, and a key without '=' gets an empty value.
TEST(FixtureServer, RecordsQueryHeadersAndCookiesAsSent) {
  FixtureServer server;
  ASSERT_TRUE(server.start());

  const std::string target = "/a%20b/q.json?tag=%E4%B8%AD+x&tag=2&flag&empty=&bad=%zz&plus=1%2B1";
  // The Cookie header holds a value containing '=', a quoted value and a doubled space. The
  // expected cookies show values split at the first '=' only, quotes kept and the extra space
  // trimmed.
  Exchange got =
      perform(server.url(target),
              Call().withHeaders({"X-Mixed-Case: Value 1", "Cookie: sid=abc=def; theme=\"dark\";  lang=zh"}));
  ASSERT_EQ(got.code, CURLE_OK);

  auto request = server.lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "GET");
  EXPECT_EQ(request->target, target);
  EXPECT_EQ(request->path, "/a%20b/q.json");
  EXPECT_EQ(request->query, "tag=%E4%B8%AD+x&tag=2&flag&empty=&bad=%zz&plus=1%2B1");
  EXPECT_THAT(request->queryParams, ElementsAre(Pair("tag", "中 x"), Pair("tag", "2"), Pair("flag", ""),
                                                Pair("empty", ""), Pair("bad", "%zz"), Pair("plus", "1+1")));
  // queryParam gives the first value of a repeated key and nullopt for an absent one.
  EXPECT_EQ(request->queryParam("tag"), "中 x");
  EXPECT_EQ(request->queryParam("missing"), std::nullopt);
  // Header lookup ignores the case of the name.
  EXPECT_EQ(request->header("x-mixed-case"), "Value 1");
  EXPECT_EQ(request->header("X-MIXED-CASE"), "Value 1");
  EXPECT_EQ(request->header("Remote_Addr"), std::nullopt) << "headers the server library adds are not recorded";
  EXPECT_THAT(request->cookies, ElementsAre(Pair("sid", "abc=def"), Pair("theme", "\"dark\""), Pair("lang", "zh")));
  EXPECT_EQ(request->cookie("lang"), "zh");
}

// A URL-encoded body is kept raw in body and decoded into formFields in order, repeated names
// included. The 20000-byte value shows the server decodes the form itself.
TEST(FixtureServer, RecordsUrlFormFieldsDecoded) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  server.route("POST", "/submit", Reply::json(Value{{"errNo", 0}}));
  // Longer than the 8 KB httplib allows a form it parses itself.
  const std::string longValue(20000, 'q');
  const std::string body = "name=%E5%BC%A0+san&note=a%2Bb%26c&empty=&long=" + longValue + "&name=2";

  // The charset parameter on the Content-Type does not stop the body being decoded as a form.
  Exchange got =
      perform(server.url("/submit"), Call().withMethod("POST").withBody(body).withHeaders(
                                         {"Content-Type: application/x-www-form-urlencoded; charset=UTF-8"}));

  ASSERT_EQ(got.code, CURLE_OK);
  EXPECT_EQ(got.status, 200);
  auto request = server.lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->body, body);
  EXPECT_THAT(request->formFields, ElementsAre(Pair("name", "张 san"), Pair("note", "a+b&c"), Pair("empty", ""),
                                               Pair("long", longValue), Pair("name", "2")));
  // formField, like queryParam, gives the first of a repeated name.
  EXPECT_EQ(request->formField("name"), "张 san");
}

// Each multipart part is recorded with its name, filename, content type and exact bytes, including
// a part without a filename and an empty last part. The raw body is kept as well.
TEST(FixtureServer, RecordsMultipartPartsByteForByte) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  server.route("POST", "/upload", Reply::json(Value{{"errNo", 0}}));
  // Bytes that look like the multipart framing must not end a part early.
  const char kImage[] = "\xff\xd8\0\r\n--\r\n\r\n--x\xff\xd9";
  // Subtracting one from sizeof drops only the array's terminating NUL, so the embedded NUL stays
  // in image. A copy that stopped at the first NUL would cut the data short.
  const std::string image(kImage, sizeof kImage - 1);

  // The builder runs inside perform with that call's handle. It captures image by reference, and
  // image stays alive through the call.
  Exchange got = perform(server.url("/upload"), Call().withMethod("POST").withMime([&](CURL* curl) {
    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, "token");
    curl_mime_data(part, "t 1", CURL_ZERO_TERMINATED);
    part = curl_mime_addpart(mime);
    curl_mime_name(part, "image");
    curl_mime_filename(part, "photo 1.jpg");
    curl_mime_type(part, "image/jpeg");
    curl_mime_data(part, image.data(), image.size());
    part = curl_mime_addpart(mime);
    curl_mime_name(part, "after");
    // An empty part last, right before the closing boundary, must still be recorded with empty
    // data.
    curl_mime_data(part, "", 0);
    return mime;
  }));

  ASSERT_EQ(got.code, CURLE_OK);
  auto request = server.lastRequest();
  ASSERT_TRUE(request);
  ASSERT_EQ(request->parts.size(), 3u);
  EXPECT_EQ(request->parts[0].name, "token");
  EXPECT_EQ(request->parts[0].filename, "");
  EXPECT_EQ(request->parts[0].data, "t 1");
  EXPECT_EQ(request->parts[1].name, "image");
  EXPECT_EQ(request->parts[1].filename, "photo 1.jpg");
  EXPECT_EQ(request->parts[1].contentType, "image/jpeg");
  EXPECT_EQ(request->parts[1].data, image);
  EXPECT_EQ(request->parts[2].name, "after");
  EXPECT_EQ(request->parts[2].data, "");
  // part returns a pointer into parts, or null for a name that was not sent.
  ASSERT_NE(request->part("image"), nullptr);
  EXPECT_EQ(request->part("image")->data, image);
  EXPECT_EQ(request->part("missing"), nullptr);
  EXPECT_NE(request->body.find(image), std::string::npos) << "the raw body is kept too";
  EXPECT_THAT(request->header("Content-Type").value_or(""), ::testing::StartsWith("multipart/form-data; boundary="));
}

// A run of uploads must not hold every body it was sent: the handler and
// the observer get a large request whole, the record keeps its fields,
// sizes and digests but not its bytes.
TEST(FixtureServer, KeepsNoLargeBodyInItsRecordsWhileHandlersGetItWhole) {
  FixtureServer server;
  std::string handled;
  std::size_t observed = 0;
  // The handler copies the image part, so the test can check it received the full 1 MiB.
  server.route("POST", "/upload", [&](const RecordedRequest& request) {
    if (const auto* part = request.part("image")) handled = part->data;
    return Reply::json(Value{{"errNo", 0}});
  });
  // The observer sees the whole raw body, multipart framing included, which is why observed must
  // exceed the image size.
  server.observe([&](const RecordedRequest& request) { observed = request.body.size(); });
  ASSERT_TRUE(server.start());
  // 1 << 20 bytes, which is 1 MiB, large enough that the record drops the body.
  const std::string image(1 << 20, '\xab');
  ASSERT_EQ(perform(server.url("/upload?kind=photo"), Call().withMethod("POST").withMime([&](CURL* curl) {
              curl_mime* mime = curl_mime_init(curl);
              curl_mimepart* part = curl_mime_addpart(mime);
              curl_mime_name(part, "token");
              curl_mime_data(part, "t 1", CURL_ZERO_TERMINATED);
              part = curl_mime_addpart(mime);
              curl_mime_name(part, "image");
              curl_mime_filename(part, "photo.jpg");
              curl_mime_data(part, image.data(), image.size());
              return mime;
            })).code,
            CURLE_OK);

  EXPECT_EQ(handled, image);
  EXPECT_GT(observed, image.size());
  const auto request = server.lastRequest();
  ASSERT_TRUE(request);
  // In place of the body, the record keeps its size and a 64-character digest, the length of the
  // SHA-256 hex string used for parts below.
  EXPECT_FALSE(request->bodyKept);
  EXPECT_EQ(request->body, "");
  EXPECT_EQ(request->bodySize, observed);
  EXPECT_EQ(request->bodyDigest.size(), 64u);
  EXPECT_EQ(request->queryParam("kind"), "photo");
  ASSERT_EQ(request->parts.size(), 2u);
  // The small token part keeps its data in the record.
  EXPECT_EQ(request->parts[0].data, "t 1");
  EXPECT_EQ(request->parts[1].filename, "photo.jpg");
  // The large part's bytes are dropped too, but its size and SHA-256 hex digest remain, so a test
  // can still check what was uploaded.
  EXPECT_EQ(request->parts[1].data, "");
  EXPECT_EQ(request->parts[1].size, image.size());
  EXPECT_EQ(request->parts[1].digest, Digest::sha256Hex(std::string_view(image)));
}

// Of a large form, the short values stay readable and the long one is
// dropped; a body at the limit is kept whole.
TEST(FixtureServer, KeepsTheShortFieldsOfALargeFormAndAWholeBodyAtTheLimit) {
  FixtureServer server;
  server.route("POST", "/form", Reply::text("ok"));
  ASSERT_TRUE(server.start());
  // "a=1&picture=" and "&b=2" add 16 bytes to kKeptBodyBytes, so this body is 16 bytes over the
  // kept size. Fields a and b stay readable while picture is recorded empty.
  const std::string large = "a=1&picture=" + std::string(RecordedRequest::kKeptBodyBytes, 'p') + "&b=2";
  // "c=" plus kKeptBodyBytes - 2 bytes is exactly kKeptBodyBytes long, the largest body kept
  // whole.
  const std::string atLimit = "c=" + std::string(RecordedRequest::kKeptBodyBytes - 2, 'q');
  for (const auto& body : {large, atLimit}) {
    ASSERT_EQ(postForm(server.url("/form"), body).status, 200);
  }
  const auto records = server.requests();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_THAT(records[0].formFields, ElementsAre(Pair("a", "1"), Pair("picture", ""), Pair("b", "2")));
  // bodySize still reports the full length of the dropped body.
  EXPECT_EQ(records[0].bodySize, large.size());
  EXPECT_TRUE(records[1].bodyKept);
  EXPECT_EQ(records[1].body, atLimit);
}

// A form of more fields than a request is taken apart into, or with a
// name longer than one may be, is taken apart up to those bounds in one
// pass; its record holds no more than a record may, its first fields kept.
TEST(FixtureServer, TakesAFormApartWithinItsBoundsAndKeepsASmallRecordOfIt) {
  FixtureServer server;
  std::size_t handledFields = 0;
  std::size_t handledLeftOut = 0;
  std::optional<std::string> afterTheLongName;
  server.route("POST", "/form", [&](const RecordedRequest& request) {
    handledFields = request.formFields.size();
    handledLeftOut = request.leftOut;
    afterTheLongName = request.formField("after");
    return Reply::text("ok");
  });
  ASSERT_TRUE(server.start());
  // One byte over kKeptFieldBytes, so this name is too long to be taken as a field and counts as
  // left out.
  const std::string longName(RecordedRequest::kKeptFieldBytes + 1, 'n');
  std::string body = "a=1&" + longName + "=2&after=3";
  // Appends kMostFields empty fields. After a and after, only kMostFields - 2 of them fit in
  // kMostFields taken fields, so the last two are left out.
  for (std::size_t i = 0; i < RecordedRequest::kMostFields; ++i) body += "&=";
  // The body stays within kKeptBodyBytes, so it is kept and only the field bounds apply.
  ASSERT_LE(body.size(), RecordedRequest::kKeptBodyBytes);
  ASSERT_EQ(postForm(server.url("/form"), body).status, 200);
  // The handler receives exactly kMostFields fields.
  EXPECT_EQ(handledFields, RecordedRequest::kMostFields);
  // The long name, and the empty fields past the bound.
  EXPECT_EQ(handledLeftOut, 1u + 2u);
  // Parsing goes on past the too-long name, so later fields are still found.
  EXPECT_EQ(afterTheLongName, "3");
  const auto record = server.lastRequest();
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->bodyKept);
  // The record is trimmed further than the handler's view so that it fits kKeptRecordBytes.
  EXPECT_LE(record->footprint(), RecordedRequest::kKeptRecordBytes);
  EXPECT_LT(record->formFields.size(), RecordedRequest::kMostFields);
  // Each field the record drops beyond the handler's view adds to leftOut. For example, a record
  // keeping kMostFields - 10 fields has leftOut of 3 + 10.
  EXPECT_EQ(record->leftOut, handledLeftOut + RecordedRequest::kMostFields - record->formFields.size());
  // The first fields survive the trimming.
  EXPECT_EQ(record->formField("a"), "1");
  EXPECT_EQ(record->formField("after"), "3");
}

// The records hold the latest requests within their bound: a long run
// drops its oldest, while the count of requests received goes on.
TEST(FixtureServer, KeepsItsLatestRecordsWithinTheirBound) {
  FixtureServer server;
  server.route("POST", "/form", Reply::text("ok"));
  ASSERT_TRUE(server.start());
  const int posts = 200;
  for (int i = 0; i < posts; ++i) {
    // About 60 KB per body, so 200 posts outgrow the records' bound and the oldest records are
    // dropped.
    const std::string body = "n=" + std::to_string(i) + "&content=" + std::string(60000, 'c');
    ASSERT_EQ(postForm(server.url("/form"), body).status, 200);
  }
  // A wait of 0 checks the count at once. The count covers every request received, so it reaches
  // 200 even though records were dropped.
  EXPECT_TRUE(server.waitForRequestCount(posts, 0));
  const auto records = server.requests();
  ASSERT_FALSE(records.empty());
  EXPECT_LT(records.size(), static_cast<std::size_t>(posts));
  std::size_t held = 0;
  for (const auto& record : records) held += record.footprint();
  // The kept records fill more than half of kKeptRecordsBytes without exceeding it, so eviction
  // does not drop far more than it must.
  EXPECT_LE(held, FixtureServer::kKeptRecordsBytes);
  EXPECT_GT(held, FixtureServer::kKeptRecordsBytes / 2);
  EXPECT_EQ(records.back().formField("n"), std::to_string(posts - 1));
  // The records are the latest consecutive run. With 150 records kept, the first is post 50.
  EXPECT_EQ(records.front().formField("n"), std::to_string(posts - static_cast<int>(records.size())));
  server.clearRecords();
  // clearRecords resets the received count too, so not even one request is seen afterwards.
  EXPECT_FALSE(server.waitForRequestCount(1, 0));
}

// A HEAD is the GET of its path, its headers without the body.
TEST(FixtureServer, AnswersAHeadAsTheGetWithoutTheBody) {
  FixtureServer server;
  server.route("GET", "/voice.mp3", Reply::text("twelve bytes", "audio/mpeg"));
  server.routePrefix("GET", "/files/", Reply::text("a file", "image/png"));
  // /posted has only a POST route, so a HEAD there finds no GET route and gets the headers of the
  // JSON 404.
  server.route("POST", "/posted", Reply::text("posted"));
  ASSERT_TRUE(server.start());
  struct Row {
    const char* path;
    long status;
    const char* type;
    // The expected Content-Length, or null where it is not checked.
    const char* length;
  } rows[] = {
      {"/voice.mp3", 200, "audio/mpeg", "12"},
      {"/files/a.png", 200, "image/png", "6"},
      {"/posted", 404, "application/json", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    const auto head = perform(server.url(row.path), Call().withMethod("HEAD"));
    EXPECT_EQ(head.code, CURLE_OK);
    EXPECT_EQ(head.status, row.status);
    EXPECT_EQ(head.body, "");
    ASSERT_EQ(head.headerValues("Content-Type").size(), 1u);
    // rfind(type, 0) == 0 checks that Content-Type starts with the expected type, which allows a
    // charset parameter after it.
    EXPECT_EQ(head.headerValues("Content-Type")[0].rfind(row.type, 0), 0u) << head.headerValues("Content-Type")[0];
    if (row.length) {
      // HEAD reports the length the GET body would have: "twelve bytes" is 12 bytes and "a file"
      // is 6.
      EXPECT_EQ(head.headerValues("Content-Length"), std::vector<std::string>{row.length});
    }
  }
  // The record keeps HEAD as the method, not the GET route that answered it.
  EXPECT_EQ(server.lastRequest()->method, "HEAD");
}

// A body sent with a Content-Encoding is recorded as received, without decompression, and the
// header is kept.
TEST(FixtureServer, RecordsEncodedRequestBodyUndecoded) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  server.route("POST", "/stat", Reply::json(Value{{"errNo", 0}}));
  // Not even valid gzip: a server that decoded it would fail the request.
  const std::string body("\x1f\x8b not really gzip", 18);

  Exchange got =
      perform(server.url("/stat"), Call().withMethod("POST").withBody(body).withHeaders(
                                       {"Content-Encoding: gzip", "Content-Type: application/octet-stream"}));

  ASSERT_EQ(got.code, CURLE_OK);
  EXPECT_EQ(got.status, 200);
  auto request = server.lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->body, body);
  EXPECT_EQ(request->header("Content-Encoding"), "gzip");
}

// Each fault reply runs against a fresh server. The cases are a long delay against a short client
// timeout, a short delay, a dropped connection, a body cut after 10 bytes under its full
// Content-Length, and a 503 with an HTML body. In every case the request is still recorded.
TEST(FixtureServer, PlaysEachFault) {
  const std::string fullBody = R"({"errNo":0,"data":{"list":[1,2,3,4,5,6,7,8,9]}})";
  struct Row {
    const char* name;
    Reply reply;
    long clientTimeoutMs;
    CURLcode expectedCode;
    long expectedStatus;  // 0 when no status line arrives
    std::string expectedBody;
    std::optional<std::string> expectedContentLength;
  };
  Reply delayed = Reply::json(Value{{"errNo", 0}});
  // 30 seconds, far past the 300 ms client timeout in its row.
  delayed.delaySeconds = 30;
  Reply shortDelay = Reply::json(Value{{"errNo", 0}});
  // 50 ms, well under the client's 10-second timeout.
  shortDelay.delaySeconds = 0.05;
  Reply cut = Reply::text(fullBody, "application/json");
  // Only the first 10 bytes go out while Content-Length declares the full body, so curl reports
  // CURLE_PARTIAL_FILE.
  cut.cutBodyAfter = 10;
  Reply html = Reply::text("<html>Service Unavailable</html>", "text/html", 503);
  const Row rows[] = {
      {"a delay longer than the client waits times the client out", delayed, 300, CURLE_OPERATION_TIMEDOUT, 0, "",
       std::nullopt},
      {"a delay shorter than the client waits is only late", shortDelay, 10000, CURLE_OK, 200, R"({"errNo":0})",
       std::nullopt},
      {"a dropped connection gives the client nothing", Reply::closed(), 10000, CURLE_GOT_NOTHING, 0, "", std::nullopt},
      {"a cut body ends early though its full length was declared", cut, 10000, CURLE_PARTIAL_FILE, 200,
       fullBody.substr(0, 10), std::to_string(fullBody.size())},
      {"a server error with a non-JSON body arrives whole", html, 10000, CURLE_OK, 503,
       "<html>Service Unavailable</html>", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FixtureServer server;
    ASSERT_TRUE(server.start());
    server.route("GET", "/fault", row.reply);

    // The n=1 query lets the record be matched to this request.
    Exchange got = perform(server.url("/fault?n=1"), Call().withTimeoutMs(row.clientTimeoutMs));

    EXPECT_EQ(got.code, row.expectedCode) << curl_easy_strerror(got.code);
    EXPECT_EQ(got.status, row.expectedStatus);
    EXPECT_EQ(got.body, row.expectedBody);
    if (row.expectedContentLength) {
      EXPECT_THAT(got.headerValues("Content-Length"), ElementsAre(*row.expectedContentLength));
    }
    // The client may give up before the server finishes, so the test waits for the count rather
    // than reading the records at once.
    ASSERT_TRUE(server.waitForRequestCount(1, 10)) << "a faulty reply still records its request";
    EXPECT_EQ(server.lastRequest()->queryParam("n"), "1");
  }
}

// A sequence route serves its replies in order, one per request, and keeps repeating the last once
// the list runs out: closed, 500, 200, 200.
TEST(FixtureServer, ServesSequenceInTurnThenRepeatsLast) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  server.route("GET", "/retry", {Reply::closed(), Reply::text("busy", "text/plain", 500), Reply::text("ok")});

  std::vector<std::pair<CURLcode, long>> outcomes;
  for (int i = 0; i < 4; ++i) {
    Exchange got = perform(server.url("/retry"));
    outcomes.emplace_back(got.code, got.status);
  }

  EXPECT_THAT(outcomes,
              ElementsAre(Pair(CURLE_GOT_NOTHING, 0), Pair(CURLE_OK, 500), Pair(CURLE_OK, 200), Pair(CURLE_OK, 200)));
  // The dropped connection still counts as a request to the path.
  EXPECT_EQ(server.requestsTo("/retry").size(), 4u);
}

// Handlers answer from the recorded request. A thrown exception becomes a 500 whose body carries
// its message, and a thrown Reply is sent unchanged.
TEST(FixtureServer, HandlerAnswersFromTheRecordedRequest) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  server.route("POST", "/echo", [](const RecordedRequest& request) {
    return Reply::text(request.formField("q").value_or("none") + "|" + request.cookie("sid").value_or("none"));
  });
  server.route("GET", "/throws", [](const RecordedRequest&) -> Reply { throw std::runtime_error("broken fixture"); });
  server.route("GET", "/refuses", [](const RecordedRequest&) -> Reply { throw Reply::text("refused", "text/plain", 403); });

  Exchange echo = perform(server.url("/echo"),
                          Call()
                              .withMethod("POST")
                              .withBody("q=%E9%A2%98")
                              .withHeaders({"Content-Type: application/x-www-form-urlencoded", "Cookie: sid=42"}));
  Exchange thrown = perform(server.url("/throws"));
  Exchange refused = perform(server.url("/refuses"));

  ASSERT_EQ(echo.code, CURLE_OK);
  // The form value arrives decoded and the cookie is parsed from the request's Cookie header.
  EXPECT_EQ(echo.body, "题|42");
  ASSERT_EQ(thrown.code, CURLE_OK);
  EXPECT_EQ(thrown.status, 500);
  EXPECT_NE(thrown.body.find("broken fixture"), std::string::npos);
  // A thrown reply goes out as it stands.
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.body, "refused");
}

// Only a Reply with gzip set is compressed. A gzip-accepting client decodes it back to the text, a
// client that does not ask still gets compressed bytes, and an unflagged route stays plain even
// for a gzip-accepting client.
TEST(FixtureServer, GzipsOnlyRoutesThatAskForIt) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  // 500 repeated characters compress well, so the compressed body is clearly shorter than the
  // text.
  const std::string text = R"({"errNo":0,"data":")" + std::string(500, 'x') + R"("})";
  Reply gzipped = Reply::text(text, "application/json");
  gzipped.gzip = true;
  server.route("GET", "/gz", gzipped);
  server.route("GET", "/plain", Reply::text(text, "application/json"));

  Exchange decoded = perform(server.url("/gz"), Call().acceptingGzip());
  // No Accept-Encoding here; the server sends the compressed body anyway.
  Exchange raw = perform(server.url("/gz"));
  Exchange plain = perform(server.url("/plain"), Call().acceptingGzip());

  ASSERT_EQ(decoded.code, CURLE_OK);
  EXPECT_EQ(decoded.body, text);
  ASSERT_EQ(raw.code, CURLE_OK);
  EXPECT_THAT(raw.headerValues("Content-Encoding"), ElementsAre("gzip"));
  ASSERT_GE(raw.body.size(), 2u);
  // The raw body begins as a gzip stream does.
  EXPECT_EQ(raw.body.substr(0, 2), "\x1f\x8b");
  EXPECT_LT(raw.body.size(), text.size());
  ASSERT_EQ(plain.code, CURLE_OK);
  EXPECT_TRUE(plain.headerValues("Content-Encoding").empty()) << "the server compresses nothing on its own";
  EXPECT_EQ(plain.body, text);
}

// A manifest route can give a JSON body, or a text body with its own status and Content-Type, plus
// extra headers and cookies, and "*" matches any method. Unset statuses are 200, and Content-Type
// defaults to UTF-8 JSON or UTF-8 plain text.
TEST(FixtureServer, LoadsManifestRoutes) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  const std::string manifest = writeSandboxFile("manifest.json", R"({"routes": [
    {"method": "GET", "path": "/mobile/home.json", "body": {"errNo": 0, "data": {"title": "首页"}},
     "headers": {"X-Demo": "1"}, "setCookies": ["a=b; Path=/", "c=d"]},
    {"method": "POST", "path": "/mobile/ask.json", "status": 502, "bodyText": "<b>bad gateway</b>",
     "contentType": "text/html"},
    {"method": "*", "path": "/ping", "bodyText": "pong"}
  ]})");

  // The Result converts to true on success, which ASSERT_TRUE uses here.
  ASSERT_TRUE(server.loadManifest(manifest));

  Exchange home = perform(server.url("/mobile/home.json"));
  ASSERT_EQ(home.code, CURLE_OK);
  EXPECT_EQ(home.status, 200);
  // Compared as parsed JSON, so key order and spacing do not matter.
  EXPECT_EQ(Value::parse(home.body), (Value{{"errNo", 0}, {"data", {{"title", "首页"}}}}));
  EXPECT_THAT(home.headerValues("Content-Type"), ElementsAre("application/json; charset=utf-8"));
  EXPECT_THAT(home.headerValues("X-Demo"), ElementsAre("1"));
  EXPECT_THAT(home.headerValues("Set-Cookie"), ElementsAre("a=b; Path=/", "c=d"));
  Exchange ask = perform(server.url("/mobile/ask.json"), Call().withMethod("POST").withBody("x=1"));
  EXPECT_EQ(ask.status, 502);
  EXPECT_EQ(ask.body, "<b>bad gateway</b>");
  EXPECT_THAT(ask.headerValues("Content-Type"), ElementsAre("text/html"));
  Exchange ping = perform(server.url("/ping"), Call().withMethod("DELETE"));
  EXPECT_EQ(ping.body, "pong");
  EXPECT_THAT(ping.headerValues("Content-Type"), ElementsAre("text/plain; charset=utf-8"));
}

// A route with a query object matches only when every listed value is found, either in the query
// or in the form fields of a POST. Here the query route for /detail.json answers a match and the
// plain route catches the rest.
TEST(FixtureServer, ManifestRoutesMayAnswerByQueryOrFormValues) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  const std::string manifest = writeSandboxFile("manifest.json", R"({"routes": [
    {"method": "*", "path": "/detail.json", "query": {"id": "7001"}, "bodyText": "seven"},
    {"method": "*", "path": "/detail.json", "bodyText": "any"},
    {"method": "*", "path": "/only.json", "query": {"id": "1", "kind": "a"}, "bodyText": "one a"}
  ]})");
  ASSERT_TRUE(server.loadManifest(manifest));
  EXPECT_EQ(perform(server.url("/detail.json?id=7001")).body, "seven");
  // No Content-Type header, so curl's URL-encoded default applies and id is read from the form.
  EXPECT_EQ(perform(server.url("/detail.json"), Call().withMethod("POST").withBody("id=7001")).body, "seven");
  EXPECT_EQ(perform(server.url("/detail.json?id=7003")).body, "any");
  EXPECT_EQ(perform(server.url("/only.json?id=1&kind=a")).body, "one a");
  // Only one of the two values is given, and /only.json has no route without a query, so nothing
  // matches.
  EXPECT_EQ(perform(server.url("/only.json?id=1")).status, 404) << "every value must match";

  // Query values must be strings; a number makes the whole manifest fail to load.
  const std::string bad = writeSandboxFile("bad.json", R"({"routes": [
    {"method": "*", "path": "/x", "query": {"id": 7}, "bodyText": "x"}]})");
  EXPECT_FALSE(server.loadManifest(bad).ok());
}

TEST(FixtureServer, ManifestBodiesSayTheServersAddressAndServeFiles) {
  // A body file with bytes that are not text, and a page beside it.
  const std::string bytes("\x89PNG\0\xff${baseUrl}", 12);
  writeSandboxFile("demo/files/logo.png", bytes);
  writeSandboxFile("demo/files/a.html", "<p>a</p>");
  const std::string manifest = writeSandboxFile("demo/manifest.json", R"({"routes": [
    {"method": "GET", "path": "/list.json", "body": {"src": "${baseUrl}/a.html", "both": ["${baseUrl}", "${baseUrl}"]}},
    {"method": "GET", "path": "/link", "bodyText": "see ${baseUrl}/x"},
    {"method": "GET", "path": "/logo", "bodyFile": "files/logo.png"},
    {"method": "GET", "path": "/a.html", "bodyFile": "files/a.html"},
    {"method": "GET", "path": "/a.bin", "bodyFile": "files/a.html", "contentType": "text/x-demo"},
    {"method": "GET", "path": "/turns", "replies": [{"bodyText": "first at ${baseUrl}"},
                                                    {"status": 503, "bodyFile": "files/a.html"}]}
  ]})");
  // Loaded before the server listens: the address is filled in as replies go out.
  FixtureServer server;
  ASSERT_TRUE(server.loadManifest(manifest));
  ASSERT_TRUE(server.start());

  // A JSON string or text body containing ${baseUrl} gets this address as each reply goes out.
  const std::string base = server.baseUrl();
  EXPECT_EQ(Value::parse(perform(server.url("/list.json")).body),
            (Value{{"src", base + "/a.html"}, {"both", {base, base}}}));
  EXPECT_EQ(perform(server.url("/link")).body, "see " + base + "/x");
  const Exchange logo = perform(server.url("/logo"));
  EXPECT_EQ(logo.body, bytes);
  EXPECT_THAT(logo.headerValues("Content-Type"), ElementsAre("image/png"));
  const Exchange page = perform(server.url("/a.html"));
  EXPECT_EQ(page.body, "<p>a</p>");
  EXPECT_THAT(page.headerValues("Content-Type"), ElementsAre("text/html; charset=utf-8"));
  EXPECT_THAT(perform(server.url("/a.bin")).headerValues("Content-Type"), ElementsAre("text/x-demo"));
  // The first reply of /turns has the address filled in; every later request gets the last reply,
  // a 503 with the file.
  EXPECT_EQ(perform(server.url("/turns")).body, "first at " + base);
  for (int later = 0; later < 2; ++later) {
    const Exchange turn = perform(server.url("/turns"));
    EXPECT_EQ(turn.status, 503);
    EXPECT_EQ(turn.body, "<p>a</p>");
  }
}

// Each body is served as the JSON the manifest holds, however tricky its strings, escapes and
// nesting. A "routes" key nested elsewhere is not taken for the route list.
TEST(FixtureServer, ManifestBodiesComeOutAsTheManifestHasThem) {
  // Bodies whose text holds what ends a value elsewhere: quotes, brackets
  // and commas in strings, escapes, nesting, bare values last in their object.
  const char* const bodies[] = {
      R"({"a": "}", "b": "]", "c": "\"},{\"", "d": "\\", "e": [1, [2, {"f": null}]], "g": true})",
      R"(["x,y", -1.5e3, false, {}, []])",
      R"({"\u00e9t\u00e9": "\u4e2d\\\"", "key with } and ]": {"z": 0}})",
      R"("just a string, with a comma")",
      R"(12)",
  };
  std::string routes;
  for (std::size_t i = 0; i < std::size(bodies); ++i) {
    // Odd spacing around each body, with the method key after it, means a body's end cannot be
    // found by a simple text pattern.
    routes += std::string(i ? "," : "") + "\n {\"path\": \"/b" + std::to_string(i) + "\", \"body\" :\n " + bodies[i] +
              " , \"method\": \"GET\"}";
  }
  // A decoy "routes" under another key comes first; only the top-level array holds routes.
  const std::string manifest = writeSandboxFile("manifest.json", "{\"other\": {\"routes\": 1}, \"routes\": [" + routes + "]}");
  FixtureServer server;
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(server.loadManifest(manifest));
  for (std::size_t i = 0; i < std::size(bodies); ++i) {
    SCOPED_TRACE(bodies[i]);
    const Exchange served = perform(server.url("/b" + std::to_string(i)));
    EXPECT_EQ(served.status, 200);
    // The expected text is the body re-serialised by Value, so the served body matches dump()'s
    // compact output, not the manifest's spacing.
    EXPECT_EQ(served.body, Value::parse(bodies[i]).dump());
  }
}

// A bodyFile is read as the reply goes out. Once the file is removed after loading, the route
// answers 500 with a body naming the file.
TEST(FixtureServer, ABodyFileGoneAfterLoadingIsAnErrorReplyThatNamesIt) {
  writeSandboxFile("gone/page.html", "<p>page</p>");
  const std::string manifest = writeSandboxFile("gone/manifest.json", R"({"routes": [
    {"method": "GET", "path": "/page", "bodyFile": "page.html"}]})");
  FixtureServer server;
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(server.loadManifest(manifest));
  std::filesystem::remove(sandboxRoot() + "/gone/page.html");

  const Exchange page = perform(server.url("/page"));

  EXPECT_EQ(page.status, 500);
  EXPECT_THAT(page.body, ::testing::HasSubstr("page.html"));
}

TEST(FixtureServer, RejectsMalformedManifestsAddingNoRoute) {
  struct Row {
    const char* name;
    std::optional<std::string> contents;  // nullopt: no file at all
    long expectedCode;
  };
  // Each invalid manifest starts with a valid route to /first, which must not be added.
  const std::string first = R"({"method": "GET", "path": "/first", "bodyText": "first"})";
  // The rows cover an unreadable file, JSON that does not parse, and manifests invalid in
  // structure, types, ranges, conflicting bodies, unknown or misplaced keys, or a bodyFile absent
  // at load time.
  const Row rows[] = {
      {"missing file", std::nullopt, FixtureServer::kManifestUnreadableError},
      {"truncated JSON", R"({"routes": [)" + first, FixtureServer::kManifestNotJsonError},
      {"routes not an array", R"({"routes": {"method": "GET"}})", FixtureServer::kManifestInvalidError},
      {"no method", R"({"routes": [)" + first + R"(, {"path": "/x"}]})", FixtureServer::kManifestInvalidError},
      {"path without slash", R"({"routes": [)" + first + R"(, {"method": "GET", "path": "x"}]})",
       FixtureServer::kManifestInvalidError},
      {"status out of range", R"({"routes": [)" + first + R"(, {"method": "GET", "path": "/x", "status": 99}]})",
       FixtureServer::kManifestInvalidError},
      {"status as text", R"({"routes": [)" + first + R"(, {"method": "GET", "path": "/x", "status": "200"}]})",
       FixtureServer::kManifestInvalidError},
      {"both bodies", R"({"routes": [)" + first + R"(, {"method": "GET", "path": "/x", "body": 1, "bodyText": "1"}]})",
       FixtureServer::kManifestInvalidError},
      {"text and file", R"({"routes": [)" + first + R"(, {"method": "GET", "path": "/x", "bodyText": "1", "bodyFile": "a"}]})",
       FixtureServer::kManifestInvalidError},
      {"missing body file", R"({"routes": [)" + first + R"(, {"method": "GET", "path": "/x", "bodyFile": "absent.html"}]})",
       FixtureServer::kManifestInvalidError},
      {"replies beside a reply",
       R"({"routes": [)" + first + R"(, {"method": "GET", "path": "/x", "status": 200, "replies": [{}]}]})",
       FixtureServer::kManifestInvalidError},
      {"no replies", R"({"routes": [)" + first + R"(, {"method": "GET", "path": "/x", "replies": []}]})",
       FixtureServer::kManifestInvalidError},
      {"route key in a reply",
       R"({"routes": [)" + first + R"(, {"method": "GET", "path": "/x", "replies": [{"path": "/y"}]}]})",
       FixtureServer::kManifestInvalidError},
      {"misspelt key", R"({"routes": [)" + first + R"(, {"method": "GET", "path": "/x", "bodytext": "1"}]})",
       FixtureServer::kManifestInvalidError},
      {"header value not text",
       R"({"routes": [)" + first + R"(, {"method": "GET", "path": "/x", "headers": {"A": 1}}]})",
       FixtureServer::kManifestInvalidError},
      {"cookie not text", R"({"routes": [)" + first + R"(, {"method": "GET", "path": "/x", "setCookies": [1]}]})",
       FixtureServer::kManifestInvalidError},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FixtureServer server;
    ASSERT_TRUE(server.start());
    // A row with no contents points at a path that is never written, so the file is missing.
    const std::string path =
        row.contents ? writeSandboxFile("bad.json", *row.contents) : sandboxRoot() + "/absent.json";

    Result<void> loaded = server.loadManifest(path);

    // The Result is false on failure, and error() then holds its domain, code and description.
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().domain, FixtureServer::kErrorDomain);
    EXPECT_EQ(loaded.error().code, row.expectedCode);
    EXPECT_FALSE(loaded.error().description.empty());
    // The valid /first route before the fault was not added.
    EXPECT_EQ(perform(server.url("/first")).status, 404);
  }
}

// Records come back in arrival order, requestsTo filters them by path regardless of the query, and
// clearRecords empties them while later requests are recorded again.
TEST(FixtureServer, KeepsRecordsInOrderAndClearsThem) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  // With no requests yet, lastRequest is empty and a zero-wait count of 1 fails.
  EXPECT_FALSE(server.lastRequest());
  EXPECT_FALSE(server.waitForRequestCount(1, 0));

  // No routes are set, so each of these gets a 404 but is still recorded.
  perform(server.url("/a?i=1"));
  perform(server.url("/b?i=2"));
  perform(server.url("/a?i=3"));

  std::vector<std::string> targets;
  for (const auto& request : server.requests()) targets.push_back(request.target);
  EXPECT_THAT(targets, ElementsAre("/a?i=1", "/b?i=2", "/a?i=3"));
  auto toA = server.requestsTo("/a");
  ASSERT_EQ(toA.size(), 2u);
  EXPECT_EQ(toA[1].queryParam("i"), "3");
  EXPECT_EQ(server.lastRequest()->target, "/a?i=3");

  server.clearRecords();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(server.lastRequest());
  perform(server.url("/c"));
  EXPECT_EQ(server.lastRequest()->path, "/c");
  EXPECT_EQ(server.requests().size(), 1u);
}

// Twelve threads each send one request at the same time. All must succeed, and all twelve paths
// must be recorded; they are compared sorted because arrival order between threads is not fixed.
TEST(FixtureServer, RecordsConcurrentRequestsFromManyThreads) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  server.routePrefix("GET", "/n/", Reply::text("ok"));
  constexpr int kClients = 12;

  std::vector<std::thread> clients;
  // Each thread writes only its own slot. CURLE_FAILED_INIT marks a slot that was never written.
  std::vector<CURLcode> codes(kClients, CURLE_FAILED_INIT);
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] { codes[i] = perform(server.url("/n/" + std::to_string(i))).code; });
  }
  for (auto& client : clients) client.join();

  EXPECT_THAT(codes, ::testing::Each(CURLE_OK));
  ASSERT_TRUE(server.waitForRequestCount(kClients, 10));
  std::vector<std::string> paths;
  for (const auto& request : server.requests()) paths.push_back(request.path);
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> expected;
  for (int i = 0; i < kClients; ++i) expected.push_back("/n/" + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(paths, expected);
}

// stop() ends a reply's pending delay: the waiting client gets the body at once instead of after
// 600 seconds.
TEST(FixtureServer, StopEndsPendingDelays) {
  FixtureServer server;
  ASSERT_TRUE(server.start());
  Reply slow = Reply::text("late");
  slow.delaySeconds = 600;
  server.route("GET", "/slow", slow);

  Exchange got;
  // The client would give up long before the delay ends; only stop() can
  // bring the reply in time.
  std::thread client([&] { got = perform(server.url("/slow"), Call().withTimeoutMs(60000)); });
  // stop() is called only once the request has reached the server, so the delay is already
  // running.
  EXPECT_TRUE(server.waitForRequestCount(1, 10));
  server.stop();
  // The client thread ends once the reply that stop() released has arrived.
  client.join();

  EXPECT_EQ(got.code, CURLE_OK) << curl_easy_strerror(got.code);
  EXPECT_EQ(got.body, "late");
}

}  // namespace
}  // namespace kelvo::testing
