// What a 200-floor thread costs the thread screen's table: the floors' row
// heights by CommunityCommentCell's class operation, and a reload of a
// table of those rows (heights for every row, cells for those in view),
// side by side with measuring the same shown texts (quotes with their
// "回复N楼：") with the bare text measurer at the row's font and width. The
// target is a ratio within 1.3 of the heights to the bare measuring.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "community/model/CommunityComment.h"
#include "community/view/CommunityCommentCell.h"
#include "community/view/CommunityViewsRegistration.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UITableView.h"
#include "RowTableBench.h"

namespace kelvo {
namespace {

using Comments = std::vector<std::shared_ptr<CommunityComment>>;

Comments thread(int count = 200) {
  Comments floors;
  for (int f = 1; f <= count; ++f) {
    auto c = std::make_shared<CommunityComment>();
    c->setCommentID(1000 + f);
    c->setFloorNumber(f);
    std::string text = "第" + std::to_string(f) + "楼：这道题先设未知数x，再根据题意列出方程";
    if (f % 3 == 0) text += "，最后记得检验答案是否符合实际情况，并写出完整的解题过程。";
    c->setContent(text);
    if (f % 4 == 0 && f > 1) {
      c->setRepliedFloorNumber(f - 1);
      c->setRepliedCommentID(1000 + f - 1);
    }
    floors.push_back(c);
  }
  return floors;
}

// The shown text, as a person reads it.
std::vector<std::string> shownTexts(const Comments& floors) {
  std::vector<std::string> texts;
  for (const auto& c : floors) {
    texts.push_back(c->repliedFloorNumber() > 0
                        ? "回复" + std::to_string(c->repliedFloorNumber()) + "楼：" + c->content().value_or("")
                        : c->content().value_or(""));
  }
  return texts;
}

void BM_FloorHeights(benchmark::State& state) {
  const Comments floors = thread(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const auto& c : floors) benchmark::DoNotOptimize(CommunityCommentCell::cellHeightWithComment(*c));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// 200 floors against the measurer; 10 and 10,000 for the cost of a row as
// the thread grows (the "items_per_second" counter: rows a second), every
// floor's text its own.
BENCHMARK(BM_FloorHeights)->Arg(200)->Arg(10)->Arg(10000);

void BM_TableReload(benchmark::State& state) {
  registerCommunityViews();
  auto source = std::make_shared<bench::RowTable<CommunityComment>>(
      thread(), CommunityCommentCell::kName,
      [](UITableViewCell& cell, const std::shared_ptr<CommunityComment>& floor) {
        static_cast<CommunityCommentCell&>(cell).loadContentWithComment(floor, 0);
      },
      [](const CommunityComment& floor) { return CommunityCommentCell::cellHeightWithComment(floor); });
  bench::measureTableReload(state, source, CGRectMake(0, 0, 320, 455), CommunityCommentCell::kName,
                            CommunityCommentCell::kName);
}
BENCHMARK(BM_TableReload);

void BM_BareTextMeasurer(benchmark::State& state) {
  const std::vector<std::string> texts = shownTexts(thread());
  const UIFont font = UIFont::systemFontOfSize(CommunityCommentCell::kFontSize);
  for (auto _ : state) {
    for (const auto& text : texts) {
      benchmark::DoNotOptimize(
          TextMetrics::layout(text, font, CommunityCommentCell::kTextWidth, 0, NSLineBreakMode::ByCharWrapping).size);
    }
  }
}
BENCHMARK(BM_BareTextMeasurer);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
