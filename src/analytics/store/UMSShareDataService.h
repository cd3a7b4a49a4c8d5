// The share store "share": {"shareId", "shareKey"} records, written on the
// store queue. One process-wide instance (getInstance); main thread.
#pragma once

#include <memory>
#include <string>

#include "analytics/store/UMSDataService.h"

namespace kelvo {

class UMSShareDataService : public UMSDataService {
 public:
  static std::shared_ptr<UMSShareDataService> getInstance();

  void initShareArray() { loadAndResave(); }
  // addShareData:shareKey:.
  void addShareData(const std::string& shareId, const std::string& shareKey);
  Value getPostData();
  // Removes the shares the last getPostData gave out.
  void cleanData() override { removeSent(); }

 private:
  UMSShareDataService() : UMSDataService("share") {}
};

}  // namespace kelvo
