// The callers' side of the region and school look-ups: one interface per
// operation, with a success method (the lists, or the saved profile) and a
// failure method (the result). Set on LocationService by the settings
// screens; not retained. Main thread.
#pragma once

#include <memory>
#include <vector>

namespace kelvo {

class Location;
class School;
class ServiceResultObject;
class UserExInfo;

class GetProvincesInfoDelegate {
 public:
  virtual ~GetProvincesInfoDelegate() = default;
  // `otherLocation`: the ids that stand for a region outside the lists.
  virtual void didGetProvincesInfoSuccess(const std::vector<std::shared_ptr<Location>>& provinces,
                                          const std::shared_ptr<Location>& otherLocation) = 0;
  virtual void didGetProvincesInfoFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class GetCitiesInfoDelegate {
 public:
  virtual ~GetCitiesInfoDelegate() = default;
  virtual void didGetCitiesInfoSuccess(const std::vector<std::shared_ptr<Location>>& cities) = 0;
  virtual void didGetCitiesInfoFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class GetAreasInfoDelegate {
 public:
  virtual ~GetAreasInfoDelegate() = default;
  virtual void didGetAreasInfoSuccess(const std::vector<std::shared_ptr<Location>>& areas) = 0;
  virtual void didGetAreasInfoFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class GetSchoolsInfoDelegate {
 public:
  virtual ~GetSchoolsInfoDelegate() = default;
  virtual void didGetSchoolsInfoSuccess(const std::vector<std::shared_ptr<School>>& schools) = 0;
  virtual void didGetSchoolsInfoFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class UpdateSchoolInfoDelegate {
 public:
  virtual ~UpdateSchoolInfoDelegate() = default;
  // Both receive the very profile that was sent.
  virtual void didUpdateSchoolInfoSuccess(const std::shared_ptr<ServiceResultObject>& result,
                                          const std::shared_ptr<UserExInfo>& exInfo) = 0;
  virtual void didUpdateSchoolInfoFail(const std::shared_ptr<ServiceResultObject>& result,
                                       const std::shared_ptr<UserExInfo>& exInfo) = 0;
};

}  // namespace kelvo
