// The one facade of the unread message counts: the tab bar and the screens
// that show counts ask it, report reads to it, and learn of changes from
// the notification "notify_update_message_count" (no object, no user info),
// after which they read the counts again. The source is chosen by the login
// state: the logged-in user's counts come from UserMessageManager, a
// logged-out visitor's from the broadcasts of VisitorMessageManager. The
// photo-search results (module 109) count in both states: it watches the
// photo-search record manager's number, which the photo-search library
// (above this one) hands it when it registers. It keeps the application
// icon badge equal to the total, and follows login and logout from its
// creation on. One process-wide instance (getInstance); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "messages/ocr/QKOCRMessageNumberObserver.h"

namespace kelvo {

struct Notification;
class UILabel;
class UIView;

class MessageManager : public QKOCRMessageNumberObserver, public std::enable_shared_from_this<MessageManager> {
 public:
  static constexpr const char* kUpdateMessageCountNotification = "notify_update_message_count";
  // The module of the photo-search results.
  static constexpr std::int64_t kOCRModuleId = 109;

  // The photo-search record manager's number and the way to watch it.
  struct PhotoSearchCount {
    std::function<std::int64_t()> number;
    std::function<void(const std::shared_ptr<QKOCRMessageNumberObserver>& observer)> watch;
  };

  // Made on first use, and registered then with the photo-search record
  // manager as a number observer once its count is set.
  static std::shared_ptr<MessageManager> getInstance();
  // Replaces the count set before and watches it (at once when the instance
  // is made already). While none is set the photo-search results count 0.
  static void setPhotoSearchCount(PhotoSearchCount count);

  // Logged in: fetches the user's counts; logged out: starts the broadcast
  // poll. The result arrives later through the notification.
  void requestMessageCount();
  // The total unread count: the user's or the visitor's, plus the
  // photo-search results.
  std::uint64_t getTotalMessageCount() const;
  // Module kOCRModuleId: the photo-search results, logged in or not; other
  // modules: the user's or the visitor's count.
  std::uint64_t getModuleMessageCount(std::int64_t moduleId) const;
  // A list read its module: the user's or visitor's manager applies the
  // change, then the notification goes out and the badge follows the total.
  void updateModuleMessage(std::int64_t moduleId, std::int64_t change);
  // Tell the server of reads; logged in only.
  void readMessageWithId(std::int64_t messageId);
  void readMessageWithModuleType(std::int64_t moduleId);
  // Icon badge 0 and the notification.
  void clearMessageCount();
  // Shows an unread badge: `tip` and `label` hidden for a count below 1,
  // else shown with the count, or "..." above 99. `tip` may be null.
  static void setMessageTip(UIView* tip, UILabel& label, std::int64_t count);
  // New counts arrived: the icon badge becomes the total (0 below 1) and
  // the notification goes out.
  void requestMessageSuccess();
  // The photo-search count changed: as requestMessageSuccess.
  void OCRMessageNumberDidUpdate(std::int64_t messageNumber) override;

 private:
  MessageManager() = default;

  void observeLogin();
  void didUserLogin(const Notification& notification);
  void didUserLogout(const Notification& notification);
  void messageCountDidChange();
  void postCountChange() const;
  static void setBadge(std::uint64_t total);
};

}  // namespace kelvo
