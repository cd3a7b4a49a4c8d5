// The callers' side of the operating service: one interface per operation,
// with a success method (the models) and a failure method (the result). Set
// on OperatingService by the screens that ask; not retained. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Value.h"

namespace kelvo {

class OperatingActivityTipsConfig;
class ServiceResultObject;

class GetFullScreenAdConfigDelegate {
 public:
  virtual ~GetFullScreenAdConfigDelegate() = default;
  // `config`: an array of full-screen advert entries, or none.
  virtual void didGetFullScreenAdConfigSuccess(const std::optional<Value>& config) = 0;
  virtual void didGetFullScreenAdConfigFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class GetActivityTipsConfigDelegate {
 public:
  virtual ~GetActivityTipsConfigDelegate() = default;
  virtual void didGetActivityTipsConfigSuccess(const std::shared_ptr<OperatingActivityTipsConfig>& config) = 0;
  virtual void didGetActivityTipsConfigFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

}  // namespace kelvo
