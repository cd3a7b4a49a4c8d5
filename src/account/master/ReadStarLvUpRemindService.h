// Tells the server that the user has seen an expert level-up reminder
// ("mobile/readStarLvlupRemind.json"); the user area sends it when the user
// opens the expert entry while the level-up mark shows. Process-wide
// singleton (getInstance); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class ReadStarLvUpRemindService : public KXHttpRequestService {
 public:
  // Called once per request on the main thread (not when the caller is gone
  // or stopped), with the outcome; success is code 0 or 1.
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static constexpr const char* kPath = "mobile/readStarLvlupRemind.json";

  static std::shared_ptr<ReadStarLvUpRemindService> getInstance();
  ~ReadStarLvUpRemindService() override;

  // GETs "lvlupRemind" = `remind`. Every call reaches the server.
  void startReadStarLvUpRemind(std::int64_t remind, const std::shared_ptr<void>& object, ResultBlock block);
  void stopReadStarLvUpRemind(const void* object);

 private:
  ReadStarLvUpRemindService();
};

}  // namespace kelvo
