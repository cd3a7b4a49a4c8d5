// Fetches my user's detail (keeping the raw reply in the JSON file cache for
// the next launch's restore), another user's detail and my extra profile.
// Process-wide singleton (getInstance); used by the session, the login flow
// and the profile and settings screens. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class HttpRequestTask;
class ServiceResultObject;
class User;

class GetUserDetailService : public KXHttpRequestService {
 public:
  // Called once on the main thread with the user given to fill and the
  // result; not called when the caller is gone or stopped its request.
  using UserBlock =
      std::function<void(const std::shared_ptr<User>& user, const std::shared_ptr<ServiceResultObject>& result)>;
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetUserDetailService> getInstance();
  ~GetUserDetailService() override;

  // A task, not started, for GET "mobile/myinfo.json". On success it maps
  // the reply into `user` ("getMyUserDetail"), saves the non-empty bound
  // Weibo accounts and keeps the reply text in the JSON file cache under the
  // user's id; then, success or not, calls `block`.
  std::shared_ptr<HttpRequestTask> getMyUserDetailTask(const std::shared_ptr<User>& user,
                                                       const std::shared_ptr<void>& object, UserBlock block);
  void startGetMyUserDetail(const std::shared_ptr<User>& user, const std::shared_ptr<void>& object, UserBlock block);
  // The same, filling the session's my user (none while logged out: the
  // reply then fills no user and is kept nowhere).
  void startGetMyUserDetail(const std::shared_ptr<void>& object, UserBlock block);
  void stopGetMyUserDetail(const void* object);

  // GET "mobile/oneinfo.json" with "userIdString", network first with the
  // cached reply (half a month) when the network fails; on success maps the
  // reply into `user` ("getOtherUserDetail").
  void startGetOtherUserDetail(const std::shared_ptr<User>& user, const std::shared_ptr<void>& object, UserBlock block);
  void stopGetOtherUserDetail(const void* object);

  // GET "mobile/myExInfo.json"; on success maps the reply into `user`
  // ("getMyUserExInfo").
  void startGetUserExInfo(const std::shared_ptr<User>& user, const std::shared_ptr<void>& object, ResultBlock block);
  void stopGetUserExInfo(const void* object);

 private:
  GetUserDetailService();

  static void saveWeiboAccountFromJson(const Value& json);
};

}  // namespace kelvo
