// The shared rules of the kinds that hold one draft per user (the question
// and the community post): saving replaces the held draft, its text
// filtered; taking gives it, stops holding it and deletes the user's row.
// Owned by DraftManager; main thread.
#pragma once

#include <memory>
#include <utility>

#include "qa/draft/BaseDraftHandler.h"

namespace kelvo {

template <typename T>
class SingleDraftHandler : public BaseDraftHandler {
 public:
  void saveDraft(const std::shared_ptr<Draft>& draft) override {
    auto held = std::dynamic_pointer_cast<T>(draft);
    if (!held) return;
    held->content = filterText(held->content);
    draft_ = std::move(held);
  }

  // The key is ignored.
  DraftTaken getDraftForKey(const std::shared_ptr<const Question>& key) override {
    (void)key;
    auto taken = std::exchange(draft_, nullptr);
    if (!taken) return {};
    deleteUserRowsFromDatabase();
    return std::shared_ptr<Draft>(std::move(taken));
  }

 protected:
  using BaseDraftHandler::BaseDraftHandler;

  std::shared_ptr<T> draft_;
};

}  // namespace kelvo
