/*
 * Loads the question hall through the filter service. Each request stops the provider's running
 * request and asks from 0 for a first page or from offset_ for more. On a result with code 0 it
 * either replaces the list with the page's new rows or merges the page into the list, and moves
 * offset_ on by the number of items served. The block runs on every callback with the current
 * list.
 */
#include "shell/hall/ViewQuestionsProvider.h"

#include <utility>

#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/service/FilterUserQuestionsService.h"
#include "shell/hall/MainViewDataManager.h"

namespace kelvo {

std::shared_ptr<ViewQuestionsProvider> ViewQuestionsProvider::getInstance() {
  // A function-local static is made on first call; the constructor is private, hence the direct
  // new.
  static const std::shared_ptr<ViewQuestionsProvider> instance(new ViewQuestionsProvider);
  return instance;
}

ViewQuestionsProvider::~ViewQuestionsProvider() = default;

void ViewQuestionsProvider::startGetFirstPageQuestions(Block block) { request(false, std::move(block)); }

void ViewQuestionsProvider::startGetRefreshQuestions(Block block) { request(false, std::move(block)); }

void ViewQuestionsProvider::startGetMoreQuestions(Block block) { request(true, std::move(block)); }

void ViewQuestionsProvider::request(bool more, Block block) {
  auto service = FilterUserQuestionsService::getInstance();
  // A first page or refresh restarts paging from the top.
  if (!more) offset_ = 0;
  service->stopFilterUserQuestions(this);
  // The callback holds the provider only weakly and returns early if it has gone.
  std::weak_ptr<ViewQuestionsProvider> weak = weak_from_this();
  service->startFilterUserQuestions(
      more ? offset_ : 0, kPageSize, shared_from_this(),
      [weak, more, block = std::move(block)](const FilterUserQuestionsService::Questions& page, bool isReward, bool,
                                             const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        if (!self) return;
        // Any result is passed to the analytics agent under this event id with its code.
        if (result) KXUMSAgent::getInstance()->logRequestIfFail(kFailEventId, result->code);
        if (result && result->code == 0) {
          const auto manager = MainViewDataManager::sharedManager();
          // The server pages by what it returned: a page whose questions are
          // already shown still moves the next request on by its size, or a
          // list pushed down by new questions would ask for the same page
          // for ever.
          const auto served = static_cast<std::int64_t>(page.size());
          if (!more) {
            self->questions_ = manager->getNewQuestionsFromResultQuestions(page);
            self->offset_ = served;
          } else {
            auto merged = manager->getMergeArray(self->questions_, page);
            // The list is replaced only when the merge added rows: with 10 rows and a page of 10
            // already shown, the list is kept while the offset still goes from 10 to 20.
            if (merged.size() != self->questions_.size()) self->questions_ = std::move(merged);
            self->offset_ += served;
          }
        }
        // Runs even for a null or failing result, with the list unchanged.
        if (block) block(self->questions_, isReward, result);
      });
}

ViewQuestionsProvider::Rows ViewQuestionsProvider::getCachedQuestions() {
  const auto cached = FilterUserQuestionsService::getInstance()->getCachedUserQuestions();
  // With no cache the list becomes empty; offset_ is left as it was.
  questions_ = MainViewDataManager::sharedManager()->getNewQuestionsFromResultQuestions(
      cached.value_or(FilterUserQuestionsService::Questions{}));
  return questions_;
}

}  // namespace kelvo
