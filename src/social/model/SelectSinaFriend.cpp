/*
 * Joins one string field of each listed Weibo friend into comma-separated text, choosing the field
 * through a pointer to member so ids and nicknames share one loop.
 */
#include "social/model/SelectSinaFriend.h"

#include <string>

#include "social/model/SinaFriend.h"

namespace kelvo {
namespace {

std::string joinedField(const std::vector<std::shared_ptr<SelectSinaFriend>>& friends,
                        std::string SinaFriend::*field) {
  std::string joined;
  for (std::size_t i = 0; i < friends.size(); ++i) {
    // A comma goes before every entry but the first: uids a, b, c give "a,b,c", and a null middle
    // entry gives "a,,c".
    if (i > 0) joined += ',';
    const auto& entry = friends[i];
    if (entry && entry->sinaFriend) joined += (*entry->sinaFriend).*field;
  }
  return joined;
}

}  // namespace

std::string SelectSinaFriend::joinedUids(const std::vector<std::shared_ptr<SelectSinaFriend>>& friends) {
  return joinedField(friends, &SinaFriend::sinaUid);
}

std::string SelectSinaFriend::joinedNickNames(const std::vector<std::shared_ptr<SelectSinaFriend>>& friends) {
  return joinedField(friends, &SinaFriend::sinaNickName);
}

}  // namespace kelvo
