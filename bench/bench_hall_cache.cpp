// What the question hall's cached first page costs to show at start-up: a
// 50-entry page read back with FilterUserQuestionsService's
// getCachedUserQuestions (read the file, parse it, map it with the bundle's
// "getUserQuestionList"), against reading and parsing the same file alone.
// The ratio of the two times is what mapping adds; the target is 1.5 at most.
// Runs in a temporary sandbox that it removes at the end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "TemporarySandboxMain.h"
#include "foundation/data/CollectionExtension.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/FileCacheManager.h"
#include "platform/foundation/Json.h"
#include "platform/net/ServerConfig.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/FilterUserQuestionsService.h"

namespace kelvo {
namespace {

constexpr const char* kSite = "http://127.0.0.1:9";

std::string hallUrl() { return std::string(kSite) + "/" + FilterUserQuestionsService::kPath; }

// A first page as the server sends it: 50 questions with every key the hall
// list reads.
std::string page() {
  Value items = Value::array();
  for (int i = 0; i < 50; ++i) {
    items.push_back({{"id", "q" + std::to_string(100000 + i)},
                     {"content", "已知函数f(x)=x²-2x+3，求f(x)在区间[0,3]上的最大值与最小值。第" + std::to_string(i) + "题"},
                     {"imgUrl", "http://img.example/q/" + std::to_string(i) + ".jpg"},
                     {"submitTime", 1700000000 + i},
                     {"submitTimeString", std::to_string(i + 1) + "分钟前"},
                     {"course", 1 + i % 9},
                     {"grade", 2 + i % 6},
                     {"uId", "u" + std::to_string(2000 + i)},
                     {"uName", "同学" + std::to_string(i)},
                     {"upicUrl", "http://img.example/u/" + std::to_string(i) + ".jpg"},
                     {"starType", i % 3},
                     {"answerNum", i % 7},
                     {"goodAnswerNum", i % 2},
                     {"qiangDa", i % 4},
                     {"awardPibbet", (i % 5) * 10},
                     {"type", 1 + i % 2}});
  }
  Value body = {{"result", {{"resultCode", {{"code", 0}, {"detail", "ok"}}}, {"value", {{"qs", items}}}}}};
  return body.dump();
}

void setUp() {
  static const bool ready = [] {
    ServerConfig::shared()->setSiteURL(std::string(kSite));
    const std::string text = page();
    DataManager::getInstance()->fileCacheManager()->saveJsonData(Bytes(text.begin(), text.end()), hallUrl());
    // The first call loads the mapping list and the subject catalogue.
    auto cached = FilterUserQuestionsService::getInstance()->getCachedUserQuestions();
    if (!cached || cached->size() != 50) std::abort();
    return true;
  }();
  (void)ready;
}

void BM_ReadAndParseCachedPage(benchmark::State& state) {
  setUp();
  auto cache = DataManager::getInstance()->fileCacheManager();
  const std::string url = hallUrl();
  for (auto _ : state) {
    auto data = cache->jsonDataWithUrl(url);
    auto json = CollectionExtension::dictionaryWithJSONData(*data);
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(BM_ReadAndParseCachedPage);

void BM_GetCachedUserQuestions(benchmark::State& state) {
  setUp();
  auto service = FilterUserQuestionsService::getInstance();
  for (auto _ : state) {
    auto questions = service->getCachedUserQuestions();
    benchmark::DoNotOptimize(questions);
  }
}
BENCHMARK(BM_GetCachedUserQuestions);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
