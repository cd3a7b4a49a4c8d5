// The network side of the operating service: fetches the full-screen advert
// list and the activity tips dialog through the older request path, hears
// each reply as the notification named by its request key, builds the models
// and reports them to its delegate (the OperatingService facade) once per
// request not cancelled. Process-wide singleton (getInstance). Main thread.
#pragma once

#include <memory>

#include "foundation/legacy/NetworkOperationItem.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class NetworkManager;
class OperatingServiceNetImplDelegate;

class OperatingServiceNetImpl {
 public:
  static constexpr const char* kFullScreenAdKey = "os$gfsa";
  static constexpr const char* kActivityTipsKey = "os$gat";
  static constexpr const char* kFullScreenAdPath = "mobile/i/operating/config/fullScreenAd4i10.json";
  static constexpr const char* kActivityTipsPath = "mobile/i/operating/config/operatingActivityTips.json";
  // The advert's days: midnight in the device's time zone.
  static constexpr const char* kAdDateFormat = "yyyy-MM-dd";

  static std::shared_ptr<OperatingServiceNetImpl> getInstance();
  ~OperatingServiceNetImpl();
  OperatingServiceNetImpl(const OperatingServiceNetImpl&) = delete;
  OperatingServiceNetImpl& operator=(const OperatingServiceNetImpl&) = delete;

  // GETs of the site's paths with no parameters; cancelling stops every
  // pending request of that key and nothing is reported for them.
  void startGetFullScreenConfig();
  void cancelGetFullScreenConfig();
  void startGetActivityTipsConfig();
  void cancelGetActivityTipsConfig();

  // The reply handlers (the notification's object is the reply bytes, or
  // nothing); each calls the delegate exactly once.
  void handleGetFullScreenConfig(const Notification& notification);
  void handleGetActivityTipsConfig(const Notification& notification);

  std::weak_ptr<OperatingServiceNetImplDelegate> delegate;

 private:
  OperatingServiceNetImpl();

  std::shared_ptr<NetworkManager> networkManager_;
  NotificationKey fullScreenAdKey_;
  NotificationKey activityTipsKey_;
  ObserverToken fullScreenAdToken_ = 0;
  ObserverToken activityTipsToken_ = 0;
};

}  // namespace kelvo
