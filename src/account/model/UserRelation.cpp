#include "account/model/UserRelation.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void UserRelation::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<UserRelation>("UserRelation")
        .property("isFollowing", &UserRelation::isFollowing)
        .property("isFollowed", &UserRelation::isFollowed)
        .property("followingNum", &UserRelation::followingNum)
        .property("followedNum", &UserRelation::followedNum);
  });
}

}  // namespace kelvo
