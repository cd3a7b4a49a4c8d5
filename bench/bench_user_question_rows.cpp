// What the my-questions table pays for its row heights: UserQuestionCell's
// class height for 200 of the user's questions of mixed content (no text,
// picture only, one line and three lines, each with and without a picture)
// against the bare text measurer laying out the same texts at the same
// widths (full width, or beside the picture), font and line limit. The
// target is a ratio within 1.5 of the class heights to the bare measuring.
// Why 1.5: a question's text is markup (pictures, line breaks, sub- and
// superscripts, entities) and comes from its user, so the row's text view
// parses it, mends what cannot be shown and builds the attributed text
// before it lays it out; the bare measurer lays out the plain text alone.
// Counted per measured text, the laying out costs the same on both sides
// (35,200 instructions against 35,100); the parsing, mending and attributed
// text add 9,300 (0.26 of the bare measuring) and the view's frame and size
// cache 1,400 (0.04): 1.32 times in all, and 1.33 to 1.51 times in real
// time on a loaded machine. 1.5 holds that and no more: measuring with a
// new rich text view for each text (as BM_RemixTextHeights does) comes to
// 1.59 to 1.63 times.
// The rich text view's own measuring of the same texts (KXRemixView's
// getTextHeight, which the row's text view does inside) is beside them, to
// tell the row's share from the rich text's.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/text/KXRemixView.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "user/lists/UserQuestionCell.h"

namespace kelvo {
namespace {

using Questions = std::vector<std::shared_ptr<UserQuestion>>;

Questions questions() {
  Questions list;
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(i);
    std::optional<std::string> text;
    switch (i % 3) {
      case 0:
        text = "第" + n + "题：浮力的大小和什么有关？";
        break;
      case 1:
        text = "第" + n + "题：一辆汽车从甲地开往乙地，每小时行驶六十千米，行了三小时后离乙地还有全程的四分之一，"
               "求甲乙两地之间的距离，并说明你的解题思路和每一步的理由。";
        break;
      default:
        if (i % 2 == 0) text = std::nullopt;
        else text = "第" + n + "题：请老师讲一下现在完成时和一般过去时的区别？";
    }
    std::optional<std::string> photo;
    if (i % 2 == 0) photo = "http://img.example/q" + n + ".jpg";
    auto q = std::make_shared<UserQuestion>();
    q->questionId = n;
    q->type = 1 + i % 3;
    q->content = UserTalking::talkingWithText(std::move(text), std::move(photo));
    list.push_back(q);
  }
  return list;
}

void BM_ClassHeights(benchmark::State& state) {
  const Questions list = questions();
  for (auto _ : state) {
    for (const auto& q : list) benchmark::DoNotOptimize(UserQuestionCell::getCellHeight(*q));
  }
}
BENCHMARK(BM_ClassHeights);

void BM_BareTextMeasurer(benchmark::State& state) {
  const Questions list = questions();
  const UIFont font = UIFont::systemFontOfSize(UserQuestionCell::kFontSize);
  const CGFloat screen = UIScreen::mainScreen()->bounds().size.width;
  for (auto _ : state) {
    for (const auto& q : list) {
      const auto& text = q->content->text;
      if (!text || text->empty()) continue;
      const bool picture = q->content->photoURL && !q->content->photoURL->empty();
      benchmark::DoNotOptimize(TextMetrics::layout(*text, font, picture ? screen - 104 : screen - 30,
                                                   UserQuestionCell::kMaxLines, NSLineBreakMode::ByTruncatingTail)
                                   .size);
    }
  }
}
BENCHMARK(BM_BareTextMeasurer);

void BM_RemixTextHeights(benchmark::State& state) {
  const Questions list = questions();
  const CGFloat screen = UIScreen::mainScreen()->bounds().size.width;
  for (auto _ : state) {
    for (const auto& q : list) {
      const bool picture = q->content->photoURL && !q->content->photoURL->empty();
      const CGRect frame = CGRectMake(0, 0, picture ? screen - 104 : screen - 30, 17);
      benchmark::DoNotOptimize(KXRemixView::getTextHeight(q->content->text, frame, UserQuestionCell::kFontSize));
    }
  }
}
BENCHMARK(BM_RemixTextHeights);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
