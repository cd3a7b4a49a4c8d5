// Which one-time tips, guides and hints the user has already seen: 21
// numbered boolean events kept in Library/Caches/TipsEvent/events.plist
// (the system may purge Caches; every tip then counts as unseen again).
// Loaded on first use; changes are written a quarter second later, several
// changes in one write, or at once when the application goes to the
// background. One process-wide instance (sharedManager). Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class TipsEventManager : public std::enable_shared_from_this<TipsEventManager> {
 public:
  // The events in use (3 and 9 to 15 are free); YES means the tip was shown
  // unless said otherwise.
  enum TipsEvent : int {
    kTeacherAnswerActionSheetTip = 1,
    kTabBarFirstUseGuide = 2,
    kUserCenterPhoneBindingTip = 4,
    kAddressBookInvitationTip = 5,    // also set when the user cancels binding
    kPhoneBindingBannerDismissed = 6,
    kAddressBookInvitationConfirmed = 7,
    kActivityTipsPending = 8,         // inverted: YES means the tips are still to show
    kWebCacheConfigFirstLoad = 16,    // reset when the build changes
    kStoreMarkCleared = 17,
    kCropGuide = 18,
    kTabBarSkipsAppearingAnimation = 19,
    kInviteNewMarkCleared = 20,
    kNewVersionHintSeen = 21,         // reset when the build changes
  };
  static constexpr int kFirstEvent = 1;
  static constexpr int kLastEvent = 21;
  // The exception an event number outside kFirstEvent..kLastEvent raises:
  // event numbers are constants of the calling screens, never user input.
  static constexpr const char* kInvalidEventException = "Invalid Event";
  static constexpr const char* kInvalidEventReason = "the event is out of boundary";
  // How long a change waits for others before the one write.
  static constexpr double kSaveDelaySeconds = 0.25;

  static std::shared_ptr<TipsEventManager> sharedManager();
  // Drops the shared manager (a pending save is not written); the next
  // sharedManager() loads the store again.
  static void resetForTesting();
  ~TipsEventManager();

  // Each loads the store on first use and throws kelvo::Exception
  // (kInvalidEventException) for an invalid event.
  // The event's value; NO when it was never set.
  bool existsTipsEvent(int event);
  // Sets the event to YES / NO and schedules a save.
  void saveTipsEvent(int event);
  void resetTipsEvent(int event);
  // Removes every event and schedules a save.
  void resetAllTipsEvents();

  bool inited() const { return inited_; }
  // A delayed save is pending.
  bool saving() const { return saving_; }
  // Key the event number as decimal text, value a boolean.
  const Value& tipEvents() const { return *tipEvents_; }

 private:
  TipsEventManager();

  void lazyInitialization();
  void keepSaveDocumentExists() const;
  std::string getSaveDocumentPath() const;
  std::string getSaveFilePath() const;
  void loadTipsEvents();
  bool getTipsEvent(int event) const;
  void setTipsEvent(int event, bool value);
  static std::string getTipsEventKey(int event);
  static void checkEventValid(int event);
  void lazySaveTipsEvent();
  void saveTipsEventToFile();

  bool inited_ = false;
  bool saving_ = false;
  ObserverToken backgroundToken_ = 0;
  std::unique_ptr<Value> tipEvents_;
};

}  // namespace kelvo
