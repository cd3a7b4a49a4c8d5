#include "community/model/CommunityMessage.h"

#include "community/model/CommunityComment.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void CommunityMessage::registerClass() {
  CommunityComment::registerClass();
  ClassRegistry::define<CommunityMessage>(kClassName)
      .property("communityComment", &CommunityMessage::communityComment, &CommunityMessage::setCommunityComment);
}

}  // namespace kelvo
