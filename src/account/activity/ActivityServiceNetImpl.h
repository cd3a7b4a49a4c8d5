// The network side of the activity service: fetches the activity zone entry,
// the store adverts and the activity list through the older request path,
// hears each reply as the notification named by its request key, builds the
// models and reports them to its delegate (the ActivityService facade) once
// per request not cancelled. Process-wide singleton (getInstance). Main
// thread.
#pragma once

#include <memory>

#include "foundation/legacy/NetworkOperationItem.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class ActivityServiceNetImplDelegate;
class NetworkManager;

class ActivityServiceNetImpl {
 public:
  static constexpr const char* kActivityKey = "gt$atvt";
  static constexpr const char* kStoreAdsKey = "gt$stads";
  static constexpr const char* kActivitiesKey = "gt$atvtes";
  static constexpr const char* kActivityPath = "mobile/config/actZoneEntryKey.json";
  static constexpr const char* kStoreAdsPath = "mobile/iOS/ad/storeBanner.json";
  static constexpr const char* kActivitiesPath = "mobile/i/operating/config/activities.json";
  // The title of an activity or advert the reply leaves untitled.
  static constexpr const char* kDefaultTitle = "活动";
  // The channel activities' times, in the device's time zone.
  static constexpr const char* kChannelDateFormat = "yyyy-MM-dd HH:mm:ss";

  static std::shared_ptr<ActivityServiceNetImpl> getInstance();
  ~ActivityServiceNetImpl();
  ActivityServiceNetImpl(const ActivityServiceNetImpl&) = delete;
  ActivityServiceNetImpl& operator=(const ActivityServiceNetImpl&) = delete;

  // GETs of the site's paths with no parameters; cancelling stops every
  // pending request of that key and nothing is reported for them.
  void startGetActivity();
  void cancelGetActivity();
  void startGetStoreAds();
  void cancelGetStoreAds();
  void startGetActivities();
  void cancelGetActivities();

  // The reply handlers (the notification's object is the reply bytes, or
  // nothing; bytes that are not UTF-8 count as nothing); each calls the
  // delegate exactly once.
  void handleGetActivity(const Notification& notification);
  void handleGetStoreAds(const Notification& notification);
  void handleGetActivities(const Notification& notification);

  std::weak_ptr<ActivityServiceNetImplDelegate> delegate;

 private:
  ActivityServiceNetImpl();

  std::shared_ptr<NetworkManager> networkManager_;
  NotificationKey activityKey_;
  NotificationKey storeAdsKey_;
  NotificationKey activitiesKey_;
  ObserverToken activityToken_ = 0;
  ObserverToken storeAdsToken_ = 0;
  ObserverToken activitiesToken_ = 0;
};

}  // namespace kelvo
