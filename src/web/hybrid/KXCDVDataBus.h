// The process-wide data bus between hybrid pages and native screens: data
// (a dictionary) sent to a named target reaches, at once, every observer of
// that target. It keeps a notification centre of its own, apart from the
// default one. Also answers the three values pages may pull. Singleton
// (shareDataBus); main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

inline constexpr const char* kDataTransferTargetDailyGoBack = "dataTransfer_target_dailyGoBack";
inline constexpr const char* kDataTransferTargetDailyTitleName = "dataTransfer_target_dailyTitleName";
inline constexpr const char* kDataTransferTargetDailyShare = "dataTransfer_target_dailyShare";
inline constexpr const char* kDataTransferTargetSysQaMarkStatus = "dataTransfer_target_sysQaMarkStatus";
inline constexpr const char* kDataTransferTargetIsLogin = "dataTransfer_target_IsLogin";
inline constexpr const char* kDataTransferTargetHasPassVerify = "dataTransfer_target_hasPassVerify";
inline constexpr const char* kDataTransferTargetShopBannerImageUrl = "dataTransfer_target_shopBanner_imageUrl";

class KXCDVDataBus {
 public:
  static std::shared_ptr<KXCDVDataBus> shareDataBus();

  // addObserver:selector:forDataTarget: the observer (held weakly) hears
  // every later send to `target`; the notification's user info is the data.
  template <typename T>
  void addObserver(const std::shared_ptr<T>& observer, void (T::*method)(const Notification&),
                   const std::string& target) {
    if (target.empty()) return;
    notificationCenter_->addObserver(observer, method, target);
  }
  // A block observer keyed by `observer`'s address.
  void addObserver(const void* observer, const std::string& target, NotificationBlock block);
  // Removes the observer from every target.
  void removeObserver(const void* observer);
  // sendData:forTarget: delivers `data` now; nobody observing drops it.
  void sendData(const Value& data, const std::string& target);

  bool getLoginStatus() const;
  bool getVerifyStatus() const;
  // The picUrl of each store banner of the unified settings, in order.
  std::vector<std::string> getShopBannerImgURL() const;

  KXCDVDataBus();

 private:
  std::shared_ptr<NotificationCenter> notificationCenter_;
};

}  // namespace kelvo
