#include "messages/service/MessageProvider.h"

#include "messages/model/ModuleMessage.h"

namespace kelvo {
namespace {

constexpr const char* kExpertMark = "达人";
constexpr std::int64_t kExpertSort = 8;

}  // namespace

void MessageProvider::setSystemDisplayType(KxSystemMessage& message) {
  switch (message.messageType) {
    case 1: {
      const bool expert =
          message.messageSort == kExpertSort || (message.msgDes && message.msgDes->find(kExpertMark) != std::string::npos);
      message.displayType = expert ? 4 : (message.messageSort != 0 ? 5 : 1);
      return;
    }
    case 10:
      message.displayType = 3;
      return;
    case 2:
      message.displayType = 2;
      return;
    default:
      message.displayType = 1;
      return;
  }
}

}  // namespace kelvo
