#include "account/config/MsgAdoptPibbetRangeConfig.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void MsgAdoptPibbetRangeConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<MsgAdoptPibbetRangeConfig>("MsgAdoptPibbetRangeConfig")
        .property("msgAdoptPibbetlevel1", &MsgAdoptPibbetRangeConfig::msgAdoptPibbetlevel1)
        .property("msgAdoptPibbetlevel2", &MsgAdoptPibbetRangeConfig::msgAdoptPibbetlevel2);
  });
}

}  // namespace kelvo
