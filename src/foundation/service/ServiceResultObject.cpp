#include "foundation/service/ServiceResultObject.h"

#include <utility>

namespace kelvo {

std::shared_ptr<ServiceResultObject> ServiceResultObject::resultObjectWithCode(std::int64_t code,
                                                                               std::optional<std::string> detail) {
  auto result = std::make_shared<ServiceResultObject>();
  result->code = code;
  result->detail = std::move(detail);
  return result;
}

}  // namespace kelvo
