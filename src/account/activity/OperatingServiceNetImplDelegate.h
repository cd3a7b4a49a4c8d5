// What the operating service's network side reports to its facade: the
// outcome of each request with the models built from it (empty when the
// reply was not usable). Implemented by OperatingService. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Value.h"

namespace kelvo {

class OperatingActivityTipsConfig;
class ServiceResultObject;

class OperatingServiceNetImplDelegate {
 public:
  virtual ~OperatingServiceNetImplDelegate() = default;
  // `config`: an array of full-screen advert entries, or none.
  virtual void resultOfGetFullScreenAdConfig(const std::shared_ptr<ServiceResultObject>& result,
                                             const std::optional<Value>& config) = 0;
  virtual void resultOfGetActivityTipsConfig(const std::shared_ptr<ServiceResultObject>& result,
                                             const std::shared_ptr<OperatingActivityTipsConfig>& config) = 0;
};

}  // namespace kelvo
