// The login records on the phone: the ordinary record ("LoginUserID" and
// "LoginUserPwKey", the account of the last login and its password digest),
// the quick record ("LoginUserAutoID" and "LoginUserAutoPwKey", an account
// whose password the user never chose, left by an earlier release) and the
// two flags beside them. Every screen and service that writes them does it
// here, so each write keeps its order and ends with one synchronisation.
// Digests are lower-case MD5 hex; the plain password is never stored. No
// record is removed at logout. Class operations only; main thread.
#pragma once

#include <optional>
#include <string>

namespace kelvo {

class LoginRecords {
 public:
  // The stored values; none when absent or empty.
  static std::optional<std::string> account();
  static std::optional<std::string> digest();
  static std::optional<std::string> quickAccount();
  static std::optional<std::string> quickDigest();

  // A login or a registration succeeded: the quick record goes, the
  // ordinary record takes `number` and `hash`, and the phone-binding
  // reminder is marked as given.
  static void saveLogin(const std::string& number, const std::string& hash);
  // A password reset by phone succeeded: as saveLogin, without the reminder.
  static void saveFoundPassword(const std::string& phone, const std::string& hash);
  // The quick account got a password of its own: the quick record takes
  // them, "did_reseted_pw_perference" becomes true and
  // "auto_login_flag_perference" false.
  static void saveQuickPassword(const std::string& number, const std::string& hash);
  // A password change (`setMode`: the first password of the quick account)
  // succeeded for the logged-in `number`. The record that holds `number`
  // takes the new digest, the ordinary one first; only when neither holds
  // it does "auto_login_flag_perference" choose (true: the quick record).
  // In set mode "did_reseted_pw_perference" becomes true. The other record
  // stays.
  static void saveChangedPassword(const std::string& number, const std::string& newDigest, bool setMode);
  // The account choice: the other account's record is removed.
  static void keepOnlyOrdinary();
  static void keepOnlyQuick();

  LoginRecords() = delete;
};

}  // namespace kelvo
