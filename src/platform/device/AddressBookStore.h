// The phone's contacts database and its privacy setting, standing in for the
// device: the people the host or a test puts there (addPerson, or a fixture
// list), whether the app may read them, and what the user answers when the
// system asks. sharedStore() is the process-wide instance that ABAddressBook
// handles read. Thread-safe (every member locks): access answers are decided
// on the platform's own queue.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device/ABRecord.h"
#include "platform/foundation/Result.h"

namespace kelvo {

// The app's standing with the contacts privacy setting.
enum class ABAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

class AddressBookStore {
 public:
  static constexpr const char* kErrorDomain = "AddressBookStore";
  static constexpr long kMalformedListError = 1;

  static std::shared_ptr<AddressBookStore> sharedStore();
  AddressBookStore() = default;

  // The people in the order they were added (the address book's order).
  void addPerson(ABRecord person);
  void removeAllPeople();
  std::vector<ABRecord> people() const;
  std::size_t personCount() const;

  // Replaces the people with those of a property list (XML or binary): an
  // array of dictionaries with optional texts "firstName", "middleName",
  // "lastName" and an optional array "phones" of {"label", "value"} texts.
  // A missing, damaged or mistyped list is an error and changes nothing.
  Result<void> loadPeopleFromFile(const std::string& path);

  // Replaces the people with those of a vCard 3.0 file: one person per
  // BEGIN:VCARD ... END:VCARD, the name parts from N (family; given;
  // additional) or, when N names nobody, FN as the given name, and every TEL
  // line as a phone labelled by its TYPE (CELL mobile, HOME, WORK, else
  // main). Folded lines (a line starting with a space or tab continues the
  // one before) are joined and the text escapes (\, \; \, \n) undone.
  // A missing file, a card that never ends or a line outside any card is an
  // error and changes nothing.
  Result<void> loadPeopleFromVCardFile(const std::string& path);

  // NotDetermined until the first access request is answered.
  ABAuthorizationStatus authorizationStatus() const;
  void setAuthorizationStatus(ABAuthorizationStatus status);
  // What the user answers when asked (grants by default).
  void setUserAnswer(bool grants);
  // Whether the platform hands out address-book handles (true by default;
  // false stands for a device whose contacts database cannot be opened).
  bool handlesAvailable() const;
  void setHandlesAvailable(bool available);

  // Decides one access request: while NotDetermined the user is asked (the
  // status then follows the answer); Authorized grants; Denied and Restricted
  // refuse.
  bool answerAccessRequest();
  // How many times the user has been asked.
  int promptCountForTesting() const;

 private:
  mutable std::mutex mutex_;
  // Every field below is guarded by mutex_.
  std::vector<ABRecord> people_;
  ABAuthorizationStatus status_ = ABAuthorizationStatus::NotDetermined;
  bool userGrants_ = true;
  bool handlesAvailable_ = true;
  int prompts_ = 0;
};

}  // namespace kelvo
