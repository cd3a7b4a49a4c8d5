// What hears the replies of the older relation facade's network side: one
// call per reply, with the outcome, what was read (none when nothing could
// be) and what the request carried. RelationService is the one
// implementation. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelvo {

class ServiceResultObject;
class User;

class RelationServiceNetImplDelegate {
 public:
  using Users = std::vector<std::shared_ptr<User>>;

  virtual ~RelationServiceNetImplDelegate() = default;

  virtual void resultOfFollowUser(const std::shared_ptr<ServiceResultObject>& result,
                                  const std::shared_ptr<User>& user) = 0;
  virtual void resultOfDefriendUser(const std::shared_ptr<ServiceResultObject>& result,
                                    const std::shared_ptr<User>& user) = 0;
  virtual void resultOfGetMyFans(const std::shared_ptr<ServiceResultObject>& result, const std::optional<Users>& fans,
                                 std::int64_t offset, std::int64_t limit) = 0;
  virtual void resultOfGetMyFollowing(const std::shared_ptr<ServiceResultObject>& result,
                                      const std::optional<Users>& fans, std::int64_t offset, std::int64_t limit) = 0;
  // `objs` is empty after a failure.
  virtual void resultOfGetFollowingForQuestion(const std::shared_ptr<ServiceResultObject>& result, const Users& objs,
                                               std::int64_t offset, std::int64_t limit) = 0;
  virtual void resultOfGetAddressBookFriends(const std::shared_ptr<ServiceResultObject>& result,
                                             const std::optional<Users>& friends) = 0;
  virtual void resultOfInviteAddressBookFriends(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

}  // namespace kelvo
