// The common records (today only the daily papers): start, read and clear
// pass to the paper store. One process-wide instance (getInstance); main
// thread.
#pragma once

#include <memory>

#include "platform/foundation/Value.h"

namespace kelvo {

class UMSCommomDataService {
 public:
  static std::shared_ptr<UMSCommomDataService> getInstance();

  void initCommomArray();
  // A new array holding the paper records.
  Value getPostData();
  void cleanData();

 private:
  UMSCommomDataService() = default;
};

}  // namespace kelvo
