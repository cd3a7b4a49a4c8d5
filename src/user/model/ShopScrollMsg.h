// One recent store exchange shown by the question hall's ticker: who
// exchanged which good, and when. Made by the mapper from the store's reply
// and archived with the ticker's pool. A plain model held by std::shared_ptr;
// main thread.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/NSKeyedArchiver.h"

namespace kelvo {

class ShopScrollMsg : public KVCObject, public NSCoding {
 public:
  static constexpr const char* kClassName = "ShopScrollMsg";
  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  std::string userHeadUrl;
  std::string userName;
  std::string shopGoodsName;
  // Seconds since 1970; nullopt when unknown.
  std::optional<double> submitTime;

  // The server sends milliseconds since 1970.
  void setSubmitTimeWithMillisecond(double milliseconds) { submitTime = milliseconds / 1000; }
  double submitTimeMilliseconds() const { return submitTime ? *submitTime * 1000 : 0; }

  // Archive keys "keyUserHeadUrl", "keyUserName", "keyShopGoodsName",
  // "keySubmitTime" (a date).
  void encodeWithCoder(NSKeyedArchiver& coder) const override;
  void initWithCoder(NSKeyedUnarchiver& coder) override;
};

}  // namespace kelvo
