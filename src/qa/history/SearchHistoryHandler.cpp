/*
 * Sends each call to the history store of a search kind through historyServiceWithType and keeps
 * no state of its own, so the lists it returns are the stores' live lists.
 */
#include "qa/history/SearchHistoryHandler.h"

#include "qa/history/CompositionHistoryService.h"
#include "qa/history/NormalHistoryService.h"

namespace kelvo {

std::shared_ptr<HistoryService> SearchHistoryHandler::historyServiceWithType(std::int64_t type) {
  // Only kind 1 picks the composition store; any other value, unknown or negative ones included,
  // falls to the normal store, so the maths knowledge store is not reached through this handler.
  if (type == kSearchKindComposition) return CompositionHistoryService::getInstance();
  return NormalHistoryService::getInstance();
}

const HistoryService::Histories& SearchHistoryHandler::getSearchHistorysWithType(std::int64_t type) const {
  return historyServiceWithType(type)->getSearchHistorys();
}

void SearchHistoryHandler::saveSearchHistory(const std::shared_ptr<SearchHistory>& history,
                                             std::int64_t type) const {
  historyServiceWithType(type)->saveSearchHistory(history);
}

void SearchHistoryHandler::clearSearchHistorysWithType(std::int64_t type) const {
  historyServiceWithType(type)->clearSearchHistorys();
}

}  // namespace kelvo
