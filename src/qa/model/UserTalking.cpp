#include "qa/model/UserTalking.h"

#include <mutex>

#include "capture/model/AudioSource.h"
#include "capture/model/PhotoSource.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void UserTalking::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    Talking::registerClass();
    AudioSource::registerClass();
    ClassRegistry::define<UserTalking>("UserTalking")
        .superclass<Talking>()
        .property("photoURL", &UserTalking::photoURL)
        .property("audio", &UserTalking::audio);
  });
}

UserTalking::UserTalking() = default;
UserTalking::~UserTalking() = default;

std::shared_ptr<UserTalking> UserTalking::talkingWithText(const std::optional<std::string>& text,
                                                          const std::optional<std::string>& photoURL) {
  auto talking = std::make_shared<UserTalking>();
  talking->text = text.value_or(std::string());
  talking->photoURL = photoURL.value_or(std::string());
  return talking;
}

}  // namespace kelvo
