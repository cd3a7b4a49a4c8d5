// One full-screen launch advert: its picture, when it runs, how long and how
// often it shows, and where a tap leads. An element of the full-screen
// advert section of the unified settings; a plain model, main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class FullScreenAd : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::string imgUrl;
  double startTime = 0;  // seconds since 1970
  double endTime = 0;  // seconds since 1970
  std::int64_t durationPerTime = 0;  // seconds per showing
  std::int64_t showTimesPerUser = 0;
  std::int64_t showTimesPerDay = 0;
  std::int64_t destinationKey = 0;
};

}  // namespace kelvo
