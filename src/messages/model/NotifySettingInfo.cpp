/*
 * Describes the two notification settings models to the class registry so the mapper can fill them
 * by property name. Each switch row has its four strings and needLogEvent, which is registered
 * from its getter and so follows the two event ids.
 */
#include "messages/model/NotifySettingInfo.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {
void NotifySettingInfo::registerClasses() {
  static std::once_flag once;
  // call_once defines both classes on the first call only, however often or from wherever this is
  // called.
  std::call_once(once, [] {
    ClassRegistry::define<NotifySwitchInfo>("NotifySwitchInfo")
        .property("title", &NotifySwitchInfo::title)
        .property("switchKey", &NotifySwitchInfo::switchKey)
        .property("onEventId", &NotifySwitchInfo::onEventId)
        .property("offEventId", &NotifySwitchInfo::offEventId)
        .property("needLogEvent", &NotifySwitchInfo::needLogEvent);
    ClassRegistry::define<NotifySettingInfo>("NotifySettingInfo")
        .property("notifySwitchInfos", &NotifySettingInfo::notifySwitchInfos);
  });
}

}  // namespace kelvo
