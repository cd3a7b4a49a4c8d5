#include "qa/model/UserTalking.h"

namespace kelvo {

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
