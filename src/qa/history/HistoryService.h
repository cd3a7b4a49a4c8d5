// The base of the search history stores: one list per search kind, newest
// first, at most maxHistoryCount entries, no text twice, kept in memory and
// in Documents/<fileName>.plist (an array of the texts, newest first). The
// file is read once, before the list is first used, read or changed, so
// entries of earlier processes are never lost or listed twice; it is
// written when the list is cleared and whenever the application enters the
// background. Each store is a process-wide singleton; main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class SearchHistory;

class HistoryService {
 public:
  using Histories = std::vector<std::shared_ptr<SearchHistory>>;

  static constexpr const char* kNilObjectException = "nil object";
  static constexpr const char* kNilObjectReason = "the parameter of history is nil";

  virtual ~HistoryService();
  HistoryService(const HistoryService&) = delete;
  HistoryService& operator=(const HistoryService&) = delete;

  // The live list, newest first.
  const Histories& getSearchHistorys();
  // Moves an entry's text to the top (dropping its older entry) and keeps
  // the newest entries only. Throws kelvo::Exception (kNilObjectException)
  // for a null entry.
  void saveSearchHistory(const std::shared_ptr<SearchHistory>& history);
  // Empties the list and the file at once.
  void clearSearchHistorys();

  bool inited() const { return inited_; }
  std::string filePath() const;

  // The store as a new process finds it: nothing in memory, the file still
  // to be read. For tests, which share one process.
  void forgetForTesting() {
    histories_.clear();
    inited_ = false;
  }

 protected:
  HistoryService() = default;
  // A new store of kind T, observing the background notification; each
  // kind's accessor makes its one store with it.
  template <typename T>
  static std::shared_ptr<T> makeStore() {
    auto store = std::shared_ptr<T>(new T());
    store->observeBackground();
    return store;
  }

  virtual std::string fileName() const = 0;
  virtual std::size_t maxHistoryCount() const = 0;

 private:
  void observeBackground();
  void lazyInitialize();
  void saveSearchHistroies();

  Histories histories_;
  bool inited_ = false;
  ObserverToken backgroundObserver_ = 0;
};

}  // namespace kelvo
