// Shared by the row benchmarks: a table of one row per item, each row
// filled and sized by its cell class's own operations, and the reload of
// such a table (heights for every row, rows for those in view) that they
// measure.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/uikit/UITableView.h"

namespace kelvo::bench {

template <typename Item>
class RowTable : public UITableViewDataSource, public UITableViewDelegate {
 public:
  using Items = std::vector<std::shared_ptr<Item>>;
  // Fills a dequeued cell with its item.
  using Fill = std::function<void(UITableViewCell&, const std::shared_ptr<Item>&)>;
  using Height = std::function<CGFloat(const Item&)>;

  RowTable(Items items, std::string reuseIdentifier, Fill fill, Height height)
      : items_(std::move(items)),
        reuseIdentifier_(std::move(reuseIdentifier)),
        fill_(std::move(fill)),
        height_(std::move(height)) {}

  std::int64_t tableViewNumberOfRowsInSection(UITableView&, std::int64_t) override {
    return static_cast<std::int64_t>(items_.size());
  }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table,
                                                                  const NSIndexPath& indexPath) override {
    auto cell = table.dequeueReusableCellWithIdentifier(reuseIdentifier_, indexPath);
    fill_(*cell, items_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
  }
  CGFloat tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override {
    return height_(*items_[static_cast<std::size_t>(indexPath.row)]);
  }

 private:
  Items items_;
  std::string reuseIdentifier_;
  Fill fill_;
  Height height_;
};

// Reloads a table of `frame` showing `source`'s rows, made from the
// interface file `nibName` under `reuseIdentifier`, once an iteration.
template <typename Item>
void measureTableReload(benchmark::State& state, const std::shared_ptr<RowTable<Item>>& source, CGRect frame,
                        const std::string& nibName, const std::string& reuseIdentifier) {
  auto table = UITableView::create(frame);
  table->registerNib(nibName, reuseIdentifier);
  table->setDataSource(source);
  table->setDelegate(source);
  for (auto _ : state) {
    table->reloadData();
    table->layoutIfNeeded();
    benchmark::DoNotOptimize(table->contentSize());
  }
}

}  // namespace kelvo::bench
