#include "account/location/LocationServiceNetImpl.h"

#include <any>
#include <optional>
#include <string>
#include <utility>

#include "account/location/LocationServiceNetImplDelegate.h"
#include "account/model/Location.h"
#include "account/model/School.h"
#include "account/model/UserExInfo.h"
#include "foundation/data/DictionaryExtension.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/ServerConfig.h"

namespace kelvo {
namespace {

constexpr const char* kExInfoInfoKey = "uei";

std::string siteUrl(const char* path) { return ServerConfig::shared()->siteURL() + "/" + path; }

NotificationKey makeKey(const char* text) { return std::make_shared<const std::string>(text); }

void markMalformed(ServiceResultObject& result) {
  result.code = ServiceResultObject::kMalformedReply;
  result.detail = ServiceResultObject::kMalformedReplyDetail;
}

// The entries of a "name" text and "id" number list, each made by `make`;
// entries missing either are left out. Nothing (and -2049) without the list.
template <typename Make>
std::optional<LocationServiceNetImplDelegate::Locations> readNamedList(const Value& json, const char* path,
                                                                       ServiceResultObject& result, Make make) {
  const Value* list = DataServiceTool::arrayFromJsonObject(json, path);
  if (!list) {
    markMalformed(result);
    return std::nullopt;
  }
  LocationServiceNetImplDelegate::Locations locations;
  for (const Value& entry : *list) {
    std::optional<std::string> name = DataServiceTool::stringFromJsonObject(entry, "name");
    if (!name || !DataServiceTool::numberFromJsonObject(entry, "id")) continue;
    auto location = std::make_shared<Location>();
    make(*location, DictionaryExtension::integerForPath(entry, "id"), *name);
    locations.push_back(std::move(location));
  }
  return locations;
}

}  // namespace

std::shared_ptr<LocationServiceNetImpl> LocationServiceNetImpl::getInstance() {
  static const std::shared_ptr<LocationServiceNetImpl> instance = [] {
    std::shared_ptr<LocationServiceNetImpl> made(new LocationServiceNetImpl);
    made->observeReplies();
    return made;
  }();
  return instance;
}

LocationServiceNetImpl::LocationServiceNetImpl()
    : networkManager_(DataManager::getInstance()->dataNetManager()),
      provincesKey_(makeKey(kGetProvincesInfoKey)),
      citiesKey_(makeKey(kGetCitiesInfoKey)),
      areasKey_(makeKey(kGetAreasInfoKey)),
      schoolsKey_(makeKey(kGetSchoolsInfoKey)),
      updateKey_(makeKey(kUpdateSchoolInfoKey)) {}

LocationServiceNetImpl::~LocationServiceNetImpl() { NotificationCenter::defaultCenter()->removeObserver(this); }

void LocationServiceNetImpl::observeReplies() {
  auto center = NotificationCenter::defaultCenter();
  auto self = shared_from_this();
  center->addObserver(self, &LocationServiceNetImpl::handleGetProvincesInfo, kGetProvincesInfoKey);
  center->addObserver(self, &LocationServiceNetImpl::handleGetCitiesInfo, kGetCitiesInfoKey);
  center->addObserver(self, &LocationServiceNetImpl::handleGetAreasInfo, kGetAreasInfoKey);
  center->addObserver(self, &LocationServiceNetImpl::handleGetSchoolsInfo, kGetSchoolsInfoKey);
  center->addObserver(self, &LocationServiceNetImpl::handleUpdateSchoolInfo, kUpdateSchoolInfoKey);
}

// ---- Requests ----

void LocationServiceNetImpl::startGetProvincesInfo() {
  networkManager_->requestByGet(siteUrl(kProvincesPath), provincesKey_, nullptr, false);
}

void LocationServiceNetImpl::cancelGetProvincesInfo() { networkManager_->stopOperationByKey(provincesKey_); }

void LocationServiceNetImpl::startGetCitiesInfo(std::int64_t provinceId) {
  networkManager_->requestByGet(siteUrl(kCitiesPath), Value{{"provinceId", provinceId}}, citiesKey_, nullptr, false);
}

void LocationServiceNetImpl::cancelGetCitiesInfo() { networkManager_->stopOperationByKey(citiesKey_); }

void LocationServiceNetImpl::startGetAreasInfo(std::int64_t cityId) {
  networkManager_->requestByGet(siteUrl(kAreasPath), Value{{"cityId", cityId}}, areasKey_, nullptr, false);
}

void LocationServiceNetImpl::cancelGetAreasInfo() { networkManager_->stopOperationByKey(areasKey_); }

void LocationServiceNetImpl::startGetSchoolsInfo(const std::shared_ptr<UserExInfo>& exInfo) {
  if (!exInfo) throw Exception(kInvalidArgumentException, "the profile of the school look-up is nil");
  const Location* location = exInfo->location.get();
  Value values = Value::object();
  values["grade"] = exInfo->grade;
  values["provinceId"] = location ? location->provinceId : 0;
  values["cityId"] = location ? location->cityId : 0;
  values["areaId"] = location ? location->areaId : 0;
  networkManager_->requestByGet(siteUrl(kSchoolsPath), values, schoolsKey_, nullptr, false);
}

void LocationServiceNetImpl::cancelGetSchoolsInfo() { networkManager_->stopOperationByKey(schoolsKey_); }

void LocationServiceNetImpl::startUpdateSchoolInfo(const std::shared_ptr<UserExInfo>& exInfo) {
  if (!exInfo || !exInfo->location) {
    throw Exception(kInvalidArgumentException, "the school update needs a profile with a location");
  }
  const Location& location = *exInfo->location;
  Value values = Value::object();
  values["grade"] = exInfo->grade;
  values["provinceId"] = location.provinceId;
  values["provinceName"] = location.provinceName();
  values["cityId"] = location.cityId;
  values["cityName"] = location.cityName();
  values["areaId"] = location.areaId;
  values["areaName"] = location.areaName();
  if (exInfo->school) {
    values["schoolId"] = exInfo->school->schoolId;
    // A typed school without a name sends its id alone.
    if (!exInfo->school->schoolName().empty()) values["schoolName"] = exInfo->school->schoolName();
  }
  auto info = std::make_shared<Value>(Value{{kExInfoInfoKey, true}});
  pendingUpdates_[info.get()] = exInfo;
  networkManager_->requestByPost(siteUrl(kUpdateSchoolInfoPath), values, updateKey_, info, false);
}

void LocationServiceNetImpl::cancelUpdateSchoolInfo() {
  networkManager_->stopOperationByKey(updateKey_);
  pendingUpdates_.clear();
}

// ---- Replies ----

void LocationServiceNetImpl::handleGetProvincesInfo(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  auto other = std::make_shared<Location>();
  std::optional<LocationServiceNetImplDelegate::Locations> provinces;
  if (std::optional<Value> json = ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result)) {
    // The server spells the province key so.
    const Value* otherProvince = DataServiceTool::numberFromJsonObject(*json, "result.value.otherProvincId");
    const Value* otherCity = DataServiceTool::numberFromJsonObject(*json, "result.value.otherCityId");
    const Value* otherArea = DataServiceTool::numberFromJsonObject(*json, "result.value.otherAreaId");
    const bool hasList = DataServiceTool::arrayFromJsonObject(*json, "result.value.provinces") != nullptr;
    if (!otherProvince || !otherCity || !otherArea || !hasList) {
      markMalformed(*result);
    } else {
      other->provinceId = DictionaryExtension::integerForPath(*json, "result.value.otherProvincId");
      other->cityId = DictionaryExtension::integerForPath(*json, "result.value.otherCityId");
      other->areaId = DictionaryExtension::integerForPath(*json, "result.value.otherAreaId");
      provinces = readNamedList(*json, "result.value.provinces", *result,
                                [](Location& location, std::int64_t id, const std::string& name) {
                                  location.provinceId = id;
                                  location.setProvinceName(name);
                                });
    }
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetProvincesInfo(result, provinces, other);
}

void LocationServiceNetImpl::handleGetCitiesInfo(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  std::optional<LocationServiceNetImplDelegate::Locations> cities;
  if (std::optional<Value> json = ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result)) {
    cities = readNamedList(*json, "result.value.cities", *result,
                           [](Location& location, std::int64_t id, const std::string& name) {
                             location.cityId = id;
                             location.setCityName(name);
                           });
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetCitiesInfo(result, cities);
}

void LocationServiceNetImpl::handleGetAreasInfo(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  std::optional<LocationServiceNetImplDelegate::Locations> areas;
  if (std::optional<Value> json = ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result)) {
    areas = readNamedList(*json, "result.value.areas", *result,
                          [](Location& location, std::int64_t id, const std::string& name) {
                            location.areaId = id;
                            location.setAreaName(name);
                          });
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetAreasInfo(result, areas);
}

void LocationServiceNetImpl::handleGetSchoolsInfo(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  std::optional<LocationServiceNetImplDelegate::Schools> schools;
  if (std::optional<Value> json = ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result)) {
    if (const Value* list = DataServiceTool::arrayFromJsonObject(*json, "result.value.schools")) {
      schools.emplace();
      for (const Value& entry : *list) {
        std::optional<std::string> name = DataServiceTool::stringFromJsonObject(entry, "schoolName");
        if (!name || !DataServiceTool::numberFromJsonObject(entry, "schoolId")) continue;
        auto school = std::make_shared<School>();
        school->schoolId = DictionaryExtension::integerForPath(entry, "schoolId");
        school->setSchoolName(*name);
        schools->push_back(std::move(school));
      }
    } else {
      markMalformed(*result);
    }
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfGetSchoolsInfo(result, schools);
}

void LocationServiceNetImpl::handleUpdateSchoolInfo(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  // The update is answered in the flat form.
  ServiceReply::read(notification, DataServiceTool::kFlatResultCodeKey, *result);
  std::shared_ptr<UserExInfo> exInfo;
  auto pending = pendingUpdates_.find(notification.userInfoPtr.get());
  if (pending != pendingUpdates_.end()) {
    exInfo = std::move(pending->second);
    pendingUpdates_.erase(pending);
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfUpdateSchoolInfo(result, exInfo);
}

}  // namespace kelvo
