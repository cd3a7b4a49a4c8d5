// The cost of the request pipeline over a bare transfer: N sequential GETs of
// a small JSON reply from the loopback fixture server, once through
// HttpRequestService + AFHttpRequestClient (network thread, main-queue hand-
// back, observable, handler) and once through one bare libcurl easy handle.
// Compare the two "per GET" times; their ratio is the pipeline's overhead.
// "BareCurlGetHandedOver" is the floor of the threading model itself: the
// same bare transfer on a thread of its own, started from and answered to
// the main run loop (one wake-up each way, as the pipeline has); the target
// is the pipeline within 1.1 times that floor. Every bare side reads through
// a receive buffer of the pipeline's size.
// The "LargeReply" pair does the same with one 16 MB reply per iteration:
// there the body's way to the main thread is what costs; the target is the
// pipeline within 1.2 times "BareCurlLargeReplySized", the bare peer that
// makes room for the declared length as the pipeline does.
// The server keeps connections alive, matches paths exactly, compresses and
// records nothing, so the time is the clients' and not the server's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <curl/curl.h>
#include <sys/resource.h>

#include "foundation/http/AFHttpRequestClient.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestService.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/http/HttpRequestTask.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/ServerConfig.h"
#include <httplib.h>
#include "TemporarySandboxMain.h"

namespace kelvo {
namespace {

constexpr const char* kPath = "/mobile/bench.json";
constexpr const char* kLargePath = "/mobile/large.txt";
constexpr std::size_t kLargeBytes = 16 << 20;

// The large reply: mostly one letter, with a changing one every 61 bytes,
// so a body that is cut, shifted or repeated in part does not compare equal.
// Made once: a fresh copy for each comparison would hand the allocator's
// pages back and make the next reply's buffer fault them in again.
const std::string& largeBody() {
  static const std::string large = [] {
    std::string made(kLargeBytes, 'x');
    for (std::size_t i = 0; i < made.size(); i += 61) made[i] = static_cast<char>('a' + i % 26);
    return made;
  }();
  return large;
}

class KeepAliveServer {
 public:
  KeepAliveServer() {
    const std::string json = Value{{"result", {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
                                              {"value", {{"id", 42}, {"name", "bench"}}}}}}
                                 .dump();
    const std::string* large = &largeBody();
    // httplib would gzip every text or JSON reply for a client that accepts
    // it, on the server's thread: 16 MB compressed per reply would be the
    // server's time in both clients' figures. The clients still ask for
    // gzip; the server just never takes it up.
    server_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
      // The request object is httplib's own, handed here as const before it
      // decides on the reply's encoding.
      const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Get(kPath, [json](const httplib::Request&, httplib::Response& res) {
      res.set_content(json, "application/json");
    });
    // Sent straight from the one copy, not copied into each reply.
    server_.Get(kLargePath, [large](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(large->size(), "text/plain",
                               [large](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 return sink.write(large->data() + offset, length);
                               });
    });
    server_.set_keep_alive_max_count(1000000);
    server_.set_tcp_nodelay(true);  // headers and body go out as they are written
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) std::abort();
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

KeepAliveServer& server() {
  // Never destroyed: its thread serves until the process ends.
  static auto* instance = new KeepAliveServer;
  return *instance;
}

// Context switches of the whole process so far, both kinds: every wake-up
// of a sleeping thread (client, network thread or server) costs at least one.
long processSwitches() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw + usage.ru_nivcsw;
}

// Items are GETs; "time_per_get" is the mean time of one, "switches_per_get"
// the context switches each cost since `switchesBefore` (taken just before
// the timed loop).
void reportPerGet(benchmark::State& state, std::int64_t count, long switchesBefore) {
  const auto gets = static_cast<double>(state.iterations() * count);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["time_per_get"] = benchmark::Counter(gets, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                    benchmark::Counter::OneK::kIs1000);
  state.counters["switches_per_get"] =
      benchmark::Counter(gets > 0 ? static_cast<double>(processSwitches() - switchesBefore) / gets : 0);
}

void BM_PipelineGet(benchmark::State& state) {
  auto client = std::make_shared<AFHttpRequestClient>();
  auto service = std::make_shared<HttpRequestService>();
  service->setHttpClient(client);
  auto caller = std::make_shared<int>(0);
  const std::string url = server().url(kPath);
  const auto count = state.range(0);
  std::size_t bytes = 0;
  const long switchesBefore = processSwitches();
  for (auto _ : state) {
    for (std::int64_t i = 0; i < count; ++i) {
      bool done = false;
      auto task = HttpRequestTask::task();
      task->target = url;
      task->values = {{"page", i}};
      task->setObject(caller);
      task->handler = [&](const std::shared_ptr<HttpRequestObservable>& observable) {
        bytes += observable->source->receiveData.size();
        done = observable->source->requestState == HttpRequestSource::kDone;
      };
      service->startHttpTask(task);
      if (!RunLoop::main().runUntil([&] { return done; }, 10)) {
        state.SkipWithError("a request did not finish");
        return;
      }
    }
  }
  reportPerGet(state, count, switchesBefore);
  benchmark::DoNotOptimize(bytes);
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// An easy handle that appends each reply's body to `body`, asking for the
// encodings the pipeline asks for and reading through a receive buffer of
// the pipeline's size (libcurl's default is 16 KB: a large reply would take
// more turns of the transfer loop on the bare side alone).
CURL* bareEasy(std::string& body, long timeoutMs) {
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, NetworkThread::kReceiveBufferBytes);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
  return easy;
}

void BM_BareCurlGet(benchmark::State& state) {
  std::string body;
  CURL* easy = bareEasy(body, 10000L);
  const std::string base = server().url(kPath);
  const auto count = state.range(0);
  const long switchesBefore = processSwitches();
  for (auto _ : state) {
    for (std::int64_t i = 0; i < count; ++i) {
      body.clear();
      const std::string url = base + "?page=" + std::to_string(i);
      curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
      long status = 0;
      if (curl_easy_perform(easy) != CURLE_OK ||
          curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
        state.SkipWithError("a request failed");
        curl_easy_cleanup(easy);
        return;
      }
      benchmark::DoNotOptimize(body.data());
    }
  }
  reportPerGet(state, count, switchesBefore);
  curl_easy_cleanup(easy);
}

// A thread that performs each given URL with one bare easy handle and
// answers on the main run loop.
class BareTransferThread {
 public:
  BareTransferThread() : easy_(bareEasy(body_, 10000L)), thread_([this] { serve(); }) {}
  ~BareTransferThread() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    curl_easy_cleanup(easy_);
  }
  // Starts a transfer of `url`; `done(ok)` runs on the main run loop.
  void start(std::string url, std::function<void(bool)> done) {
    {
      std::lock_guard lock(mutex_);
      url_ = std::move(url);
      done_ = std::move(done);
    }
    wake_.notify_one();
  }

 private:
  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !url_.empty(); });
      if (stopping_) return;
      const std::string url = std::exchange(url_, {});
      auto done = std::move(done_);
      lock.unlock();
      body_.clear();
      curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
      long status = 0;
      const bool ok = curl_easy_perform(easy_) == CURLE_OK &&
                      curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
      RunLoop::main().post([done = std::move(done), ok] { done(ok); });
      lock.lock();
    }
  }

  std::string body_;
  CURL* easy_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string url_;
  std::function<void(bool)> done_;
  bool stopping_ = false;
  std::thread thread_;
};

void BM_BareCurlGetHandedOver(benchmark::State& state) {
  BareTransferThread transfers;
  const std::string base = server().url(kPath);
  const auto count = state.range(0);
  const long switchesBefore = processSwitches();
  for (auto _ : state) {
    for (std::int64_t i = 0; i < count; ++i) {
      bool done = false;
      bool ok = false;
      transfers.start(base + "?page=" + std::to_string(i), [&](bool good) {
        ok = good;
        done = true;
      });
      if (!RunLoop::main().runUntil([&] { return done; }, 10) || !ok) {
        state.SkipWithError("a request failed");
        return;
      }
    }
  }
  reportPerGet(state, count, switchesBefore);
}

// Each large-reply benchmark first fetches one reply outside the timing and
// compares it with the served body byte for byte: a client that mangles the
// body has no figure to show.
void BM_PipelineLargeReply(benchmark::State& state) {
  // Services accept a few MiB by default; this reply is larger on purpose.
  ServerConfig::shared()->setMaxReplyBytes(std::int64_t{64} << 20);
  auto client = std::make_shared<AFHttpRequestClient>();
  auto service = std::make_shared<HttpRequestService>();
  service->setHttpClient(client);
  auto caller = std::make_shared<int>(0);
  const std::string url = server().url(kLargePath);
  const std::string& served = largeBody();
  bool compare = true;
  auto fetch = [&] {
    bool done = false;
    bool whole = false;
    auto task = HttpRequestTask::task();
    task->target = url;
    task->setObject(caller);
    task->handler = [&](const std::shared_ptr<HttpRequestObservable>& observable) {
      const Bytes& body = observable->source->receiveData;
      whole = observable->source->requestState == HttpRequestSource::kDone && body.size() == served.size() &&
              (!compare || std::equal(body.begin(), body.end(), served.begin()));
      done = true;
    };
    service->startHttpTask(task);
    return RunLoop::main().runUntil([&] { return done; }, 60) && whole;
  };
  if (!fetch()) {
    state.SkipWithError("the large reply did not arrive whole");
    return;
  }
  compare = false;
  for (auto _ : state) {
    if (!fetch()) {
      state.SkipWithError("the large reply did not arrive whole");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLargeBytes));
}

// The body of a bare large reply. `sized`: room is made for the declared
// length before the first bytes go in, as the pipeline does; otherwise the
// body grows as the bytes arrive.
struct BareBody {
  CURL* easy = nullptr;
  bool sized = false;
  std::string bytes;
};

std::size_t collectBare(char* data, std::size_t size, std::size_t count, void* out) {
  auto* body = static_cast<BareBody*>(out);
  curl_off_t declared = -1;
  if (body->sized && body->bytes.empty() &&
      curl_easy_getinfo(body->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) == CURLE_OK && declared > 0) {
    body->bytes.reserve(static_cast<std::size_t>(declared));
  }
  body->bytes.append(data, size * count);
  return size * count;
}

void bareLargeReply(benchmark::State& state, bool sized) {
  BareBody body;
  body.sized = sized;
  std::string ignored;
  CURL* easy = bareEasy(ignored, 60000L);
  body.easy = easy;
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBare);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  const std::string url = server().url(kLargePath);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  auto fetch = [&] {
    body.bytes.clear();
    body.bytes.shrink_to_fit();  // as the pipeline, start each reply with no buffer
    long status = 0;
    return curl_easy_perform(easy) == CURLE_OK &&
           curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200 &&
           body.bytes.size() == kLargeBytes;
  };
  if (!fetch() || body.bytes != largeBody()) {
    state.SkipWithError("the large reply failed");
  } else {
    for (auto _ : state) {
      if (!fetch()) {
        state.SkipWithError("the large reply failed");
        break;
      }
      benchmark::DoNotOptimize(body.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLargeBytes));
  }
  curl_easy_cleanup(easy);
}

// Grows the body as it arrives: each reply pays for copies on the way and,
// as its buffers outgrow what the allocator keeps, for fresh pages.
void BM_BareCurlLargeReply(benchmark::State& state) { bareLargeReply(state, false); }

// The fair peer of the pipeline, which makes room for the declared length
// once: the same here, so the two do the same work per byte.
void BM_BareCurlLargeReplySized(benchmark::State& state) { bareLargeReply(state, true); }

BENCHMARK(BM_BareCurlGet)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareCurlGetHandedOver)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PipelineGet)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareCurlLargeReply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareCurlLargeReplySized)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PipelineLargeReply)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
