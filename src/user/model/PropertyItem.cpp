/*
 * Registers PropertyItem with the class registry as a BaseItem subclass. The two times are mapped
 * through converting accessors, so the JSON carries milliseconds while the fields keep seconds.
 */
#include "user/model/PropertyItem.h"

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void PropertyItem::registerClass() {
  static const bool once = [] {
    // BaseItem is defined before its subclass; BaseItem's own flag keeps that to once.
    BaseItem::registerClass();
    ClassRegistry::define<PropertyItem>(kClassName)
        .superclass<BaseItem>()
        .property("itemId", &PropertyItem::itemId)
        .property("minStarType", &PropertyItem::minStarType)
        .property("lastUseTime", &PropertyItem::lastUseTimeMilliseconds,
                  &PropertyItem::setLastUseTimeWithMillisecond)
        .property("expiredTime", &PropertyItem::expiredTimeMilliseconds,
                  &PropertyItem::setExpiredTimeWithMillisecond);
    return true;
  }();
  (void)once;
}

}  // namespace kelvo
