#include "messages/MessageSwitchManager.h"

#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

constexpr const char* kAnswerMeKey = "question_perference";
constexpr const char* kSystemKey = "system_perference";
constexpr const char* kBestKey = "best_perference";
constexpr const char* kDiscussKey = "discuss_perference";
constexpr const char* kAskHelpKey = "askHelp_perference";
constexpr const char* kAdoptKey = "adopt_perference";
constexpr const char* kCommunityKey = "community_perference";
constexpr const char* kAllAbleKey = "allable_perference";
constexpr const char* kCameraKey = "camera_perference";
constexpr const char* kSoundKey = "SoundSwitchStateKey";
constexpr const char* kVibrateKey = "VibrateSwitchStateKey";

bool loadSwitch(const UserDefaults& defaults, const std::string& key) {
  return defaults.hasObjectForKey(key) ? defaults.boolForKey(key) : true;
}

}  // namespace

std::shared_ptr<MessageSwitchManager> MessageSwitchManager::sharedManager() {
  static const std::shared_ptr<MessageSwitchManager> instance(new MessageSwitchManager());
  return instance;
}

MessageSwitchManager::MessageSwitchManager() { load(); }

void MessageSwitchManager::load() {
  const auto defaults = UserDefaults::standardUserDefaults();
  answerMeNotify_ = loadSwitch(*defaults, kAnswerMeKey);
  systemNotify_ = loadSwitch(*defaults, kSystemKey);
  ratedAsBestNotify_ = loadSwitch(*defaults, kBestKey);
  discussNotify_ = loadSwitch(*defaults, kDiscussKey);
  askHelpNotify_ = loadSwitch(*defaults, kAskHelpKey);
  adoptMeNotify_ = loadSwitch(*defaults, kAdoptKey);
  communityNotify_ = loadSwitch(*defaults, kCommunityKey);
  allAbleNotify_ = loadSwitch(*defaults, kAllAbleKey);
  cameraNotify_ = loadSwitch(*defaults, kCameraKey);
  soundNotify_ = loadSwitch(*defaults, kSoundKey);
  vibrateNotify_ = loadSwitch(*defaults, kVibrateKey);
}

std::optional<bool> MessageSwitchManager::moduleSwitch(std::int64_t moduleId) const {
  switch (moduleId) {
    case 1:
      return answerMeNotify();
    case 3:
      return systemNotify();
    case 4:
      return ratedAsBestNotify();
    case 5:
      return discussNotify();
    case 6:
      return askHelpNotify();
    case 7:
      return adoptMeNotify();
    case 8:
      return communityNotify();
    default:
      return std::nullopt;
  }
}

void MessageSwitchManager::change(bool& field, bool on) {
  field = on;
  lazySave();
}

void MessageSwitchManager::lazySave() {
  if (saving_) return;
  saving_ = true;
  RunLoop::main().postAfter(kSaveDelay, [self = shared_from_this()] {
    self->commitSave();
    self->saving_ = false;
  });
}

void MessageSwitchManager::commitSave() const {
  const auto defaults = UserDefaults::standardUserDefaults();
  defaults->setBool(communityNotify(), kCommunityKey);
  defaults->setBool(answerMeNotify(), kAnswerMeKey);
  defaults->setBool(discussNotify(), kDiscussKey);
  defaults->setBool(adoptMeNotify(), kAdoptKey);
  defaults->setBool(ratedAsBestNotify(), kBestKey);
  defaults->setBool(systemNotify(), kSystemKey);
  defaults->setBool(askHelpNotify(), kAskHelpKey);
  defaults->setBool(soundNotify(), kSoundKey);
  defaults->setBool(vibrateNotify(), kVibrateKey);
  defaults->setBool(allAbleNotify(), kAllAbleKey);
  defaults->setBool(cameraNotify(), kCameraKey);
}

}  // namespace kelvo
