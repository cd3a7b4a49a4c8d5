// The older facade that the settings screens call for the province, city,
// area and school lists and for saving the user's grade, region and school.
// Each reply goes to the delegate of its operation: code 0 to the success
// call, any other code (1 included) to the failure call; with no delegate
// the reply is dropped. Process-wide singleton (getInstance), the delegate
// of LocationServiceNetImpl; main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "account/location/LocationServiceNetImplDelegate.h"

namespace kelvo {

class GetAreasInfoDelegate;
class GetCitiesInfoDelegate;
class GetProvincesInfoDelegate;
class GetSchoolsInfoDelegate;
class LocationServiceNetImpl;
class UpdateSchoolInfoDelegate;

class LocationService : public LocationServiceNetImplDelegate, public std::enable_shared_from_this<LocationService> {
 public:
  // Created on first use, becoming the network side's delegate.
  static std::shared_ptr<LocationService> getInstance();
  ~LocationService() override;

  // Delegates, one per operation; not retained. The caller that set one
  // last hears its results.
  void setGetProvincesInfoDelegate(const std::shared_ptr<GetProvincesInfoDelegate>& d) { getProvincesInfoDelegate_ = d; }
  void setGetCitiesInfoDelegate(const std::shared_ptr<GetCitiesInfoDelegate>& d) { getCitiesInfoDelegate_ = d; }
  void setGetAreasInfoDelegate(const std::shared_ptr<GetAreasInfoDelegate>& d) { getAreasInfoDelegate_ = d; }
  void setGetSchoolsInfoDelegate(const std::shared_ptr<GetSchoolsInfoDelegate>& d) { getSchoolsInfoDelegate_ = d; }
  void setUpdateSchoolInfoDelegate(const std::shared_ptr<UpdateSchoolInfoDelegate>& d) { updateSchoolInfoDelegate_ = d; }

  // "mobile/provinces.json": the provinces and the other location.
  void startGetProvincesInfo();
  void cancelGetProvincesInfo();
  // "mobile/cities.json": the cities of a province.
  void startGetCitiesInfo(std::int64_t provinceId);
  void cancelGetCitiesInfo();
  // "mobile/areas.json": the areas of a city.
  void startGetAreasInfo(std::int64_t cityId);
  void cancelGetAreasInfo();
  // "mobile/school.json": the schools of the profile's grade and region.
  void startGetSchoolsInfo(const std::shared_ptr<UserExInfo>& exInfo);
  void cancelGetSchoolsInfo();
  // "mobile/updateSchoolInfo.json": saves the profile's grade, region and
  // school. The service stores nothing; the screen copies the values into
  // the user's profile after a success. Requires: a profile with a location.
  void startUpdateSchoolInfo(const std::shared_ptr<UserExInfo>& exInfo);
  void cancelUpdateSchoolInfo();

  // LocationServiceNetImplDelegate.
  void resultOfGetProvincesInfo(const std::shared_ptr<ServiceResultObject>& result,
                                const std::optional<Locations>& provinces,
                                const std::shared_ptr<Location>& otherLocation) override;
  void resultOfGetCitiesInfo(const std::shared_ptr<ServiceResultObject>& result,
                             const std::optional<Locations>& cities) override;
  void resultOfGetAreasInfo(const std::shared_ptr<ServiceResultObject>& result,
                            const std::optional<Locations>& areas) override;
  void resultOfGetSchoolsInfo(const std::shared_ptr<ServiceResultObject>& result,
                              const std::optional<Schools>& schools) override;
  void resultOfUpdateSchoolInfo(const std::shared_ptr<ServiceResultObject>& result,
                                const std::shared_ptr<UserExInfo>& exInfo) override;

 private:
  LocationService();

  std::shared_ptr<LocationServiceNetImpl> netImpl_;
  std::weak_ptr<GetProvincesInfoDelegate> getProvincesInfoDelegate_;
  std::weak_ptr<GetCitiesInfoDelegate> getCitiesInfoDelegate_;
  std::weak_ptr<GetAreasInfoDelegate> getAreasInfoDelegate_;
  std::weak_ptr<GetSchoolsInfoDelegate> getSchoolsInfoDelegate_;
  std::weak_ptr<UpdateSchoolInfoDelegate> updateSchoolInfoDelegate_;
};

}  // namespace kelvo
