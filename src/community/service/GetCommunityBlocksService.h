// Fetches the community board definitions, decoded with the mapping
// configuration "getCommunityBlocks" into boards in reply order. Used by the
// board manager, which caches the list. Process-wide singleton
// (getInstance). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class CommunityBlock;
class ServiceResultObject;

class GetCommunityBlocksService : public KXHttpRequestService {
 public:
  static constexpr const char* kCommunityBlocksPath = "mobile/forumBlockDefine.json";
  static constexpr const char* kCommunityBlocksMapping = "getCommunityBlocks";

  // The result and, on success, the boards (possibly none); nullopt on
  // failure.
  using CommunityBlocksBlock =
      std::function<void(const std::shared_ptr<ServiceResultObject>& result,
                         const std::optional<std::vector<std::shared_ptr<CommunityBlock>>>& blocks)>;

  static std::shared_ptr<GetCommunityBlocksService> getInstance();
  ~GetCommunityBlocksService() override;

  // GETs the board definitions for `object` (held weakly by the request).
  void startGetCommunityBlocks(const std::shared_ptr<void>& object, CommunityBlocksBlock block);

 private:
  GetCommunityBlocksService();
};

}  // namespace kelvo
