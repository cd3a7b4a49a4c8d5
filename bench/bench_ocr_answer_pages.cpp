// The answer pages of a photo search: five entries (bank questions and user
// questions with Chinese text and markup in it) made into pages from the
// bundle's template, next to the JSON dump of the same entries plus one copy
// of the template per entry. Target: within 1.5 × the dump and copies.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/data/CollectionExtension.h"
#include "photosearch/result/OCRSearchDataSourceAndHandler.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

Value fiveEntries() {
  Value entries = Value::array();
  for (int i = 0; i < 5; ++i) {
    if (i % 2 == 0) {
      entries.push_back({{"type", 0},
                         {"data",
                          {{"id", "b" + std::to_string(i)},
                           {"question", "一个长方形的周长是48厘米，长是宽的3倍，求它的面积。<br/>(第" +
                                            std::to_string(i) + "题)"},
                           {"answers", "108平方厘米"},
                           {"analysis", "设宽为x厘米，则长为3x厘米，2(x+3x)=48，x=6，面积 18×6=108 & 完毕"},
                           {"options", Value::array({"A. 96", "B. 108", "C. 120", "D. 144"})}}}});
    } else {
      entries.push_back({{"type", 1},
                         {"qId", "u" + std::to_string(i)},
                         {"content", "这道题的第二问怎么做？<img src=\"x\"> 老师说要画图</script>"},
                         {"userName", "小明"},
                         {"answer", "先画出线段图，再列方程求解。"}});
    }
  }
  return entries;
}

void BM_AnswerPages(benchmark::State& state) {
  const Value entries = fiveEntries();
  for (auto _ : state) {
    auto pages = OCRSearchDataSourceAndHandler::htmlStringWithDatas(entries);
    benchmark::DoNotOptimize(pages);
  }
}
BENCHMARK(BM_AnswerPages);

void BM_DumpAndTemplateCopies(benchmark::State& state) {
  const Value entries = fiveEntries();
  const auto page = Files::readText(Bundle::mainBundle()->pathForResource("ocr_recommon", "html"));
  const std::string text = page ? *page : std::string();
  for (auto _ : state) {
    for (const auto& entry : entries) {
      auto json = CollectionExtension::jsonString(Value{{"value", entry}});
      std::string copy = text;
      benchmark::DoNotOptimize(json);
      benchmark::DoNotOptimize(copy);
    }
  }
}
BENCHMARK(BM_DumpAndTemplateCopies);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
