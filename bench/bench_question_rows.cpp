// What the question hall's table pays for a row height: QuestionListCell's
// class height for 100 typical questions (text of about two lines, every
// third with a picture, pictures shown) against KXRemixView::getTextHeight
// of the same texts in the same frames, which is the measuring inside it.
// The target is a ratio within 1.2.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "shell/hall/QuestionListCell.h"
#include "shell/hall/ViewQuestion.h"

namespace kelvo {
namespace {

constexpr int kPicturesAlways = 3;

std::vector<ViewQuestion> questions() {
  std::vector<ViewQuestion> rows;
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    auto q = std::make_shared<UserQuestion>();
    q->questionId = n;
    q->type = 1;
    q->content = UserTalking::talkingWithText(
        "小明有" + n + "个苹果，<b>分给</b>同学一半后又买了5个，现在有多少个苹果？请写出算式并说明理由。",
        i % 3 == 0 ? "img/q" + n + ".jpg" : "");
    q->proposer = std::make_shared<User>();
    ViewQuestion row;
    row.userQuestion = q;
    rows.push_back(row);
  }
  return rows;
}

void BM_ClassHeights(benchmark::State& state) {
  const auto rows = questions();
  for (auto _ : state) {
    for (const auto& row : rows) {
      benchmark::DoNotOptimize(QuestionListCell::getCellHeightWithViewQuestion(row, kPicturesAlways, true));
    }
  }
}
BENCHMARK(BM_ClassHeights);

void BM_TextHeights(benchmark::State& state) {
  const auto rows = questions();
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  for (auto _ : state) {
    for (const auto& row : rows) {
      const bool picture = row.userQuestion->content->photoURL && !row.userQuestion->content->photoURL->empty();
      const CGRect frame = picture ? CGRectMake(84, 40, width - 98, 17) : CGRectMake(10, 40, width - 24, 17);
      benchmark::DoNotOptimize(KXRemixView::getTextHeight(row.userQuestion->content->text, frame, 15));
    }
  }
}
BENCHMARK(BM_TextHeights);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
