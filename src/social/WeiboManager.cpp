#include "social/WeiboManager.h"

#include "social/WeiboAccount.h"

namespace kelvo {

std::shared_ptr<WeiboManager> WeiboManager::sharedManager() {
  static const std::shared_ptr<WeiboManager> instance(new WeiboManager());
  return instance;
}

void WeiboManager::saveAccount(const std::shared_ptr<WeiboAccount>& account) {
  if (!account) return;
  if (account->weiboType == WeiboAccount::kSinaWeibo) {
    sinaAccount_ = account;
  } else if (account->weiboType == WeiboAccount::kTencentWeibo) {
    tcAccount_ = account;
  }
}

void WeiboManager::cleanAccountWithType(int type) {
  if (type == WeiboAccount::kSinaWeibo) {
    sinaAccount_.reset();
  } else if (type == WeiboAccount::kTencentWeibo) {
    tcAccount_.reset();
  }
}

void WeiboManager::cleanAllAccount() {
  sinaAccount_.reset();
  tcAccount_.reset();
}

}  // namespace kelvo
