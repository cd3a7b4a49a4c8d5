#include "foundation/log/LogViewDataSet.h"

#include <utility>

#include "foundation/log/LogViewItem.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

std::shared_ptr<LogViewDataSet> LogViewDataSet::getInstance() {
  static const auto instance = std::make_shared<LogViewDataSet>();
  return instance;
}

void LogViewDataSet::pushLog(const std::string& text) { pushLogItem(std::make_shared<LogViewItem>(text)); }

void LogViewDataSet::pushLogItem(std::shared_ptr<LogViewItem> item) {
  if (!item) return;
  if (listLogs_.size() >= kMaxLogs) listLogs_.erase(listLogs_.begin());
  listLogs_.push_back(std::move(item));
  NotificationCenter::defaultCenter()->post(kNotificationLogViewDataSetChange);
}

std::vector<std::shared_ptr<LogViewItem>> LogViewDataSet::getDisplayLogs(std::string_view filter) const {
  std::vector<std::shared_ptr<LogViewItem>> shown;
  for (const auto& item : listLogs_) {
    if (isString(item->logContent, filter)) shown.push_back(item);
  }
  return shown;
}

void LogViewDataSet::clearLogs() {
  listLogs_.clear();
  NotificationCenter::defaultCenter()->post(kNotificationLogViewDataSetChange);
}

bool LogViewDataSet::isString(std::string_view text, std::string_view part) {
  return part.empty() || text.find(part) != std::string_view::npos;
}

}  // namespace kelvo
