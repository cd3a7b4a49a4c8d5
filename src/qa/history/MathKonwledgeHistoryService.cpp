/*
 * Makes the maths knowledge history store on the first call and hands that same instance to every
 * later caller.
 */
#include "qa/history/MathKonwledgeHistoryService.h"

namespace kelvo {

std::shared_ptr<MathKonwledgeHistoryService> MathKonwledgeHistoryService::getInstance() {
  static const std::shared_ptr<MathKonwledgeHistoryService> instance = makeStore<MathKonwledgeHistoryService>();
  return instance;
}

}  // namespace kelvo
