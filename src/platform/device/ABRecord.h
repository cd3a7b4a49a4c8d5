// One person of the phone's contacts, as the address-book framework hands it
// out: the name parts and the labelled phone numbers. A value: the store
// keeps its own and hands out lists it no longer changes. Built by the host or a test
// (setValue, addPhone) to feed AddressBookStore. Any thread.
#pragma once

#include <optional>
#include <string>

#include "platform/device/ABMultiValue.h"

namespace kelvo {

// The name properties a record answers (kABPerson...Property).
enum class ABPropertyID { FirstName, MiddleName, LastName };
inline constexpr ABPropertyID kABPersonFirstNameProperty = ABPropertyID::FirstName;
inline constexpr ABPropertyID kABPersonMiddleNameProperty = ABPropertyID::MiddleName;
inline constexpr ABPropertyID kABPersonLastNameProperty = ABPropertyID::LastName;

class ABRecord {
 public:
  // Sets a name part; an empty text is stored as given (the platform keeps
  // what the user typed).
  ABRecord& setValue(ABPropertyID property, std::string value);
  // Appends a phone number with its label (kABPersonPhoneMobileLabel...).
  ABRecord& addPhone(std::string label, std::string number);

  // ABRecordCopyValue for a name property: nullopt when the person has none.
  std::optional<std::string> copyValue(ABPropertyID property) const;
  // ABRecordCopyValue(kABPersonPhoneProperty): nullopt when the person has no
  // phone number at all.
  std::optional<ABMultiValue> copyPhoneValue() const;
  // The same without the copies, for a reader going through many people:
  // null when the person has no such name part, or no phone number at all.
  // Valid while the record is.
  const std::string* value(ABPropertyID property) const;
  const ABMultiValue* phoneValue() const;

 private:
  std::optional<std::string> firstName_;
  std::optional<std::string> middleName_;
  std::optional<std::string> lastName_;
  ABMultiValue phones_;
};

}  // namespace kelvo
