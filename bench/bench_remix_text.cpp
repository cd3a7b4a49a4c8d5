// What measuring a rich question text costs over measuring its plain text:
// 100 typical question markups (a bold and an underlined word, a fill-in
// blank, a picture, about three lines at 14 points in 290 points) through
// KXRemixView::getTextHeight, against TextMetrics::layout of the same texts
// without markup at the same width. The target is a ratio within 3.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kit/text/KXRemixView.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {
namespace {

constexpr double kWidth = 290;
constexpr double kFontSize = 14;

std::vector<std::string> markups() {
  std::vector<std::string> texts;
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    texts.push_back("已知函数f(x)=x&sup2;+" + n + "x，求<b>最小值</b>，并说明<u>理由</u>。如图所示，<img src=\"\" width=\"" +
                    std::to_string(80 + i) + "\" height=\"60\"/>三角形ABC中，AB=" + n +
                    "，则BC=<blank/>。&nbsp;请写出过程<br/>(第" + n + "题)");
  }
  return texts;
}

std::vector<std::string> plainTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    texts.push_back("已知函数f(x)=x²+" + n + "x，求最小值，并说明理由。如图所示，￼三角形ABC中，AB=" + n +
                    "，则BC=____。 请写出过程\n(第" + n + "题)");
  }
  return texts;
}

void BM_RemixTextHeight(benchmark::State& state) {
  const auto texts = markups();
  for (auto _ : state) {
    for (const auto& text : texts) {
      benchmark::DoNotOptimize(KXRemixView::getTextHeight(text, CGRectMake(0, 0, kWidth, 20), kFontSize));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_RemixTextHeight)->Unit(benchmark::kMicrosecond);

void BM_PlainTextLayout(benchmark::State& state) {
  const auto texts = plainTexts();
  const UIFont font = UIFont::systemFontOfSize(kFontSize);
  for (auto _ : state) {
    for (const auto& text : texts) {
      benchmark::DoNotOptimize(
          TextMetrics::layout(text, font, kWidth, 0, NSLineBreakMode::ByCharWrapping, 6.02).size.height);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_PlainTextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
