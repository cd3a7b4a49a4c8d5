// What the search input screen uses of the search histories: the store of
// a search kind (1 compositions, any other kind the normal store) and its
// list, saving and clearing. Stateless: a screen makes one for itself.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "qa/history/HistoryService.h"

namespace kelvo {

class SearchHistoryHandler {
 public:
  static constexpr std::int64_t kSearchKindComposition = 1;

  // The store's live list, newest first.
  const HistoryService::Histories& getSearchHistorysWithType(std::int64_t type) const;
  void saveSearchHistory(const std::shared_ptr<SearchHistory>& history, std::int64_t type) const;
  void clearSearchHistorysWithType(std::int64_t type) const;

  static std::shared_ptr<HistoryService> historyServiceWithType(std::int64_t type);
};

}  // namespace kelvo
