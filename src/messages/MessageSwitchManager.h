// The push notification switches of this device as kept in user defaults:
// one per message module, the main switch, the photo-search switch, sound and
// vibration. A switch missing from user defaults is on. One process-wide
// instance (sharedManager), read when made. Main thread.
#pragma once

#include <memory>

namespace kelvo {

class MessageSwitchManager {
 public:
  static std::shared_ptr<MessageSwitchManager> sharedManager();

  bool answerMeNotify() const { return answerMeNotify_; }
  bool systemNotify() const { return systemNotify_; }
  // The best-answer and ask-help modules are never pushed: these two always
  // answer false, whatever is stored.
  bool ratedAsBestNotify() const { return false; }
  bool askHelpNotify() const { return false; }
  bool discussNotify() const { return discussNotify_; }
  bool adoptMeNotify() const { return adoptMeNotify_; }
  bool communityNotify() const { return communityNotify_; }
  bool allAbleNotify() const { return allAbleNotify_; }
  bool cameraNotify() const { return cameraNotify_; }
  bool soundNotify() const { return soundNotify_; }
  bool vibrateNotify() const { return vibrateNotify_; }

 private:
  MessageSwitchManager();

  bool answerMeNotify_ = true;
  bool systemNotify_ = true;
  bool discussNotify_ = true;
  bool adoptMeNotify_ = true;
  bool communityNotify_ = true;
  bool allAbleNotify_ = true;
  bool cameraNotify_ = true;
  bool soundNotify_ = true;
  bool vibrateNotify_ = true;
};

}  // namespace kelvo
