/*
 * Lets ShopScrollMsg be filled by the mapper and saved or restored with a keyed archiver, both
 * covering the same four fields. Mapping converts the time from milliseconds, and the archive
 * stores it as a date.
 */
#include "user/model/ShopScrollMsg.h"

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void ShopScrollMsg::registerClass() {
  static const bool once = [] {
    ClassRegistry::define<ShopScrollMsg>(kClassName)
        .property("userHeadUrl", &ShopScrollMsg::userHeadUrl)
        .property("userName", &ShopScrollMsg::userName)
        .property("shopGoodsName", &ShopScrollMsg::shopGoodsName)
        .property("submitTime", &ShopScrollMsg::submitTimeMilliseconds, &ShopScrollMsg::setSubmitTimeWithMillisecond);
    return true;
  }();
  (void)once;
}

void ShopScrollMsg::encodeWithCoder(NSKeyedArchiver& coder) const {
  coder.encodeString(userHeadUrl, "keyUserHeadUrl");
  coder.encodeString(userName, "keyUserName");
  coder.encodeString(shopGoodsName, "keyShopGoodsName");
  coder.encodeDate(submitTime, "keySubmitTime");
}

void ShopScrollMsg::initWithCoder(NSKeyedUnarchiver& coder) {
  // A string missing from the archive becomes empty instead of staying unset.
  userHeadUrl = coder.decodeString("keyUserHeadUrl").value_or("");
  userName = coder.decodeString("keyUserName").value_or("");
  shopGoodsName = coder.decodeString("keyShopGoodsName").value_or("");
  // The decoded date is assigned as it comes, with no empty default.
  submitTime = coder.decodeDate("keySubmitTime");
}

}  // namespace kelvo
