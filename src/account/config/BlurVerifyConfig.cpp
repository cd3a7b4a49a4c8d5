#include "account/config/BlurVerifyConfig.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void BlurVerifyConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<BlurVerifyConfig>("BlurVerifyConfig")
        .property("blurVerifySwitch", &BlurVerifyConfig::blurVerifySwitch)
        .property("blurThreshold", &BlurVerifyConfig::blurThreshold)
        .property("blurMaxFailedTime", &BlurVerifyConfig::blurMaxFailedTime);
  });
}

}  // namespace kelvo
