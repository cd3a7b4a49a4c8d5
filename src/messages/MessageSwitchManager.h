// The push notification switches of this device as kept in user defaults:
// one per message module, the main switch, the photo-search switch, sound and
// vibration (eleven in all). A switch missing from user defaults is on.
// Loading saves nothing; any change through a setter saves all eleven once,
// 0.25 s after the first of the changes that come together, with the values
// they have then. One process-wide instance (sharedManager), read when made.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvo {

class MessageSwitchManager : public std::enable_shared_from_this<MessageSwitchManager> {
 public:
  // How long a change waits for the changes that follow it.
  static constexpr double kSaveDelay = 0.25;

  static std::shared_ptr<MessageSwitchManager> sharedManager();

  bool answerMeNotify() const { return answerMeNotify_; }
  bool systemNotify() const { return systemNotify_; }
  // The best-answer and ask-help modules are never pushed: these two always
  // answer false, whatever is stored or set (and are saved so).
  bool ratedAsBestNotify() const { return false; }
  bool askHelpNotify() const { return false; }
  bool discussNotify() const { return discussNotify_; }
  bool adoptMeNotify() const { return adoptMeNotify_; }
  bool communityNotify() const { return communityNotify_; }
  bool allAbleNotify() const { return allAbleNotify_; }
  bool cameraNotify() const { return cameraNotify_; }
  bool soundNotify() const { return soundNotify_; }
  bool vibrateNotify() const { return vibrateNotify_; }

  void setAnswerMeNotify(bool on) { change(answerMeNotify_, on); }
  void setSystemNotify(bool on) { change(systemNotify_, on); }
  void setRatedAsBestNotify(bool on) { change(ratedAsBestNotify_, on); }
  void setAskHelpNotify(bool on) { change(askHelpNotify_, on); }
  void setDiscussNotify(bool on) { change(discussNotify_, on); }
  void setAdoptMeNotify(bool on) { change(adoptMeNotify_, on); }
  void setCommunityNotify(bool on) { change(communityNotify_, on); }
  void setAllAbleNotify(bool on) { change(allAbleNotify_, on); }
  void setCameraNotify(bool on) { change(cameraNotify_, on); }
  void setSoundNotify(bool on) { change(soundNotify_, on); }
  void setVibrateNotify(bool on) { change(vibrateNotify_, on); }

  // The switch that governs the unread count of a message-box module (1, 3
  // to 8); nullopt for a module that has none.
  std::optional<bool> moduleSwitch(std::int64_t moduleId) const;

  // A save is pending.
  bool saving() const { return saving_; }

  // Reads the switches from user defaults again, as a new process would,
  // without saving.
  void reloadForTesting() { load(); }

 private:
  MessageSwitchManager();

  void load();
  void change(bool& field, bool on);
  void lazySave();
  void commitSave() const;

  bool answerMeNotify_ = true;
  bool systemNotify_ = true;
  bool ratedAsBestNotify_ = true;
  bool askHelpNotify_ = true;
  bool discussNotify_ = true;
  bool adoptMeNotify_ = true;
  bool communityNotify_ = true;
  bool allAbleNotify_ = true;
  bool cameraNotify_ = true;
  bool soundNotify_ = true;
  bool vibrateNotify_ = true;
  bool saving_ = false;
};

}  // namespace kelvo
