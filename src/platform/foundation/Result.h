// Value-or-error for fallible internal functions. An `Error` carries a domain,
// a numeric code and a description, like the platform's error objects.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace kelvo {

struct Error {
  std::string domain;
  long code = 0;
  std::string description;

  bool operator==(const Error&) const = default;
};

// Result<T> holds a T or an Error. Result<void> holds nothing or an Error.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}                  // NOLINT(implicit)
  Result(Error error) : state_(std::move(error)) {}              // NOLINT(implicit)

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT(implicit)

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

inline Error makeError(std::string domain, long code, std::string description) {
  return Error{std::move(domain), code, std::move(description)};
}

}  // namespace kelvo
