// A login to the demo service over its loopback HTTP, with 10 and with
// 3,000 live sessions stored: each login opens a session that lasts a
// month, so a service used for a while keeps thousands. The target: a login
// among 3,000 stored sessions takes at most 1.2 times as long as one among
// 10. Each size's store is made and its service started once; each
// iteration times one login request alone (manual time) and then, untimed,
// ends the session it opened, so that the store keeps its size. Besides the
// mean, the median of single logins is reported in milliseconds.
//   build-bench/bench/bench_demo_login
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DemoAccounts.h"
#include "DemoContext.h"
#include "DemoRecords.h"
#include "DemoService.h"
#include "DemoStore.h"
#include "TemporarySandboxMain.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "support/FixtureServer.h"

namespace {

using kelvo::Value;
using kelvo::demo::DemoContext;
using kelvo::demo::DemoService;
using kelvo::demo::DemoStore;

// The password as the client sends it (its MD5).
constexpr const char* kDigest = "fe01ce2a7fbac8fafaed7c982a04e229";
constexpr long long kAccount = 90012345678;
constexpr int kUsers = 50;

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// A store file of kUsers accounts and `sessions` live sessions spread over
// them, made once per size.
std::string storeWith(long long sessions) {
  const std::string path = kelvo::Sandbox::root() + "/login-" + std::to_string(sessions) + "/store.sqlite";
  if (std::filesystem::exists(path)) return path;
  auto store = DemoStore::open(path, "");
  if (!store) return {};
  DemoStore::Hold hold(**store);
  for (int i = 0; i < kUsers; ++i) {
    const std::string id = std::to_string(20817 + i);
    Value user{{"id", id}, {"uId", id}, {"uName", "同学" + id}, {"talletId", kAccount + i}};
    kelvo::demo::setPassword(user, kDigest);
    (*store)->put("user", id, user);
  }
  const auto ends = kelvo::demo::nowMillis() + kelvo::demo::kSessionSeconds * 1000;
  for (long long i = 0; i < sessions; ++i) {
    const std::string token = kelvo::demo::randomHex(32);
    (*store)->put(kelvo::demo::kSessionKind, token,
                  Value{{"id", token}, {"uId", std::to_string(20817 + i % kUsers)}, {"expiresAt", ends - i * 1000}});
  }
  return path;
}

struct Site {
  kelvo::testing::FixtureServer server;
  std::unique_ptr<DemoService> service;
  ~Site() { server.stop(); }  // the routes hold the service: stopped first
};

std::map<long long, std::unique_ptr<Site>>& sites() {
  static std::map<long long, std::unique_ptr<Site>> made;
  return made;
}

Site* siteWith(long long sessions) {
  auto& site = sites()[sessions];
  if (!site) {
    const std::string path = storeWith(sessions);
    auto made = std::make_unique<Site>();
    if (path.empty() || !made->server.start().ok()) return nullptr;
    auto service = DemoService::start(made->server, path, "");
    if (!service) return nullptr;
    made->service = std::move(*service);
    site = std::move(made);
  }
  return site.get();
}

// The session token a login's Set-Cookie headers name; empty when none.
std::string sessionIn(const std::string& headers) {
  const std::string named = std::string("Set-Cookie: ") + DemoContext::kSessionCookie + "=";
  const auto at = headers.find(named);
  if (at == std::string::npos) return {};
  const auto start = at + named.size();
  return headers.substr(start, headers.find(';', start) - start);
}

void login(benchmark::State& state) {
  Site* site = siteWith(state.range(0));
  if (!site) {
    state.SkipWithError("cannot make the store or start the demo service");
    return;
  }
  const std::string url = site->server.url("/mobile/login.json");
  const std::string form = "account=" + std::to_string(kAccount) + "&pwd=" + kDigest;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  std::string headers;
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &headers);
  std::vector<double> millis;
  for (auto _ : state) {
    headers.clear();
    const auto start = std::chrono::steady_clock::now();
    const CURLcode sent = curl_easy_perform(curl);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const std::string token = sessionIn(headers);
    if (sent != CURLE_OK || token.empty()) {
      state.SkipWithError("the login failed");
      break;
    }
    state.SetIterationTime(took.count());
    millis.push_back(took.count() * 1000);
    site->service->store().remove(kelvo::demo::kSessionKind, token);
  }
  curl_easy_cleanup(curl);
  if (millis.empty()) return;
  std::sort(millis.begin(), millis.end());
  state.counters["median_ms"] = millis[millis.size() / 2];
}

BENCHMARK(login)->ArgName("sessions")->Arg(10)->Arg(3000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  return kelvo::bench::runInTemporarySandbox(argc, argv, [] { sites().clear(); });
}
