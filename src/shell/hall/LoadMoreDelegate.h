// What a list tells its LoadMoreTableView footer. Every method is optional:
// the defaults stand for a delegate that does not answer the message, which
// the footer tells apart from any answer. Held weakly; main thread.
#pragma once

#include <optional>

namespace kelvo {

class LoadMoreTableView;

class LoadMoreDelegate {
 public:
  virtual ~LoadMoreDelegate() = default;
  // Start loading the next page. Return true (the message was answered);
  // the default false means the delegate does not take it.
  virtual bool loadMoreTabelDataSource(LoadMoreTableView& view) {
    (void)view;
    return false;
  }
  // Whether every page is loaded; nullopt: not answered.
  virtual std::optional<bool> loadMoreTableDataSourceAllLoaded(LoadMoreTableView& view) {
    (void)view;
    return std::nullopt;
  }
  // Whether a load is under way; nullopt: not answered (the footer then
  // never asks for a page).
  virtual std::optional<bool> loadMoreTableDataSourceIsLoading(LoadMoreTableView& view) {
    (void)view;
    return std::nullopt;
  }
};

}  // namespace kelvo
