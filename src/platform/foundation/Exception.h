// The exception raised for programming errors (a missing task, an unknown
// key...). It carries the platform's pair of a short name and a reason text.
// Run-time failures are results, never exceptions.
#pragma once

#include <stdexcept>
#include <string>

namespace kelvo {

class Exception : public std::runtime_error {
 public:
  Exception(std::string name, std::string reason)
      : std::runtime_error(name + ": " + reason), name_(std::move(name)), reason_(std::move(reason)) {}

  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string name_;
  std::string reason_;
};

// The name the platform uses for an unknown key in key-value coding.
inline constexpr const char* kUndefinedKeyException = "NSUnknownKeyException";
// The name of an argument that breaks a method's contract.
inline constexpr const char* kInvalidArgumentException = "NSInvalidArgumentException";
// The name of an index outside a collection.
inline constexpr const char* kRangeException = "NSRangeException";
// The name of an operation that is not valid in the object's state.
inline constexpr const char* kInternalInconsistencyException = "NSInternalInconsistencyException";

}  // namespace kelvo
