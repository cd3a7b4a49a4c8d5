// The one facade of the unread message counts: the tab bar and the screens
// that show counts ask it, and learn of changes from the notification
// "notify_update_message_count" (no object, no user info), after which
// they read the counts again. The source is chosen by the login state: the
// logged-in user's counts come from UserMessageManager; a logged-out
// visitor's broadcast counts are not kept by this client yet, so they read
// 0. It keeps the application icon badge equal to the total. One
// process-wide instance (getInstance); main thread.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class MessageManager {
 public:
  static constexpr const char* kUpdateMessageCountNotification = "notify_update_message_count";

  static std::shared_ptr<MessageManager> getInstance();

  // Asks the logged-in user's manager to fetch the counts; the result
  // arrives later through the notification.
  void requestMessageCount();
  // The total unread count.
  std::uint64_t getTotalMessageCount() const;
  // New counts arrived: the icon badge becomes the total (0 below 1) and
  // the notification goes out.
  void requestMessageSuccess();

 private:
  MessageManager() = default;
};

}  // namespace kelvo
