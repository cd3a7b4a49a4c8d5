// What a screen hands to the share hub when the user shares something: the
// feature it comes from (source), the kind of content (category), the
// social target (type), a key of the content and the title, text, picture
// and landing-page link to send. Its share id ("source_type_category",
// "undefined" when any is negative) is made on creation; the id and the key
// travel in the landing-page link. Owned by the building screen, read by
// the hub. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class UserShareObject {
 public:
  // Targets: 0 WeChat chat, 1 Sina Weibo, 2 Tencent Weibo, 3 QQ friend,
  // 4 WeChat timeline, 5 SMS, 6 QZone; -1 none.
  UserShareObject(std::int32_t source, std::int32_t category, std::int32_t shareType, std::string shareKey);
  // `shareParam`: a one-bit target mask (1 WeChat chat ... 64 QZone); any
  // other value gives the type -1.
  static UserShareObject withShareParam(std::int32_t source, std::int32_t category, std::int32_t shareParam,
                                        std::string shareKey);

  // The landing-page address `url` with the id and key appended as
  // "?s=ID&k=KEY", or "&s=ID&k=KEY" when the address already has a query.
  std::string linkWithShareParameters(const std::string& url) const;

  std::int32_t shareSource = 0;
  std::int32_t shareCategory = 0;
  std::int32_t shareType = -1;
  std::string shareKey;  // the "k" of the link
  std::string shareId;   // the "s" of the link
  std::string shareTitle;
  std::string shareText;
  Bytes imageData;       // an encoded picture to send; empty for none
  std::string imageUrl;  // a picture the hub downloads before sending
  std::string shareUrl;  // the landing-page link
};

// What a share panel asks of its opener: the payload for the share type the
// user picked.
using SoftwareShareDataBlock = std::function<std::shared_ptr<UserShareObject>(std::int32_t shareType)>;

}  // namespace kelvo
