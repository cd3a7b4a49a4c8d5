/*
 * Makes the composition history store on the first call and hands that same instance to every
 * later caller.
 */
#include "qa/history/CompositionHistoryService.h"

namespace kelvo {

std::shared_ptr<CompositionHistoryService> CompositionHistoryService::getInstance() {
  static const std::shared_ptr<CompositionHistoryService> instance = makeStore<CompositionHistoryService>();
  return instance;
}

}  // namespace kelvo
