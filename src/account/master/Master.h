// My expert information as the older user service reads it and the level
// road shows it: whether I am an expert, my level codes, the medal counts,
// the end of the expert period and my achieved counts per item. A plain
// model held by whoever asked for it. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class StarData;

class Master : public KVCObject {
 public:
  // Registers the class and its item class with the class registry (once).
  static void registerClass();

  bool isMaster = false;
  double progress = 0;       // no reply fills it
  std::int64_t type = 0;     // my level code, as a user's masterTypeNW
  std::int64_t nowType = 0;  // my current star type; 0 when the reply has none
  std::int64_t copperNum = 0;
  std::int64_t sliverNum = 0;  // the silver count (the server's spelling)
  std::int64_t goldNum = 0;
  // The end of the current expert period, seconds since 1970; none unless
  // a reply gave it.
  std::optional<double> expireTime;
  std::vector<std::shared_ptr<StarData>> starData;  // achieved counts per item
};

}  // namespace kelvo
