// Start-up: a fresh start of the application, in a process of its own with
// an empty sandbox, against the host's demo server in the same process, until
// the home screen shows and every request the launch made is answered
// ("Launch"); next to a process that starts the same demo server, reads the
// same bundle files and issues the same requests with one bare libcurl easy
// handle ("Baseline"). Compare the two times: their ratio is what the
// launch's own work costs over the transfers and reads it cannot avoid; the
// target is within 1.2.
// The server sends each reply without waiting for the client's
// acknowledgement of the one before (no Nagle delay), so neither side
// spends its time in the TCP stack's delayed-acknowledgement stalls.
//
// Every launch starts from a copy of one sandbox that holds only the demo
// account's stored login (as a phone's holds a person's), made once before
// the benchmarks run: storing it is not the launch's work, and its wait for
// the disk is not timed.
//
// Before the benchmarks run, a launch records what it did: each request
// (method, target, body) as the demo server received it, and each bundle file
// it opened (through inotify). A few launches record; what a launch asks for
// is what every recording asked for, by method and path, less the
// statistics posts: whether a launch makes one, and when, depends on timing
// (the upload's answer against the login's), so no timed launch waits for
// one, nor does the baseline make one. A timed launch is done once it has
// asked for each of those requests and settled; the baseline replays them
// as the first recording made them. Both timed children end with _Exit as
// soon as they are done, as the host does. Run with
// --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true for
// medians of interleaved runs.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "HostDemo.h"
#include "HostScript.h"
#include "HostStartup.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServerConfig.h"
#include "support/InotifyEvents.h"
#include "support/RecordedRequest.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

constexpr double kLaunchSeconds = 30;
// After the recording launch has settled, how long it goes on to catch
// requests the launch schedules a little later.
constexpr double kRecordTailSeconds = 0.5;
constexpr const char* kRequestsFile = "requests.json";
constexpr int kRecordings = 3;
constexpr const char* kFilesFile = "files.txt";
// The requests every timed launch makes, which the baseline replays.
constexpr const char* kAskedFile = "asked.json";
// Where the statistics agent posts (on the statistics host, the demo server
// here).
constexpr const char* kStatisticsPath = "/mobile.json";

[[noreturn]] void fail(const std::string& why) {
  std::cerr << "bench_launch: " << why << "\n";
  std::_Exit(2);
}

std::unique_ptr<host::DemoServer> demoServer() {
  auto demo = host::startDemoServer(0, KELVO_BENCH_DEMO_MANIFEST);
  if (!demo) fail(demo.error().description);
  return std::move(*demo);
}

// Watches every folder of the bundle for opened files.
class BundleOpens {
 public:
  explicit BundleOpens(const std::string& bundle) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0) fail("inotify is not available");
    watch(bundle);
    for (const auto& entry : fs::recursive_directory_iterator(bundle)) {
      if (entry.is_directory()) watch(entry.path().string());
    }
  }
  ~BundleOpens() { ::close(fd_); }

  std::set<std::string> opened() {
    std::set<std::string> files;
    testing::readInotifyEvents(fd_, [&](const inotify_event& event) {
      if (event.len > 0 && !(event.mask & IN_ISDIR)) files.insert(folders_[event.wd] + "/" + event.name);
    });
    return files;
  }

 private:
  void watch(const std::string& folder) {
    const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    if (wd >= 0) folders_[wd] = folder;
  }
  int fd_;
  std::map<int, std::string> folders_;
};

void writeRecords(const std::string& recordDir, const testing::FixtureServer& demo, const std::set<std::string>& files) {
  Value requests = Value::array();
  for (const auto& request : demo.requests()) {
    requests.push_back({{"method", request.method},
                        {"target", request.target},
                        {"path", request.path},
                        {"contentType", request.header("Content-Type").value_or("")},
                        {"body", request.body}});
  }
  std::ofstream(fs::path(recordDir) / kRequestsFile) << requests.dump();
  std::ofstream list(fs::path(recordDir) / kFilesFile);
  for (const auto& file : files) list << file << "\n";
}

// A request as a launch is judged by: its method and path.
using Asked = std::pair<std::string, std::string>;

Asked askedOf(const Value& request) {
  return {request["method"].get<std::string>(), request["path"].get<std::string>()};
}

std::map<Asked, std::size_t> askedCounts(const Value& requests) {
  std::map<Asked, std::size_t> counts;
  for (const auto& request : requests) ++counts[askedOf(request)];
  return counts;
}

Value readJson(const fs::path& path) {
  std::ifstream in(path);
  return Value::parse(in);
}

// Whether the server has received each request of `asked`, as often.
bool receivedAll(const testing::FixtureServer& server, const std::map<Asked, std::size_t>& asked) {
  std::map<Asked, std::size_t> received;
  for (const auto& request : server.requests()) ++received[{request.method, request.path}];
  return std::all_of(asked.begin(), asked.end(),
                     [&](const auto& entry) { return received[entry.first] >= entry.second; });
}

// The launch child: the requests of `askedFile` make the home screen's
// data; with a `recordDir` it records what the launch did instead.
int launch(const std::string& sandbox, const std::string& askedFile, const std::string& recordDir) {
  Sandbox::setRoot(sandbox);
  Sandbox::setBundleRoot(KELVO_BENCH_BUNDLE);
  auto demo = demoServer();
  const auto asked = askedFile.empty() ? std::map<Asked, std::size_t>{} : askedCounts(readJson(askedFile));
  std::unique_ptr<BundleOpens> opens;
  if (!recordDir.empty()) opens = std::make_unique<BundleOpens>(KELVO_BENCH_BUNDLE);
  auto config = ServerConfig::shared();
  config->setSiteURL(demo->baseUrl());
  config->setUploadURL(demo->baseUrl());
  config->setStatsURL(demo->baseUrl());

  std::ostream quiet(nullptr);
  bool armed = false;
  // The first launch step arms the finish: it runs on the first turn after
  // the launch, once the launch has returned.
  host::runApplication(quiet, quiet, {}, [&](const std::string&) {
    if (armed) return;
    armed = true;
    dispatchMainAsync([&] {
      auto& loop = RunLoop::main();
      const auto home = [&] { return host::settled() && receivedAll(*demo, asked); };
      if (!loop.runUntil(home, kLaunchSeconds)) fail("the launch did not settle");
      if (opens) {
        loop.runFor(kRecordTailSeconds);
        loop.runUntil(host::settled, kLaunchSeconds);
        writeRecords(recordDir, *demo, opens->opened());
      }
      std::fflush(nullptr);
      std::_Exit(0);
    });
  });
  fail("the application ended before the launch settled");
}

// The login a launch finds stored, written into `sandbox`.
int prepare(const std::string& sandbox) {
  Sandbox::setRoot(sandbox);
  Sandbox::setBundleRoot(KELVO_BENCH_BUNDLE);
  host::storeLoginRecordIfNone({host::kDemoAccount, host::kDemoPassword});
  if (!UserDefaults::standardUserDefaults()->writeNow()) fail("the login could not be written");
  std::fflush(nullptr);
  std::_Exit(0);
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// The baseline child: the same server, the same bundle reads, the same
// requests one after another on one easy handle.
int baseline(const std::string& recordDir) {
  Sandbox::setBundleRoot(KELVO_BENCH_BUNDLE);
  auto demo = demoServer();
  std::ifstream list(fs::path(recordDir) / kFilesFile);
  std::vector<char> contents;
  for (std::string file; std::getline(list, file);) {
    std::ifstream in(file, std::ios::binary);
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(contents.data());
  }
  const Value requests = readJson(fs::path(recordDir) / kAskedFile);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* curl = curl_easy_init();
  for (const auto& request : requests) {
    curl_easy_reset(curl);
    const std::string url = demo->url(request["target"].get<std::string>());
    const auto& method = request["method"].get_ref<const std::string&>();
    const auto& body = request["body"].get_ref<const std::string&>();
    const auto& type = request["contentType"].get_ref<const std::string&>();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_slist* headers = nullptr;
    if (!type.empty()) headers = curl_slist_append(headers, ("Content-Type: " + type).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (method == "POST") {
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    } else if (method != "GET") {
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) fail(std::string("baseline request failed: ") + curl_easy_strerror(code));
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

struct Paths {
  std::string self;
  std::string root;
  // The sandbox every launch starts from a copy of.
  std::string prepared;
  std::string records;
  std::size_t requests = 0;
  std::size_t files = 0;
};

Paths& paths() {
  static Paths made;
  return made;
}

bool runChild(std::vector<std::string> args, bool quietErrors) {
  args.insert(args.begin(), paths().self);
  return bench::runProcess(std::move(args), quietErrors);
}

std::string freshSandbox() {
  std::string sandbox = paths().root + "/sandbox-XXXXXX";
  if (!::mkdtemp(sandbox.data())) fail("cannot make a sandbox");
  std::error_code failed;
  fs::copy(paths().prepared, sandbox, fs::copy_options::recursive, failed);
  if (failed) fail("cannot copy the prepared sandbox: " + failed.message());
  return sandbox;
}

void setCounters(benchmark::State& state) {
  state.counters["requests"] = static_cast<double>(paths().requests);
  state.counters["bundle_files"] = static_cast<double>(paths().files);
}

void BM_Launch(benchmark::State& state) {
  const std::string asked = (fs::path(paths().records) / kAskedFile).string();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string sandbox = freshSandbox();
    state.ResumeTiming();
    if (!runChild({"--launch", sandbox, asked, ""}, true)) {
      state.SkipWithError("the launch failed");
      break;
    }
  }
  setCounters(state);
}

void BM_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    if (!runChild({"--baseline", paths().records}, true)) {
      state.SkipWithError("the baseline failed");
      break;
    }
  }
  setCounters(state);
}

// Wall time: the work is in child processes.
BENCHMARK(BM_Launch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  using namespace kelvo;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--prepare") return prepare(args[1]);
  if (args.size() == 4 && args[0] == "--launch") return launch(args[1], args[2], args[3]);
  if (args.size() == 2 && args[0] == "--baseline") return baseline(args[1]);

  Paths& p = paths();
  p.self = bench::selfExecutable();
  p.root = (fs::temp_directory_path() / "kelvo-bench-XXXXXX").string();
  if (!::mkdtemp(p.root.data())) return 1;
  p.prepared = p.root + "/prepared";
  fs::create_directories(p.prepared);
  if (!runChild({"--prepare", p.prepared}, false)) {
    std::cerr << "bench_launch: the login could not be stored\n";
    return 1;
  }
  // What every recording asked for, by method and path, less the
  // statistics posts; the first recording's requests of those are replayed.
  std::map<Asked, std::size_t> everyTime;
  Value first;
  for (int i = 0; i < kRecordings; ++i) {
    const std::string records = p.root + "/records-" + std::to_string(i);
    fs::create_directories(records);
    if (!runChild({"--launch", freshSandbox(), "", records}, false)) {
      std::cerr << "bench_launch: the recording launch failed\n";
      return 1;
    }
    const Value requests = readJson(fs::path(records) / kRequestsFile);
    const auto counts = askedCounts(requests);
    if (i == 0) {
      p.records = records;
      first = requests;
      everyTime = counts;
    }
    for (auto& [request, count] : everyTime) {
      const auto seen = counts.find(request);
      count = std::min(count, seen == counts.end() ? 0 : seen->second);
    }
  }
  Value asked = Value::array();
  for (const auto& request : first) {
    auto& left = everyTime[askedOf(request)];
    if (request["path"] == kStatisticsPath || left == 0) continue;
    --left;
    asked.push_back(request);
  }
  p.requests = asked.size();
  std::ofstream(fs::path(p.records) / kAskedFile) << asked.dump();
  std::ifstream files(fs::path(p.records) / kFilesFile);
  for (std::string line; std::getline(files, line);) ++p.files;

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(p.root, ignored);
  return 0;
}
