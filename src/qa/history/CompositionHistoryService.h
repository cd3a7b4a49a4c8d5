// The search history of composition searches (search kind 1), in
// Documents/"search_history_composition.plist", five entries at most. Process-wide
// (getInstance); main thread.
#pragma once

#include <memory>

#include "qa/history/HistoryService.h"

namespace kelvo {

class CompositionHistoryService : public HistoryService {
 public:
  static std::shared_ptr<CompositionHistoryService> getInstance();

 protected:
  std::string fileName() const override { return "search_history_composition"; }
  std::size_t maxHistoryCount() const override { return 5; }

 private:
  friend class HistoryService;
  CompositionHistoryService() = default;
};

}  // namespace kelvo
