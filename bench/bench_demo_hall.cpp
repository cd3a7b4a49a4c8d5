// A page of the demo service's question hall over its loopback HTTP, with
// 1,000 and 100,000 stored questions of every grade and course: the hall is
// asked as the client asks it (two grade-course pairs, 20 a page, first
// page and a page further on). Besides Google Benchmark's mean, the median
// and the 99th percentile of single requests are reported in milliseconds.
// The target: a page further on among 100,000 questions answers within
// 50 ms at the 99th percentile, as the first page among 1,000 does.
// Each size's store is made and its service started once, before its first
// run, and serves every run of that size: a start reads every stored
// question, which is the service's start and not a page's answer. The runs
// are as long as their minimum time in wall time (the time is in the
// server's threads, not the caller's), so the program ends within about a
// minute with ten repetitions.
//   build-bench/bench/bench_demo_hall
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DemoService.h"
#include "DemoStore.h"
#include "TemporarySandboxMain.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "support/FixtureServer.h"

namespace {

using kelvo::Value;
using kelvo::demo::DemoService;
using kelvo::demo::DemoStore;

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// A store file of `count` questions, made once per size.
std::string storeWith(long long count) {
  const std::string path = kelvo::Sandbox::root() + "/hall-" + std::to_string(count) + "/store.sqlite";
  if (std::filesystem::exists(path)) return path;
  auto store = DemoStore::open(path, "");
  if (!store) return {};
  DemoStore::Hold hold(**store);
  for (long long i = 1; i <= count; ++i) {
    const std::string id = std::to_string(i);
    (*store)->put("question", id,
                  Value{{"id", id}, {"type", i % 10 == 0 ? 3 : 1}, {"uId", "u" + std::to_string(i % 500)},
                        {"uName", "同学"}, {"content", "第" + id + "个问题：一个长方体水箱的容积是多少？"},
                        {"grade", 1 + i % 7}, {"course", 1 + i % 9}, {"awardPibbet", i % 3 == 0 ? 5 : 0},
                        {"answerNum", i % 4}, {"submitTime", 1700000000 + i}});
  }
  return path;
}

// A size's store with the demo service on a loopback server of its own.
struct Hall {
  kelvo::testing::FixtureServer server;
  std::unique_ptr<DemoService> service;
  ~Hall() { server.stop(); }  // the routes hold the service: stopped first
};

std::map<long long, std::unique_ptr<Hall>>& halls() {
  static std::map<long long, std::unique_ptr<Hall>> made;
  return made;
}

// The hall of `count` questions, started on first use; null when it cannot be.
Hall* hallWith(long long count) {
  auto& hall = halls()[count];
  if (!hall) {
    const std::string path = storeWith(count);
    auto made = std::make_unique<Hall>();
    if (path.empty() || !made->server.start().ok()) return nullptr;
    auto service = DemoService::start(made->server, path, "");
    if (!service) return nullptr;
    made->service = std::move(*service);
    hall = std::move(made);
  }
  return hall.get();
}

void hallPage(benchmark::State& state) {
  Hall* hall = hallWith(state.range(0));
  if (!hall) {
    state.SkipWithError("cannot make the store or start the demo service");
    return;
  }
  auto& server = hall->server;
  const std::string url = server.url("/mobile/qs-down.json?filters=3-2&filters=4-2&forAward=0&withoutAnswer=0&limit=20&offset=" +
                                     std::to_string(state.range(1)));
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  std::vector<double> millis;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (curl_easy_perform(curl) != CURLE_OK) {
      state.SkipWithError("the request failed");
      break;
    }
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  curl_easy_cleanup(curl);
  if (millis.empty()) return;
  std::sort(millis.begin(), millis.end());
  state.counters["median_ms"] = millis[millis.size() / 2];
  state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
}

BENCHMARK(hallPage)
    ->ArgNames({"questions", "offset"})
    ->Args({1000, 0})
    ->Args({1000, 200})
    ->Args({100000, 0})
    ->Args({100000, 2000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  return kelvo::bench::runInTemporarySandbox(argc, argv, [] { halls().clear(); });
}
