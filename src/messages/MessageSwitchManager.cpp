#include "messages/MessageSwitchManager.h"

#include <string>

#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

bool loadSwitch(const UserDefaults& defaults, const std::string& key) {
  return defaults.hasObjectForKey(key) ? defaults.boolForKey(key) : true;
}

}  // namespace

std::shared_ptr<MessageSwitchManager> MessageSwitchManager::sharedManager() {
  static const std::shared_ptr<MessageSwitchManager> instance(new MessageSwitchManager());
  return instance;
}

MessageSwitchManager::MessageSwitchManager() {
  const auto defaults = UserDefaults::standardUserDefaults();
  answerMeNotify_ = loadSwitch(*defaults, "question_perference");
  systemNotify_ = loadSwitch(*defaults, "system_perference");
  discussNotify_ = loadSwitch(*defaults, "discuss_perference");
  adoptMeNotify_ = loadSwitch(*defaults, "adopt_perference");
  communityNotify_ = loadSwitch(*defaults, "community_perference");
  allAbleNotify_ = loadSwitch(*defaults, "allable_perference");
  cameraNotify_ = loadSwitch(*defaults, "camera_perference");
  soundNotify_ = loadSwitch(*defaults, "SoundSwitchStateKey");
  vibrateNotify_ = loadSwitch(*defaults, "VibrateSwitchStateKey");
}

}  // namespace kelvo
