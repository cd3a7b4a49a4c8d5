// What a 100-topic board costs its page's table: the topics' row heights by
// CommunityListCell's class operation, and a reload of a table of those rows
// (heights for every row, rows for those in view), side by side with
// measuring the same texts with the bare text measurer at the row's font,
// width and line limit. The target is a ratio within 1.3 of the heights to
// the bare measuring.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "community/model/CommunityArticle.h"
#include "community/view/CommunityListCell.h"
#include "community/view/CommunityViewsRegistration.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableView.h"
#include "RowTableBench.h"

namespace kelvo {
namespace {

using Articles = std::vector<std::shared_ptr<CommunityArticle>>;

// Topics of every kind a board shows: short and long texts, with and
// without a picture, the short type among them.
Articles board() {
  Articles topics;
  for (int i = 1; i <= 100; ++i) {
    auto a = std::make_shared<CommunityArticle>();
    a->setArticleID(i);
    std::string text = "第" + std::to_string(i) + "个帖子：今天的数学作业有一道应用题不会做";
    if (i % 3 == 0) text += "，题目说一辆汽车从甲地开往乙地，每小时行驶六十千米，求两地之间的距离和所用时间。";
    a->setContent(text);
    if (i % 2 == 0) a->setImageURL(std::string("http://img.example/t.jpg"));
    a->setType(i % 5 == 0 ? 1 : 0);
    a->setBlockID(2);
    topics.push_back(a);
  }
  return topics;
}

void BM_TopicHeights(benchmark::State& state) {
  const Articles topics = board();
  for (auto _ : state) {
    for (const auto& a : topics) benchmark::DoNotOptimize(CommunityListCell::getCellContentHeight(*a));
  }
}
BENCHMARK(BM_TopicHeights);

void BM_TableReload(benchmark::State& state) {
  registerCommunityViews();
  auto source = std::make_shared<bench::RowTable<CommunityArticle>>(
      board(), CommunityListCell::kReuseIdentifier,
      [](UITableViewCell& cell, const std::shared_ptr<CommunityArticle>& topic) {
        static_cast<CommunityListCell&>(cell).setCellContent(topic);
      },
      [](const CommunityArticle& topic) { return CommunityListCell::getCellContentHeight(topic); });
  bench::measureTableReload(state, source, CGRectMake(0, 0, 320, 460), CommunityListCell::kName,
                            CommunityListCell::kReuseIdentifier);
}
BENCHMARK(BM_TableReload);

void BM_BareTextMeasurer(benchmark::State& state) {
  const Articles topics = board();
  const UIFont font = UIFont::systemFontOfSize(CommunityListCell::kFontSize);
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width - 30;
  for (auto _ : state) {
    for (const auto& a : topics) {
      benchmark::DoNotOptimize(TextMetrics::layout(a->content().value_or(""), font, width,
                                                   a->type() == CommunityListCell::kShortType ? 2 : 3,
                                                   NSLineBreakMode::ByTruncatingTail)
                                   .size);
    }
  }
}
BENCHMARK(BM_BareTextMeasurer);

}  // namespace
}  // namespace kelvo

BENCHMARK_MAIN();
