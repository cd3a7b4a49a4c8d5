#include "user/service/ItemRequests.h"

#include "platform/foundation/Json.h"

namespace kelvo {

Value ItemRequests::setBubbleValues(std::int64_t itemId) { return Value{{"itemId", itemId}}; }

}  // namespace kelvo
