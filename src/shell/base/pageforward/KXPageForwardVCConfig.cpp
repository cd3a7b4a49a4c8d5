#include "shell/base/pageforward/KXPageForwardVCConfig.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"

namespace kelvo {

void KXPageForwardVCConfig::registerClass() {
  ClassRegistry::define<KXPageForwardVCConfig>("KXPageForwardVCConfig")
      .property("className", &KXPageForwardVCConfig::className_)
      .property("initSelector", &KXPageForwardVCConfig::initSelector)
      .property("isAnim", &KXPageForwardVCConfig::isAnim)
      .property("isKeepLastPage", &KXPageForwardVCConfig::isKeepLastPage)
      .property("appearType", &KXPageForwardVCConfig::appearType);
}

}  // namespace kelvo
