#include "social/WeiboAccount.h"

namespace kelvo {

std::shared_ptr<WeiboAccount> WeiboAccount::weiboAccountWithType(int type, const std::string& account) {
  auto result = std::make_shared<WeiboAccount>();
  result->weiboType = type;
  result->weiboAccount = account;
  return result;
}

}  // namespace kelvo
