#include "messages/model/CommunityMessage.h"

#include "community/model/CommunityComment.h"

namespace kelvo {

CommunityMessage::CommunityMessage() { moduleType = kCommunityModule; }

void CommunityMessage::registerClass() { ModuleMessage::registerClasses(); }

}  // namespace kelvo
