/*
 * Makes BaseItem known to the class registry, with the four properties the JSON mapper fills.
 */
#include "user/model/BaseItem.h"

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void BaseItem::registerClass() {
  // The lambda runs on the first call only; later calls return at once.
  static const bool once = [] {
    ClassRegistry::define<BaseItem>(kClassName)
        .property("itemTypeId", &BaseItem::itemTypeId)
        .property("itemName", &BaseItem::itemName)
        .property("itemDetail", &BaseItem::itemDetail)
        .property("itemCount", &BaseItem::itemCount);
    return true;
  }();
  (void)once;
}

}  // namespace kelvo
