// One Sina Weibo friend of the user, as the friends list gives it, and, once
// the server matched it, the app account behind it. A plain model held by
// std::shared_ptr, mostly through SelectSinaFriend. Main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class User;

class SinaFriend {
 public:
  std::string sinaHeadUrl;   // address of the friend's Weibo picture
  std::string sinaNickName;  // Weibo nickname
  std::string sinaUid;       // Weibo user id
  std::string sinaAtName;    // always empty
  bool isBinding = false;    // the friend has an account in the app
  std::shared_ptr<User> user;  // that account; null while not bound
};

}  // namespace kelvo
