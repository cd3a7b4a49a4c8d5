// Deletes one of the user's own community topics; the caller decides from
// the result's success whether it is gone. The caller object keys the
// request and is what the stop matches. Process-wide singleton
// (getInstance). Main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class CommunityArticle;
class ServiceResultObject;

class CommunityControlService : public KXHttpRequestService {
 public:
  static constexpr const char* kDeletePath = "mobile/deleteTopic.json";

  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<CommunityControlService> getInstance();
  ~CommunityControlService() override;

  // A missing topic sends topic id 0.
  void startDeleteCommunityArticle(const std::shared_ptr<CommunityArticle>& article,
                                   const std::shared_ptr<void>& object, ResultBlock block);
  void stopDeleteCommunityArticle(const void* object);

 private:
  CommunityControlService();
};

}  // namespace kelvo
