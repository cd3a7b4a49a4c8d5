// Push payloads as the client reads them on arrival: the message type, the
// badge and the badge left after the push.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/ValueConversion.h"
#include "shell/activity/AppUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  auto payload = JsonText::parse(fuzz::textOf(data, size));
  if (!payload) return 0;
  (void)AppUtility::messageTypeOfPayload(*payload);
  const std::int64_t badge = AppUtility::badgeNumberOfPayload(*payload);
  for (std::int64_t current : {std::int64_t{0}, std::int64_t{3}, INT64_MAX}) {
    if (AppUtility::badgeAfterPush(current, badge) < 0) std::abort();
  }
  if (payload->is_object()) {
    for (const char* key : {"rID", "id"}) {
      if (payload->contains(key)) {
        (void)ValueConversion::textFromValue((*payload)[key]);
        (void)ValueConversion::integerFromValue((*payload)[key]);
      }
    }
  }
  return 0;
}
