// The search history of the question searches and every kind but compositions, in
// Documents/"search_history_normal.plist", five entries at most. Process-wide
// (getInstance); main thread.
#pragma once

#include <memory>

#include "qa/history/HistoryService.h"

namespace kelvo {

class NormalHistoryService : public HistoryService {
 public:
  static std::shared_ptr<NormalHistoryService> getInstance();

 protected:
  std::string fileName() const override { return "search_history_normal"; }
  std::size_t maxHistoryCount() const override { return 5; }

 private:
  friend class HistoryService;
  NormalHistoryService() = default;
};

}  // namespace kelvo
