// A Weibo friend in a list the user picks from, with whether it is picked.
// Also joins the Weibo ids and nicknames of a list the way the server's
// binding requests take them. Plain model held by std::shared_ptr; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class SinaFriend;

class SelectSinaFriend {
 public:
  // The friends' `sinaUid`s in list order, joined by "," with no blank; ""
  // for an empty list. An entry without a friend adds an empty field.
  static std::string joinedUids(const std::vector<std::shared_ptr<SelectSinaFriend>>& friends);
  // The same for their `sinaNickName`s.
  static std::string joinedNickNames(const std::vector<std::shared_ptr<SelectSinaFriend>>& friends);

  std::shared_ptr<SinaFriend> sinaFriend;
  bool isSelected = false;
};

}  // namespace kelvo
