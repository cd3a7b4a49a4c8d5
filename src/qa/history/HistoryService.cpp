/*
 * Holds one search kind's history list in memory and mirrors it to a property list file of texts.
 * lazyInitialize reads the file at most once, and getSearchHistorys and saveSearchHistory call it
 * first. clearSearchHistorys marks the list as read without reading it. saveSearchHistroies writes
 * only a list that has been read or cleared, both on clearing and on each background notification.
 */
#include "qa/history/HistoryService.h"

#include <algorithm>

#include "platform/foundation/Json.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/UIApplication.h"
#include "qa/history/SearchHistory.h"

namespace kelvo {

HistoryService::~HistoryService() {
  // Only a token set by observeBackground is removed.
  if (backgroundObserver_ != 0) NotificationCenter::defaultCenter()->removeObserver(backgroundObserver_);
}

void HistoryService::observeBackground() {
  // The destructor removes the observer, so `this` outlives every call.
  backgroundObserver_ = NotificationCenter::defaultCenter()->addObserver(
      UIApplicationDidEnterBackgroundNotification, nullptr, [this](const Notification&) { saveSearchHistroies(); });
}

std::string HistoryService::filePath() const { return Sandbox::documentsPath() + "/" + fileName() + ".plist"; }

const HistoryService::Histories& HistoryService::getSearchHistorys() {
  lazyInitialize();
  return histories_;
}

void HistoryService::saveSearchHistory(const std::shared_ptr<SearchHistory>& history) {
  if (!history) throw Exception(kNilObjectException, kNilObjectReason);
  // The file's entries first: a save before any read would otherwise put
  // this process's entries over the file at the next write.
  lazyInitialize();
  const auto same = std::find_if(histories_.begin(), histories_.end(),
                                 [&](const auto& held) { return held->content == history->content; });
  if (same != histories_.end()) histories_.erase(same);
  histories_.insert(histories_.begin(), history);
  // One insert grows the list by at most one, so a single pop keeps it at maxHistoryCount. For
  // example, five entries plus a new text drop the oldest, while a repeated text was erased first,
  // so nothing is dropped.
  if (histories_.size() > maxHistoryCount()) histories_.pop_back();
}

void HistoryService::clearSearchHistorys() {
  // Marking the list as read stops a later lazyInitialize from bringing back the file's entries
  // before the empty list is written.
  inited_ = true;
  histories_.clear();
  saveSearchHistroies();
}

void HistoryService::lazyInitialize() {
  if (inited_) return;
  inited_ = true;
  const auto stored = PropertyList::readFile(filePath());
  if (!stored.ok() || !stored->is_array()) return;
  for (const Value& text : *stored) {
    // Reading stops at maxHistoryCount entries, and a text repeated in the file is kept once, at
    // its first and newest place.
    if (histories_.size() >= maxHistoryCount()) break;
    if (!text.is_string()) continue;
    const auto& content = text.get_ref<const std::string&>();
    const bool listed = std::any_of(histories_.begin(), histories_.end(),
                                    [&](const auto& held) { return held->content == content; });
    if (!listed) histories_.push_back(SearchHistory::searchHistoryWithContent(content));
  }
}

void HistoryService::saveSearchHistroies() {
  // A list never read is the file's own: writing it would lose the file.
  if (!inited_) return;
  Value texts = Value::array();
  for (const auto& history : histories_) texts.push_back(history->content);
  if (const auto written = PropertyList::writeFile(filePath(), texts); !written.ok()) {
    KXLog("Fail to write the search history %s", filePath().c_str());
  }
}

}  // namespace kelvo
