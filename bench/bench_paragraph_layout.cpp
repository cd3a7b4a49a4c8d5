// A long paragraph laid out again, as a text view does at each layout and
// draw while it stays the same: BM_EnglishParagraphAgain lays out an English
// paragraph of 1,800 characters (letters, digits, spaces, punctuation, one
// run the face shapes) at a reply box's width in 15-point text, after a
// first layout of it; BM_ChineseParagraphAgain does the same with a Chinese
// paragraph of as many characters (wide characters, not shaped). The run of
// the English paragraph is kept from its first layout, so a layout of it
// again should take within 1.3 times the Chinese one's.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {
namespace {

constexpr std::size_t kCharacters = 1800;
constexpr CGFloat kWidth = 290;

// `sentence` repeated to `count` characters (each one UTF-8 sequence of
// `bytes` bytes).
std::string paragraph(const std::string& sentence, std::size_t bytes, std::size_t count) {
  std::string text;
  while (text.size() < count * bytes) text += sentence;
  return text.substr(0, count * bytes);
}

void layOutAgain(benchmark::State& state, const std::string& text) {
  const UIFont font = UIFont::systemFontOfSize(15);
  benchmark::DoNotOptimize(TextMetrics::layoutFrame(text, font, kWidth));
  for (auto _ : state) {
    const TextLayout layout = TextMetrics::layoutFrame(text, font, kWidth);
    benchmark::DoNotOptimize(layout.size);
  }
}

void BM_EnglishParagraphAgain(benchmark::State& state) {
  layOutAgain(state, paragraph("First write down what is known: the train leaves at 8:30 and covers 120 km in 1.5 "
                               "hours, so its speed is 80 km/h. Then set the unknown time as t, write 80t = 200, "
                               "and check the answer twice! ",
                               1, kCharacters));
}
BENCHMARK(BM_EnglishParagraphAgain)->Unit(benchmark::kMicrosecond);

void BM_ChineseParagraphAgain(benchmark::State& state) {
  layOutAgain(state, paragraph("先写下已知条件：火车八点半出发，一个半小时走了一百二十千米，所以速度是每小时八十千米。"
                               "再设所用时间为未知数，列出方程，解出以后还要代回去检查一下是不是符合题意。",
                               3, kCharacters));
}
BENCHMARK(BM_ChineseParagraphAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
