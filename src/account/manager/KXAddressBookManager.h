// Reads the phone's contacts for friend inviting: asks for access, remembers
// the answer in the user defaults, and turns every person with a name and a
// phone number into a Contacts entry, without duplicate numbers and sorted by
// name. defaultManager() makes a new manager each time; managers share only
// the stored answer. Main thread (the contacts reading blocks it until the
// platform answers the access request on its own queue).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class Contacts;

class KXAddressBookManager {
 public:
  // The system alert shown when access is refused: this title, no message,
  // the one button kPermissionAlertButtonTitle.
  static constexpr const char* kPermissionAlertTitle =
      "您在系统中关闭了Kelvo访问通讯录的权限，请到“系统设置-隐私-通讯录”中允许Kelvo访问您的通讯录，以邀请通讯录中的"
      "好友。Kelvo获取通讯录仅用于好友邀请，不作其他用途。";
  static constexpr const char* kPermissionAlertButtonTitle = "好的";

  static std::shared_ptr<KXAddressBookManager> defaultManager();

  // The phone number as digits: a leading "+86" or "086" goes, and so does a
  // bare leading "86" when an 11-digit mobile number (1 and ten digits)
  // remains; every white space, "+", "-", parenthesis and Latin letter goes.
  // Nothing else is touched. nullopt stays nullopt; "" stays "".
  static std::optional<std::string> formatPhoneNumber(const std::optional<std::string>& phone);

  // Requests access, blocking the calling thread until the platform answers.
  // Refused: shows the permission alert, stores NO and answers nullopt.
  // Granted: stores YES and answers the contacts, sorted by name in Chinese
  // (pinyin) order; an empty list when the contacts cannot be opened or hold
  // nobody.
  std::optional<std::vector<std::shared_ptr<Contacts>>> queryAllAddressBookContacts();

  // The last access answer, kept in the user defaults under
  // "UserGrantedAccessAddressBook" (absent reads NO); asks the user nothing.
  bool isGrantedAccessAddressBook() const;
  bool isUserGrantedAccessAddressBook() const;
  void setIsUserGrantedAccessAddressBook(bool granted);

  // Appends `contact` unless `array` already holds one with an equal phone.
  void mergeContacts(const std::shared_ptr<Contacts>& contact, std::vector<std::shared_ptr<Contacts>>& array) const;

  void makeOpenPermissionAlert() const;

  KXAddressBookManager() = default;
};

}  // namespace kelvo
