#include "account/manager/LoginRecords.h"

#include "account/manager/UserDefaultHandler.h"
#include "account/manager/UserDefaultKeys.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

namespace keys = UserDefaultKeys;

std::optional<std::string> storedText(const char* key) {
  auto text = UserDefaults::standardUserDefaults()->stringForKey(key);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

void setOrdinary(UserDefaults& defaults, const std::string& number, const std::string& hash) {
  defaults.setString(number, keys::kLoginUserID);
  defaults.setString(hash, keys::kLoginUserPwKey);
}

void setQuick(UserDefaults& defaults, const std::string& number, const std::string& hash) {
  defaults.setString(number, keys::kLoginUserAutoID);
  defaults.setString(hash, keys::kLoginUserAutoPwKey);
}

void removeQuick(UserDefaults& defaults) {
  defaults.removeObjectForKey(keys::kLoginUserAutoID);
  defaults.removeObjectForKey(keys::kLoginUserAutoPwKey);
}

}  // namespace

std::optional<std::string> LoginRecords::account() { return storedText(keys::kLoginUserID); }
std::optional<std::string> LoginRecords::digest() { return storedText(keys::kLoginUserPwKey); }
std::optional<std::string> LoginRecords::quickAccount() { return storedText(keys::kLoginUserAutoID); }
std::optional<std::string> LoginRecords::quickDigest() { return storedText(keys::kLoginUserAutoPwKey); }

void LoginRecords::saveLogin(const std::string& number, const std::string& hash) {
  auto defaults = UserDefaults::standardUserDefaults();
  removeQuick(*defaults);
  setOrdinary(*defaults, number, hash);
  defaults->setBool(true, keys::kUserRemindedBindingPhone);
  defaults->synchronize();
}

void LoginRecords::saveFoundPassword(const std::string& phone, const std::string& hash) {
  auto defaults = UserDefaults::standardUserDefaults();
  removeQuick(*defaults);
  setOrdinary(*defaults, phone, hash);
  defaults->synchronize();
}

void LoginRecords::saveQuickPassword(const std::string& number, const std::string& hash) {
  auto defaults = UserDefaults::standardUserDefaults();
  setQuick(*defaults, number, hash);
  UserDefaultHandler::setDidResetedPw(true);
  UserDefaultHandler::setAutoLoginFlag(false);
  defaults->synchronize();
}

void LoginRecords::saveChangedPassword(const std::string& number, const std::string& newDigest, bool setMode) {
  auto defaults = UserDefaults::standardUserDefaults();
  // The flag alone would put the new digest into the quick record while the
  // ordinary account is the one logged in (a flag left true by an earlier
  // release), and the next automatic login would fail with the old digest.
  bool quick = UserDefaultHandler::getAutoLoginFlag();
  if (account() == number) {
    quick = false;
  } else if (quickAccount() == number) {
    quick = true;
  }
  if (setMode) UserDefaultHandler::setDidResetedPw(true);
  if (quick) {
    setQuick(*defaults, number, newDigest);
  } else {
    setOrdinary(*defaults, number, newDigest);
  }
  defaults->synchronize();
}

void LoginRecords::keepOnlyOrdinary() {
  auto defaults = UserDefaults::standardUserDefaults();
  removeQuick(*defaults);
  defaults->synchronize();
}

void LoginRecords::keepOnlyQuick() {
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->removeObjectForKey(keys::kLoginUserID);
  defaults->removeObjectForKey(keys::kLoginUserPwKey);
  defaults->synchronize();
}

}  // namespace kelvo
