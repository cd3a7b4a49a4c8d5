// The search history of maths knowledge searches; no search kind selects it yet, in
// Documents/"search_history_mathknowledge.plist", five entries at most. Process-wide
// (getInstance); main thread.
#pragma once

#include <memory>

#include "qa/history/HistoryService.h"

namespace kelvo {

class MathKonwledgeHistoryService : public HistoryService {
 public:
  static std::shared_ptr<MathKonwledgeHistoryService> getInstance();

 protected:
  std::string fileName() const override { return "search_history_mathknowledge"; }
  std::size_t maxHistoryCount() const override { return 5; }

 private:
  friend class HistoryService;
  MathKonwledgeHistoryService() = default;
};

}  // namespace kelvo
