// Told when a login flow is about to be dismissed. Both optional; held
// weakly.
#pragma once

#include <optional>
#include <string>

namespace kelvo {

class LoginNavigationController;

class LoginNavigationControllerDelegate {
 public:
  virtual ~LoginNavigationControllerDelegate() = default;
  virtual void loginNavigationControllerWillDismiss(LoginNavigationController& controller) {}
  // `key`: the tag the opener gave; nullopt when it gave none.
  virtual void loginNavigationControllerWillDismiss(LoginNavigationController& controller,
                                                    const std::optional<std::string>& key) {}
};

}  // namespace kelvo
