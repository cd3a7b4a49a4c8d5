// The demo server's memory under the ways a client may post to it: each
// repetition starts a server of its own in a child process, set up as the
// host sets up its demo (connections kept, bodies up to 32 MB, the demo
// service's routes over a store in a folder of its own), and posts to one
// of the service's routes, each post over a connection of its own as
// separate clients would. The counter that matters is how far the child's
// peak resident size grew over the posts: a server that keeps what it is
// sent, or takes it apart into more than it was, grows in every
// repetition. The patterns:
//   pictures      1,000 multipart posts of a 1 MB picture
//   forms         2,000 form posts of 60 KB, each kept whole once
//   empty fields  20 posts of 1 MB of empty form fields ("=&=&...")
//   long names    3 posts of one form field with a 30 MB name
// The target: at most 64 MB of growth in each (a body of 30 MB is held
// while its request is served; the records hold at most 16 MB).
//   build-bench/bench/bench_fixture_uploads
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include "DemoService.h"
#include "platform/foundation/Json.h"
#include "support/FixtureServer.h"

namespace {

using kelvo::testing::FixtureServer;
using kelvo::testing::RecordedRequest;
using kelvo::testing::Reply;

// The demo route posted to: it reads the request's parameters and keeps
// nothing of them.
constexpr const char* kPostedPath = "/mobile/browseDailyPapers.json";

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// A figure of /proc/PID/status ("VmRSS", "VmHWM") in megabytes.
double statusMegabytes(pid_t pid, const char* name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string prefix = std::string(name) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  }
  return 0;
}

// What the child's records hold when the posts are done.
struct Held {
  std::size_t records = 0;
  std::size_t bytes = 0;
};

bool readWhole(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

void writeWhole(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(fd, bytes, size);
    if (put <= 0) return;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
}

// The child: the server of one repetition. Writes its port (0: it did not
// start) to `out`, serves until `in` closes, then writes what its records
// hold and ends.
[[noreturn]] void serveInChild(int in, int out) {
  std::string folder = (std::filesystem::temp_directory_path() / "kelvo-uploads-XXXXXX").string();
  int port = 0;
  Held held;
  if (mkdtemp(folder.data())) {
    FixtureServer server;
    server.keepConnectionsAlive(2, 64);
    server.limitBodies(32u << 20);
    std::unique_ptr<kelvo::demo::DemoService> service;
    if (server.bind(0)) {
      if (auto started = kelvo::demo::DemoService::start(server, folder + "/store.sqlite", KELVO_DEMO_STARTING_DATA)) {
        service = std::move(*started);
      }
    }
    server.routePrefix(FixtureServer::kAnyMethod, "/", Reply::json(kelvo::Value{{"error", "no route"}}, 404));
    if (service && server.start()) port = server.port();
    writeWhole(out, &port, sizeof port);
    char ignored;
    while (::read(in, &ignored, 1) > 0) {
    }
    const auto records = server.requests();
    held.records = records.size();
    for (const auto& record : records) held.bytes += record.footprint();
    server.stop();
  } else {
    writeWhole(out, &port, sizeof port);
  }
  writeWhole(out, &held, sizeof held);
  std::error_code removed;
  std::filesystem::remove_all(folder, removed);
  std::_Exit(0);
}

// Posts `posts` times to a fresh server in a child process, each post set
// up on a fresh handle by `setUp`; the counters give the child's growth.
void postToAFreshServer(benchmark::State& state, int posts, const std::function<void(CURL*)>& setUp) {
  for (auto _ : state) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
      state.SkipWithError("no pipes");
      return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(toChild[1]);
      ::close(fromChild[0]);
      serveInChild(toChild[0], fromChild[1]);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    int port = 0;
    if (child < 0 || !readWhole(fromChild[0], &port, sizeof port) || port == 0) {
      state.SkipWithError("the server does not start");
      ::close(toChild[1]);
      ::close(fromChild[0]);
      if (child > 0) ::waitpid(child, nullptr, 0);
      return;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + kPostedPath;
    const double peakBefore = statusMegabytes(child, "VmHWM");
    bool failed = false;
    for (int i = 0; i < posts && !failed; ++i) {
      CURL* curl = curl_easy_init();
      curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
      curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
      setUp(curl);
      long status = 0;
      failed = curl_easy_perform(curl) != CURLE_OK ||
               curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200;
      curl_easy_cleanup(curl);
    }
    const double peakAfter = statusMegabytes(child, "VmHWM");
    const double residentAfter = statusMegabytes(child, "VmRSS");
    ::close(toChild[1]);
    Held held;
    readWhole(fromChild[0], &held, sizeof held);
    ::close(fromChild[0]);
    ::waitpid(child, nullptr, 0);
    if (failed) {
      state.SkipWithError("a post failed");
      return;
    }
    state.counters["peak_before_mb"] = peakBefore;
    state.counters["peak_growth_mb"] = peakAfter - peakBefore;
    state.counters["rss_after_mb"] = residentAfter;
    state.counters["records"] = static_cast<double>(held.records);
    state.counters["record_mb"] = static_cast<double>(held.bytes) / (1 << 20);
  }
}

// A form body as it stands, sent as application/x-www-form-urlencoded.
std::function<void(CURL*)> form(const std::string& body) {
  return [&body](CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  };
}

void BM_PicturePosts(benchmark::State& state) {
  const std::string picture(1 << 20, '\x5a');
  curl_mime* mime = nullptr;
  postToAFreshServer(state, static_cast<int>(state.range(0)), [&](CURL* curl) {
    curl_mime_free(mime);
    mime = curl_mime_init(curl);
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, "appType");
    curl_mime_data(part, "1", CURL_ZERO_TERMINATED);
    part = curl_mime_addpart(mime);
    curl_mime_name(part, "file");
    curl_mime_filename(part, "picture.jpg");
    curl_mime_type(part, "image/jpeg");
    curl_mime_data(part, picture.data(), picture.size());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
  });
  curl_mime_free(mime);
}
BENCHMARK(BM_PicturePosts)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FormPosts(benchmark::State& state) {
  const std::string body = "dateOffset=0&content=" + std::string(60000 - 21, 'a');
  postToAFreshServer(state, static_cast<int>(state.range(0)), form(body));
}
BENCHMARK(BM_FormPosts)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EmptyFieldPosts(benchmark::State& state) {
  std::string body;
  while (body.size() < (1u << 20)) body += "=&";
  postToAFreshServer(state, static_cast<int>(state.range(0)), form(body));
}
BENCHMARK(BM_EmptyFieldPosts)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LongFieldNamePosts(benchmark::State& state) {
  const std::string body = std::string(30u << 20, 'n') + "=1";
  postToAFreshServer(state, static_cast<int>(state.range(0)), form(body));
}
BENCHMARK(BM_LongFieldNamePosts)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  curl_global_cleanup();
  return 0;
}
