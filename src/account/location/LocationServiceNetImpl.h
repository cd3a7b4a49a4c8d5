// The network side of the region and school look-ups: sends the province,
// city, area and school list requests and the school profile update through
// the older request manager, hears each reply as the notification of its
// key, reads it and hands the outcome to its delegate (LocationService).
// Process-wide singleton (getInstance); main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/legacy/NetworkOperationItem.h"

namespace kelvo {

class LocationServiceNetImplDelegate;
class NetworkManager;
class UserExInfo;
struct Notification;

class LocationServiceNetImpl : public std::enable_shared_from_this<LocationServiceNetImpl> {
 public:
  // Request keys, also the names of the notifications bringing the replies.
  static constexpr const char* kGetProvincesInfoKey = "lo$gpi";
  static constexpr const char* kGetCitiesInfoKey = "lo$gci";
  static constexpr const char* kGetAreasInfoKey = "lo$gai";
  static constexpr const char* kGetSchoolsInfoKey = "lo$gsi";
  static constexpr const char* kUpdateSchoolInfoKey = "lo$usi";
  // Paths on the site host.
  static constexpr const char* kProvincesPath = "mobile/provinces.json";
  static constexpr const char* kCitiesPath = "mobile/cities.json";
  static constexpr const char* kAreasPath = "mobile/areas.json";
  static constexpr const char* kSchoolsPath = "mobile/school.json";
  static constexpr const char* kUpdateSchoolInfoPath = "mobile/updateSchoolInfo.json";

  // Created on first use, observing the notification of every key.
  static std::shared_ptr<LocationServiceNetImpl> getInstance();
  ~LocationServiceNetImpl();

  // Not retained.
  void setDelegate(const std::shared_ptr<LocationServiceNetImplDelegate>& delegate) { delegate_ = delegate; }

  // Each start sends one request; each cancel stops every pending request
  // of that key, after which nothing is reported for them.
  void startGetProvincesInfo();
  void cancelGetProvincesInfo();
  // GET "provinceId".
  void startGetCitiesInfo(std::int64_t provinceId);
  void cancelGetCitiesInfo();
  // GET "cityId".
  void startGetAreasInfo(std::int64_t cityId);
  void cancelGetAreasInfo();
  // GET "grade" and the three ids of the profile's location (0 without one).
  // Requires: `exInfo` is not null (else kelvo::Exception).
  void startGetSchoolsInfo(const std::shared_ptr<UserExInfo>& exInfo);
  void cancelGetSchoolsInfo();
  // POST "grade", the location's three ids and names, and with a school its
  // "schoolId" and (when it has a name) "schoolName". The profile comes back
  // with the reply. Requires: `exInfo` and its location are not null (else
  // kelvo::Exception, nothing sent).
  void startUpdateSchoolInfo(const std::shared_ptr<UserExInfo>& exInfo);
  void cancelUpdateSchoolInfo();

 private:
  LocationServiceNetImpl();
  void observeReplies();

  void handleGetProvincesInfo(const Notification& notification);
  void handleGetCitiesInfo(const Notification& notification);
  void handleGetAreasInfo(const Notification& notification);
  void handleGetSchoolsInfo(const Notification& notification);
  void handleUpdateSchoolInfo(const Notification& notification);

  std::shared_ptr<NetworkManager> networkManager_;
  std::weak_ptr<LocationServiceNetImplDelegate> delegate_;
  NotificationKey provincesKey_;
  NotificationKey citiesKey_;
  NotificationKey areasKey_;
  NotificationKey schoolsKey_;
  NotificationKey updateKey_;
  // The profile of each pending update, by the request's info object (the
  // info is plain data, so the object itself waits here for the reply).
  std::map<const Value*, std::shared_ptr<UserExInfo>> pendingUpdates_;
};

}  // namespace kelvo
