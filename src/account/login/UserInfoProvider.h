// Decodes my user: the JSON file cache key of my user's reply, the rebuild of
// my user from the cached text, the key-path decoder of the older user
// service and the unread message counts that the same reply carries. Shared
// by the session's restore, the login flow and the older user service.
// Class operations only; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class MessageCnt;
class User;

class UserInfoProvider {
 public:
  UserInfoProvider() = delete;

  // The site's my-info URL, "_v", the build number, "_" and the user id;
  // empty for an empty id. A new build therefore starts without a cached
  // my user.
  static std::string urlKeyOfMyUserInfo(const std::string& userId);
  // A user whose talletId is `tallet`, filled from the cached reply text with
  // the "getMyUserDetail" mapping, its Weibo accounts set or cleared; the
  // bare user when the text does not parse. Null when either is absent.
  static std::shared_ptr<User> createMyUserWithCache(const std::optional<std::string>& json,
                                                     const std::optional<std::string>& tallet);
  // Decodes a my-user reply by key paths under "result.value" into `user`;
  // false, with the user untouched, when a required key is missing or of
  // the wrong type.
  static bool generateMyUserInfo(const Value& json, User& user);
  // Fills the counts from "result.value.remindCountMap" (modules 1, 3, 5, 7
  // and 8; best and ask-help set to 0); a missing count is 0.
  static void generateMessageCount(const Value& json, MessageCnt& count);
  // Stores the text in the JSON file cache under the key of `userId`;
  // nothing for an empty id.
  static void saveMyUserInfo(const std::string& json, const std::string& userId);
  // Sets or clears the bound Weibo accounts from "xlBindingAccount" and
  // "txBindingAccount" under "result.value": present sets, missing clears.
  static void setWeiboAccountsFromJson(const Value& json);
};

}  // namespace kelvo
