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
  static constexpr const char* kAppShareText =
      "刚才发现了一个做作业的神器，有人帮忙解答作业，超级好用，叫“Kelvo作业”，你也赶紧试试：";
  static constexpr const char* kAppShareTitle = "Kelvo作业";
  static constexpr const char* kAppShareKey = "kelvo";

  // The invitation to the app for `shareType`, from the feature `source`
  // (category 0, key "kelvo"): the invitation text followed by the share
  // landing page with the share's query, the app download page with that
  // query as the link, the title "Kelvo作业" (the text itself for WeChat
  // moments, where only the title shows) and the bundle's share icon as JPEG
  // of quality 0.7.
  static UserShareObject appSharePayload(std::int32_t source, std::int32_t shareType);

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
