// The list behind the on-screen log window: the latest 30 log items, oldest
// first, filled whether the window shows or not. Every change posts
// kNotificationLogViewDataSetChange (no sender), which the window's list
// screen follows. One process-wide instance (getInstance); main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class LogViewItem;

inline constexpr const char* kNotificationLogViewDataSetChange = "kNotificationLogViewDataSetChange";

class LogViewDataSet {
 public:
  // The most items kept: adding to a full list drops its oldest item.
  static constexpr std::size_t kMaxLogs = 30;

  static std::shared_ptr<LogViewDataSet> getInstance();

  // Appends a white, folded item with `text`.
  void pushLog(const std::string& text);
  // Appends `item`; a null item is ignored (nothing is posted).
  void pushLogItem(std::shared_ptr<LogViewItem> item);
  // The items whose text contains `filter` (literally, case-sensitive), in
  // list order; every item when `filter` is empty.
  std::vector<std::shared_ptr<LogViewItem>> getDisplayLogs(std::string_view filter) const;
  void clearLogs();

  // True when `part` is empty or occurs in `text` as it stands.
  static bool isString(std::string_view text, std::string_view part);

  const std::vector<std::shared_ptr<LogViewItem>>& listLogs() const { return listLogs_; }

  LogViewDataSet() = default;

 private:
  std::vector<std::shared_ptr<LogViewItem>> listLogs_;
};

}  // namespace kelvo
