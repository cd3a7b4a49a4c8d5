#include "community/model/CommunityArticle.h"

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void CommunityArticle::registerClass() {
  ClassRegistry::define<CommunityArticle>(kClassName)
      .property("articleID", &CommunityArticle::articleID, &CommunityArticle::setArticleID);
}

}  // namespace kelvo
