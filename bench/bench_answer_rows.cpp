// What the answer screen's table pays for a row height: AnswerTableViewCell's
// class height for 100 typical answers (text of about two lines with inline
// markup, every third with a picture, every fifth with a voice) against
// KXRemixView::getTextHeight of the same texts at the row's text width,
// which is the measuring inside it. The target is a ratio within 1.3.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "capture/model/AudioSource.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserTalking.h"
#include "question/cells/AnswerTableViewCell.h"
#include "question/data/ViewingAnswer.h"

namespace kelvo {
namespace {

std::vector<std::shared_ptr<ViewingAnswer>> answers() {
  std::vector<std::shared_ptr<ViewingAnswer>> rows;
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    auto a = std::make_shared<UserAnswer>();
    a->content = UserTalking::talkingWithText(
        "先算出一共有" + n + "个，<b>再减去</b>送出的一半，最后加上买来的5个，所以答案是" + n + "个。",
        i % 3 == 0 ? "img/a" + n + ".jpg" : "");
    if (i % 5 == 0) a->content->audio = AudioSource::emptySource();
    a->answerer = std::make_shared<User>();
    a->isAdopted = i == 0;
    rows.push_back(std::make_shared<ViewingAnswer>(a, nullptr));
  }
  return rows;
}

void BM_ClassHeights(benchmark::State& state) {
  const auto rows = answers();
  for (auto _ : state) {
    for (const auto& row : rows) benchmark::DoNotOptimize(AnswerTableViewCell::calHeightByViewingAnswer(*row, false));
  }
}
BENCHMARK(BM_ClassHeights);

void BM_TextHeights(benchmark::State& state) {
  const auto rows = answers();
  const CGRect frame = CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width - 60, 16);
  for (auto _ : state) {
    for (const auto& row : rows) {
      benchmark::DoNotOptimize(KXRemixView::getTextHeight(row->userAnswer()->content->text, frame, 15));
    }
  }
}
BENCHMARK(BM_TextHeights);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
