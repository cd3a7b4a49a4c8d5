// Told when the my-items data manager's load has ended. Main thread.
#pragma once

#include <memory>

namespace kelvo {

class ServiceResultObject;

class MyItemDataSourceDelegate {
 public:
  virtual ~MyItemDataSourceDelegate() = default;
  virtual void didGetMyItemsSuccess() = 0;
  virtual void didGetMyItemsFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

}  // namespace kelvo
