#include "account/location/LocationService.h"

#include "account/location/LocationServiceDelegates.h"
#include "account/location/LocationServiceNetImpl.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {

// The older services know one success code.
bool succeeded(const ServiceResultObject& result) { return result.code == 0; }

}  // namespace

std::shared_ptr<LocationService> LocationService::getInstance() {
  static const std::shared_ptr<LocationService> instance = [] {
    std::shared_ptr<LocationService> made(new LocationService);
    made->netImpl_->setDelegate(made);
    return made;
  }();
  return instance;
}

LocationService::LocationService() : netImpl_(LocationServiceNetImpl::getInstance()) {}
LocationService::~LocationService() = default;

void LocationService::startGetProvincesInfo() { netImpl_->startGetProvincesInfo(); }
void LocationService::cancelGetProvincesInfo() { netImpl_->cancelGetProvincesInfo(); }
void LocationService::startGetCitiesInfo(std::int64_t provinceId) { netImpl_->startGetCitiesInfo(provinceId); }
void LocationService::cancelGetCitiesInfo() { netImpl_->cancelGetCitiesInfo(); }
void LocationService::startGetAreasInfo(std::int64_t cityId) { netImpl_->startGetAreasInfo(cityId); }
void LocationService::cancelGetAreasInfo() { netImpl_->cancelGetAreasInfo(); }
void LocationService::startGetSchoolsInfo(const std::shared_ptr<UserExInfo>& exInfo) {
  netImpl_->startGetSchoolsInfo(exInfo);
}
void LocationService::cancelGetSchoolsInfo() { netImpl_->cancelGetSchoolsInfo(); }
void LocationService::startUpdateSchoolInfo(const std::shared_ptr<UserExInfo>& exInfo) {
  netImpl_->startUpdateSchoolInfo(exInfo);
}
void LocationService::cancelUpdateSchoolInfo() { netImpl_->cancelUpdateSchoolInfo(); }

void LocationService::resultOfGetProvincesInfo(const std::shared_ptr<ServiceResultObject>& result,
                                               const std::optional<Locations>& provinces,
                                               const std::shared_ptr<Location>& otherLocation) {
  auto delegate = getProvincesInfoDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetProvincesInfoSuccess(provinces.value_or(Locations{}), otherLocation);
  } else {
    delegate->didGetProvincesInfoFail(result);
  }
}

void LocationService::resultOfGetCitiesInfo(const std::shared_ptr<ServiceResultObject>& result,
                                            const std::optional<Locations>& cities) {
  auto delegate = getCitiesInfoDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetCitiesInfoSuccess(cities.value_or(Locations{}));
  } else {
    delegate->didGetCitiesInfoFail(result);
  }
}

void LocationService::resultOfGetAreasInfo(const std::shared_ptr<ServiceResultObject>& result,
                                           const std::optional<Locations>& areas) {
  auto delegate = getAreasInfoDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetAreasInfoSuccess(areas.value_or(Locations{}));
  } else {
    delegate->didGetAreasInfoFail(result);
  }
}

void LocationService::resultOfGetSchoolsInfo(const std::shared_ptr<ServiceResultObject>& result,
                                             const std::optional<Schools>& schools) {
  auto delegate = getSchoolsInfoDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didGetSchoolsInfoSuccess(schools.value_or(Schools{}));
  } else {
    delegate->didGetSchoolsInfoFail(result);
  }
}

void LocationService::resultOfUpdateSchoolInfo(const std::shared_ptr<ServiceResultObject>& result,
                                               const std::shared_ptr<UserExInfo>& exInfo) {
  auto delegate = updateSchoolInfoDelegate_.lock();
  if (!delegate) return;
  if (succeeded(*result)) {
    delegate->didUpdateSchoolInfoSuccess(result, exInfo);
  } else {
    delegate->didUpdateSchoolInfoFail(result, exInfo);
  }
}

}  // namespace kelvo
