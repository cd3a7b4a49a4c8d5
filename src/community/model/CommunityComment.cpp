#include "community/model/CommunityComment.h"

#include "community/model/CommunityArticle.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void CommunityComment::registerClass() {
  CommunityArticle::registerClass();
  ClassRegistry::define<CommunityComment>(kClassName)
      .property("article", &CommunityComment::article, &CommunityComment::setArticle)
      .property("floorNumber", &CommunityComment::floorNumber, &CommunityComment::setFloorNumber);
}

}  // namespace kelvo
