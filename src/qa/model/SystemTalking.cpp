#include "qa/model/SystemTalking.h"

namespace kelvo {

SystemTalking::SystemTalking() = default;
SystemTalking::~SystemTalking() = default;

std::shared_ptr<SystemTalking> SystemTalking::talkingWithText(const std::optional<std::string>& text) {
  auto talking = std::make_shared<SystemTalking>();
  talking->text = text.value_or(std::string());
  return talking;
}

}  // namespace kelvo
