// One 50-entry question hall page fetched from the loopback fixture server
// two ways: through the older path (QuestionService: request manager, reply
// notification, key-by-key reader) and through FilterUserQuestionsService
// (service base, named mapping). Both ask for a later page, so neither
// writes the file cache. Compare the two "per_page" times; the older path
// should stay within 1.2x of the newer one. Logging is set up as in the
// client, so the older path's reply log line is kept, not written out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "account/AccountRegistration.h"
#include "foundation/log/ConsoleLoggerObserver.h"
#include "foundation/log/LogUtil.h"
#include "foundation/log/LoggerManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "qa/legacy/QuestionService.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/FilterUserQuestionsService.h"
#include "support/FixtureServer.h"
#include "TemporarySandboxMain.h"

namespace kelvo {
namespace {

constexpr int kEntries = 50;
constexpr std::int64_t kOffset = 20;

// The full item of the documented hall reply, fifty times with their own ids.
Value page() {
  std::ifstream in(std::string(KELVO_FIXTURES_DIR) + "/qa/hall-page.json");
  std::stringstream text;
  text << in.rdbuf();
  Value reply = Value::parse(text.str());
  const Value item = reply["result"]["value"]["qs"][0];
  Value items = Value::array();
  for (int i = 0; i < kEntries; ++i) {
    Value entry = item;
    entry["id"] = std::to_string(100000 + i);
    entry["uId"] = "u" + std::to_string(2000 + i);
    items.push_back(std::move(entry));
  }
  reply["result"]["value"]["qs"] = std::move(items);
  return reply;
}

void setUp() {
  static testing::FixtureServer* server = [] {
    auto* s = new testing::FixtureServer;
    s->route("GET", std::string("/") + FilterUserQuestionsService::kPath, testing::Reply::json(page()));
    if (!s->start().ok()) std::abort();
    ServerConfig::shared()->setSiteURL(s->baseUrl());
    registerAccount();
    // Logging as the running client has it: the console observer off and the
    // log window's list taking every item (the older path logs each reply).
    ConsoleLoggerObserver::getInstance()->setIsOn(false);
    LoggerManager::getInstance()->addLoggerObserver(LogUtil::getInstance());
    return s;
  }();
  (void)server;
}

void perPage(benchmark::State& state) {
  state.counters["per_page"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

class HallReceiver : public ViewQuestionsDelegate {
 public:
  void didViewQuestionsSuccess(const UserQuestionList& list, const SubjectList&, std::int64_t, std::int64_t,
                               bool) override {
    count = static_cast<int>(list.size());
    done = true;
  }
  void didViewQuestionsFail(const QuestionServiceResult&, const SubjectList&, std::int64_t, std::int64_t,
                            bool) override {
    done = true;
  }
  int count = 0;
  bool done = false;
};

void BM_HallPageOlderPath(benchmark::State& state) {
  setUp();
  auto service = QuestionService::getInstance();
  auto receiver = std::make_shared<HallReceiver>();
  service->viewQuestionsDelegate = receiver;
  for (auto _ : state) {
    receiver->done = false;
    receiver->count = 0;
    service->startViewQuestions({}, kOffset, kEntries, false, false, false);
    if (!RunLoop::main().runUntil([&] { return receiver->done; }, 30) || receiver->count != kEntries) {
      state.SkipWithError("the hall page did not arrive whole");
      return;
    }
  }
  perPage(state);
}
BENCHMARK(BM_HallPageOlderPath)->Unit(benchmark::kMicrosecond);

void BM_HallPageMappedService(benchmark::State& state) {
  setUp();
  auto service = FilterUserQuestionsService::getInstance();
  auto caller = std::make_shared<int>(0);
  for (auto _ : state) {
    std::size_t count = 0;
    bool done = false;
    service->startFilterUserQuestions(kOffset, kEntries, caller,
                                      [&](const FilterUserQuestionsService::Questions& questions, bool, bool,
                                          const std::shared_ptr<ServiceResultObject>&) {
                                        count = questions.size();
                                        done = true;
                                      });
    if (!RunLoop::main().runUntil([&] { return done; }, 30) || count != static_cast<std::size_t>(kEntries)) {
      state.SkipWithError("the hall page did not arrive whole");
      return;
    }
  }
  perPage(state);
}
BENCHMARK(BM_HallPageMappedService)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
