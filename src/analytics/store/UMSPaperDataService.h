// The daily-paper store "dp": {"key": "dp", "id"} records, written on the
// store queue. One process-wide instance (getInstance); main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "analytics/store/UMSDataService.h"

namespace kelvo {

class UMSPaperDataService : public UMSDataService {
 public:
  static std::shared_ptr<UMSPaperDataService> getInstance();

  void initPaperArray() { loadAndResave(); }
  // addPaperData:.
  void addPaperData(std::int64_t paperId);
  Value getPostData();
  // Removes the records the last getPostData gave out.
  void cleanData() override { removeSent(); }

 private:
  UMSPaperDataService() : UMSDataService("dp") {}
};

}  // namespace kelvo
