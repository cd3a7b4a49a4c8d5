#include "platform/device/ABRecord.h"

#include <utility>

namespace kelvo {

ABRecord& ABRecord::setValue(ABPropertyID property, std::string value) {
  switch (property) {
    case ABPropertyID::FirstName:
      firstName_ = std::move(value);
      break;
    case ABPropertyID::MiddleName:
      middleName_ = std::move(value);
      break;
    case ABPropertyID::LastName:
      lastName_ = std::move(value);
      break;
  }
  return *this;
}

ABRecord& ABRecord::addPhone(std::string label, std::string number) {
  phones_.add(std::move(label), std::move(number));
  return *this;
}

std::optional<std::string> ABRecord::copyValue(ABPropertyID property) const {
  const std::string* part = value(property);
  return part ? std::optional<std::string>(*part) : std::nullopt;
}

std::optional<ABMultiValue> ABRecord::copyPhoneValue() const {
  const ABMultiValue* phones = phoneValue();
  return phones ? std::optional<ABMultiValue>(*phones) : std::nullopt;
}

const std::string* ABRecord::value(ABPropertyID property) const {
  const std::optional<std::string>* part = nullptr;
  switch (property) {
    case ABPropertyID::FirstName:
      part = &firstName_;
      break;
    case ABPropertyID::MiddleName:
      part = &middleName_;
      break;
    case ABPropertyID::LastName:
      part = &lastName_;
      break;
  }
  return part && *part ? &**part : nullptr;
}

const ABMultiValue* ABRecord::phoneValue() const { return phones_.count() == 0 ? nullptr : &phones_; }

}  // namespace kelvo
