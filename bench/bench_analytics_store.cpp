// What a burst of analytics events costs until it is in the defaults file:
// 1000 logEvent calls in one turn of the main run loop, handed to the store
// queue at the end of the turn and saved as one array, against one bare
// user-defaults write of the same 1000-record array. The target: the store
// path within 1.5 times the bare write.
#include <benchmark/benchmark.h>

#include <string>

#include "TemporarySandboxMain.h"
#include "analytics/KXUMSAgent.h"
#include "analytics/store/EventService.h"
#include "analytics/store/UMSDataService.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

constexpr int kEvents = 1000;

void emptyEventStore() {
  UMSDataService::flushForTesting();
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setObject(Value::array(), "ev");
  defaults->writeNow();
}

void BM_LogEventsThroughTheStore(benchmark::State& state) {
  auto agent = KXUMSAgent::getInstance();
  const std::string label = "label";
  for (auto _ : state) {
    state.PauseTiming();
    emptyEventStore();
    state.ResumeTiming();
    for (int i = 0; i < kEvents; ++i) agent->logEvent(std::to_string(1000 + i), label);
    // The end of the turn hands the burst over; the queue saves it; the
    // defaults reach the file.
    RunLoop::main().drain();
    UMSDataService::flushForTesting();
    UserDefaults::standardUserDefaults()->writeNow();
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_LogEventsThroughTheStore)->Unit(benchmark::kMillisecond);

void BM_BareDefaultsWriteOfTheSameArray(benchmark::State& state) {
  Value records = Value::array();
  for (int i = 0; i < kEvents; ++i) records.push_back(EventService::createEventRecord(std::to_string(1000 + i), "label", 1));
  auto defaults = UserDefaults::standardUserDefaults();
  for (auto _ : state) {
    state.PauseTiming();
    emptyEventStore();
    state.ResumeTiming();
    defaults->setObject(records, "ev");
    defaults->writeNow();
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_BareDefaultsWriteOfTheSameArray)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
