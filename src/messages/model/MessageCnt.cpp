#include "messages/model/MessageCnt.h"

#include "messages/MessageSwitchManager.h"

namespace kelvo {
namespace {

constexpr std::int64_t kCountedModules[] = {1, 3, 4, 5, 6, 7, 8};

}  // namespace

std::int64_t* MessageCnt::countOfModule(std::int64_t moduleId) {
  return const_cast<std::int64_t*>(static_cast<const MessageCnt&>(*this).countOfModule(moduleId));
}

const std::int64_t* MessageCnt::countOfModule(std::int64_t moduleId) const {
  switch (moduleId) {
    case 1:
      return &questionMsgCnt;
    case 3:
      return &systemMsgCnt;
    case 4:
      return &bestMsgCnt;
    case 5:
      return &discussMsgCnt;
    case 6:
      return &askHelpMsgCnt;
    case 7:
      return &adoptMsgCnt;
    case 8:
      return &communityMsgCnt;
    default:
      return nullptr;
  }
}

std::int64_t MessageCnt::getTotalCnt() const {
  const auto switches = MessageSwitchManager::sharedManager();
  std::int64_t total = 0;
  for (std::int64_t module : kCountedModules) {
    const std::int64_t count = *countOfModule(module);
    if (switches->moduleSwitch(module).value_or(false) && count > 0) total += count;
  }
  return total;
}

}  // namespace kelvo
