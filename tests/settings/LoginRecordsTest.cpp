// The login records as every writer leaves them, and the first screen of
// the login flow that the records then choose.
#include "account/manager/LoginRecords.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "account/manager/UserDefaultHandler.h"
#include "account/manager/UserDefaultKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/base/login/LoginNavigationController.h"

namespace kelvo {
namespace {

namespace keys = UserDefaultKeys;

// The seven entries, "-" for an absent one, in the order of the table:
// account, digest, quick account, quick digest, reminded, auto flag, reset flag.
std::string records() {
  auto defaults = UserDefaults::standardUserDefaults();
  std::string out;
  for (const char* key : {keys::kLoginUserID, keys::kLoginUserPwKey, keys::kLoginUserAutoID, keys::kLoginUserAutoPwKey}) {
    out += defaults->hasObjectForKey(key) ? defaults->stringForKey(key).value_or("?") : "-";
    out += " ";
  }
  for (const char* key : {keys::kUserRemindedBindingPhone, keys::kAutoLoginFlag, keys::kDidResetedPw}) {
    out += defaults->hasObjectForKey(key) ? (defaults->boolForKey(key) ? "T" : "F") : "-";
    out += " ";
  }
  return out;
}

TEST(LoginRecords, EachWriterLeavesItsRecordsAndTheFlowStartsWhereTheReadersSay) {
  struct Row {
    const char* name;
    // Before: ordinary and quick record ("" for none) and the auto flag.
    const char* account;
    const char* quick;
    bool autoFlag;
    std::function<void()> write;
    const char* after;
    const char* firstScreen;
  };
  const Row rows[] = {
      {"login from the login screen or the quick login", "", "q1", false,
       [] { LoginRecords::saveLogin("a1", "h-new"); }, "a1 h-new - - T F - ", "LoginViewController"},
      {"registration", "a0", "q1", false, [] { LoginRecords::saveLogin("a9", "h-reg"); }, "a9 h-reg - - T F - ",
       "LoginViewController"},
      {"quick password set", "", "q1", true, [] { LoginRecords::saveQuickPassword("q1", "h-set"); },
       "- - q1 h-set - F T ", "QuickLoginViewController"},
      {"found by phone, no reminder", "a0", "q1", false,
       [] { LoginRecords::saveFoundPassword("13800000000", "h-phone"); }, "13800000000 h-phone - - - F - ",
       "LoginViewController"},
      {"change mode, ordinary account", "a0", "", false, [] { LoginRecords::saveChangedPassword("a0", "h2", false); },
       "a0 h2 - - - F - ", "LoginViewController"},
      {"change mode, quick account with the auto flag", "", "q1", true,
       [] { LoginRecords::saveChangedPassword("q1", "h2", false); }, "- - q1 h2 - T - ", "QuickLoginViewController"},
      {"set mode, quick account", "", "q1", true, [] { LoginRecords::saveChangedPassword("q1", "h2", true); },
       "- - q1 h2 - T T ", "QuickLoginViewController"},
      // A flag left true by an earlier release while the ordinary account is
      // logged in: the record of the logged-in number takes the digest.
      {"change mode, ordinary account, stale auto flag", "a0", "q1", true,
       [] { LoginRecords::saveChangedPassword("a0", "h2", false); }, "a0 h2 q1 hq - T - ", "LoginChooseViewController"},
      {"change, number in neither record, auto flag", "", "", true,
       [] { LoginRecords::saveChangedPassword("n1", "h2", false); }, "- - n1 h2 - T - ", "QuickLoginViewController"},
      {"change, number in neither record, no flag", "", "", false,
       [] { LoginRecords::saveChangedPassword("n1", "h2", false); }, "n1 h2 - - - F - ", "LoginViewController"},
      {"account choice keeps the ordinary account", "a0", "q1", false, [] { LoginRecords::keepOnlyOrdinary(); },
       "a0 h0 - - - F - ", "LoginViewController"},
      {"account choice keeps the quick account", "a0", "q1", false, [] { LoginRecords::keepOnlyQuick(); },
       "- - q1 hq - F - ", "QuickLoginViewController"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto defaults = UserDefaults::standardUserDefaults();
    for (const char* key : {keys::kLoginUserID, keys::kLoginUserPwKey, keys::kLoginUserAutoID,
                            keys::kLoginUserAutoPwKey, keys::kUserRemindedBindingPhone, keys::kDidResetedPw}) {
      defaults->removeObjectForKey(key);
    }
    if (*row.account) {
      defaults->setString(row.account, keys::kLoginUserID);
      defaults->setString("h0", keys::kLoginUserPwKey);
    }
    if (*row.quick) {
      defaults->setString(row.quick, keys::kLoginUserAutoID);
      defaults->setString("hq", keys::kLoginUserAutoPwKey);
    }
    UserDefaultHandler::setAutoLoginFlag(row.autoFlag);

    row.write();

    EXPECT_EQ(records(), row.after);
    EXPECT_EQ(LoginNavigationController::firstScreenName(), row.firstScreen);
  }
  RunLoop::main().drain();
}

TEST(LoginRecords, TheDefaultsFileIsReadableByItsOwnerOnly) {
  LoginRecords::saveLogin("a1", "5ebe2294ecd0e0f08eab7690d2a6ee69");
  auto defaults = UserDefaults::standardUserDefaults();
  ASSERT_TRUE(defaults->writeNow());
  struct stat st {};
  ASSERT_EQ(::stat(defaults->path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  RunLoop::main().drain();
}

}  // namespace
}  // namespace kelvo
