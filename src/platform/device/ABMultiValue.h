// A list of labelled values of one contact property (a person's phone
// numbers), in the order the user entered them. A value; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {

// The platform's labels of phone numbers.
inline constexpr const char* kABPersonPhoneMobileLabel = "_$!<Mobile>!$_";
inline constexpr const char* kABPersonPhoneMainLabel = "_$!<Main>!$_";
inline constexpr const char* kABPersonPhoneIPhoneLabel = "iPhone";
inline constexpr const char* kABHomeLabel = "_$!<Home>!$_";
inline constexpr const char* kABWorkLabel = "_$!<Work>!$_";

class ABMultiValue {
 public:
  void add(std::string label, std::string value) { entries_.emplace_back(std::move(label), std::move(value)); }
  // ABMultiValueGetCount.
  std::size_t count() const { return entries_.size(); }
  // ABMultiValueCopyValueAtIndex / ABMultiValueCopyLabelAtIndex. Requires:
  // index < count() (the platform's rule; std::out_of_range otherwise).
  const std::string& copyValueAtIndex(std::size_t index) const { return entries_.at(index).second; }
  const std::string& copyLabelAtIndex(std::size_t index) const { return entries_.at(index).first; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;  // label, value
};

}  // namespace kelvo
