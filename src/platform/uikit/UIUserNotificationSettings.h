// The kinds of user notification an application asks to use (badge, sound,
// alert) and its action categories, as handed to the application's
// registerUserNotificationSettings. A value; main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kelvo {

enum UIUserNotificationType : unsigned {
  UIUserNotificationTypeNone = 0,
  UIUserNotificationTypeBadge = 1 << 0,
  UIUserNotificationTypeSound = 1 << 1,
  UIUserNotificationTypeAlert = 1 << 2,
};

class UIUserNotificationSettings {
 public:
  UIUserNotificationSettings() = default;
  // settingsForTypes:categories:, with the categories' identifiers.
  static UIUserNotificationSettings settingsForTypes(unsigned types, std::vector<std::string> categories = {}) {
    UIUserNotificationSettings settings;
    settings.types_ = types;
    settings.categories_ = std::move(categories);
    return settings;
  }

  // UIUserNotificationType bits.
  unsigned types() const { return types_; }
  const std::vector<std::string>& categories() const { return categories_; }

  bool operator==(const UIUserNotificationSettings&) const = default;

 private:
  unsigned types_ = UIUserNotificationTypeNone;
  std::vector<std::string> categories_;
};

}  // namespace kelvo
