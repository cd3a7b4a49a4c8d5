// Asks the server which of the user's Weibo friends have an account in the
// app ("mobile/getBindingRelationShips.json", POST with the friends' Weibo
// ids joined by "," and the Weibo kind) and marks those friends, in place,
// as bound to that account. Process-wide singleton (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class SelectSinaFriend;
class ServiceResultObject;

class GetBindingRelationService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/getBindingRelationShips.json";

  using Friends = std::vector<std::shared_ptr<SelectSinaFriend>>;
  // Called once when the request ends, with the friends given to the start
  // (the matched ones marked) and the result: a code-0 reply without the
  // relations list reports -2049 and marks no one. Not called once the
  // caller is gone or stopped.
  using FriendsBlock = std::function<void(const Friends& friends, const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetBindingRelationService> getInstance();
  ~GetBindingRelationService() override;

  void startGetBindingRelation(const Friends& friends, int weiboType, const std::shared_ptr<void>& object,
                               FriendsBlock block);
  void stopGetBindingRelation(const void* object);

 private:
  GetBindingRelationService();
};

}  // namespace kelvo
