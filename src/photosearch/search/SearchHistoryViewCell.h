// One row of the search input screen's history: the search text. Loaded
// from its interface file "SearchHistoryViewCell" under the reuse
// identifier "kCellReuseIdentifierSearchHistoryView"; held by the table.
// Main thread.
#pragma once

#include <memory>

#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class SearchHistory;

class SearchHistoryViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "SearchHistoryViewCell";
  static constexpr const char* kCellReuseIdentifier = "kCellReuseIdentifierSearchHistoryView";

  using UITableViewCell::UITableViewCell;

  static void registerNib();
  // The row height, in points.
  static CGFloat getHeight() { return 40; }

  void setContent(const std::shared_ptr<SearchHistory>& history);
  const std::shared_ptr<UILabel>& labelSearchHistory() const { return labelSearchHistory_; }

 private:
  std::shared_ptr<UILabel> labelSearchHistory_;
};

}  // namespace kelvo
