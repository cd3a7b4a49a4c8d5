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
  switch (property) {
    case ABPropertyID::FirstName:
      return firstName_;
    case ABPropertyID::MiddleName:
      return middleName_;
    case ABPropertyID::LastName:
      return lastName_;
  }
  return std::nullopt;
}

std::optional<ABMultiValue> ABRecord::copyPhoneValue() const {
  if (phones_.count() == 0) return std::nullopt;
  return phones_;
}

}  // namespace kelvo
