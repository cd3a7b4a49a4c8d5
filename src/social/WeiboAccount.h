// One bound Weibo account of the logged-in user: the account's Weibo user id,
// its access token when known, and its kind (1 Sina Weibo, 2 Tencent Weibo,
// as the server's "bindingType" numbers them). A plain value held by
// std::shared_ptr, mostly by WeiboManager. Main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class WeiboAccount {
 public:
  static constexpr int kSinaWeibo = 1;
  static constexpr int kTencentWeibo = 2;

  // A new account of `type` with `account` and no token.
  static std::shared_ptr<WeiboAccount> weiboAccountWithType(int type, const std::string& account);

  std::string weiboAccount;
  std::string weiboToken;
  int weiboType = 0;
};

}  // namespace kelvo
