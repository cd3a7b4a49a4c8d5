#include "account/session/UserIDStorage.h"

#include "account/manager/UserDefaultKeys.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {

void UserIDStorage::saveUserId(const std::string& userId) {
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setString(userId, UserDefaultKeys::kUid);
  defaults->synchronize();
}

void UserIDStorage::clearUserId() { saveUserId(""); }

std::string UserIDStorage::getSavedUserId() {
  return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultKeys::kUid).value_or("");
}

bool UserIDStorage::isUserIdExist() {
  return UserDefaults::standardUserDefaults()->hasObjectForKey(UserDefaultKeys::kUid);
}

}  // namespace kelvo
