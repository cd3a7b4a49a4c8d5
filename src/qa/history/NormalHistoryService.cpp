/*
 * Makes the normal history store on the first call and hands that same instance to every later
 * caller.
 */
#include "qa/history/NormalHistoryService.h"

namespace kelvo {

std::shared_ptr<NormalHistoryService> NormalHistoryService::getInstance() {
  static const std::shared_ptr<NormalHistoryService> instance = makeStore<NormalHistoryService>();
  return instance;
}

}  // namespace kelvo
