// The region and school look-ups end to end: requests through the older
// request manager to the loopback server, replies read into locations and
// schools and handed to each operation's delegate by their code.
#include "account/location/LocationService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "account/location/LocationServiceDelegates.h"
#include "account/model/Location.h"
#include "account/model/School.h"
#include "account/model/UserExInfo.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"

namespace kelvo {
namespace {

using testing::Reply;

class Screen : public GetProvincesInfoDelegate,
               public GetCitiesInfoDelegate,
               public GetAreasInfoDelegate,
               public GetSchoolsInfoDelegate,
               public UpdateSchoolInfoDelegate {
 public:
  struct Call {
    std::string what;  // "provinces ok", "cities fail", ...
    std::int64_t code = 0;
  };

  void didGetProvincesInfoSuccess(const std::vector<std::shared_ptr<Location>>& provinces,
                                  const std::shared_ptr<Location>& otherLocation) override {
    locations = provinces;
    other = otherLocation;
    calls.push_back({"provinces ok"});
  }
  void didGetProvincesInfoFail(const std::shared_ptr<ServiceResultObject>& result) override {
    calls.push_back({"provinces fail", result->code});
  }
  void didGetCitiesInfoSuccess(const std::vector<std::shared_ptr<Location>>& cities) override {
    locations = cities;
    calls.push_back({"cities ok"});
  }
  void didGetCitiesInfoFail(const std::shared_ptr<ServiceResultObject>& result) override {
    calls.push_back({"cities fail", result->code});
  }
  void didGetAreasInfoSuccess(const std::vector<std::shared_ptr<Location>>& areas) override {
    locations = areas;
    calls.push_back({"areas ok"});
  }
  void didGetAreasInfoFail(const std::shared_ptr<ServiceResultObject>& result) override {
    calls.push_back({"areas fail", result->code});
  }
  void didGetSchoolsInfoSuccess(const std::vector<std::shared_ptr<School>>& list) override {
    schools = list;
    calls.push_back({"schools ok"});
  }
  void didGetSchoolsInfoFail(const std::shared_ptr<ServiceResultObject>& result) override {
    calls.push_back({"schools fail", result->code});
  }
  void didUpdateSchoolInfoSuccess(const std::shared_ptr<ServiceResultObject>& result,
                                  const std::shared_ptr<UserExInfo>& exInfo) override {
    updated = exInfo;
    calls.push_back({"update ok", result->code});
  }
  void didUpdateSchoolInfoFail(const std::shared_ptr<ServiceResultObject>& result,
                               const std::shared_ptr<UserExInfo>& exInfo) override {
    updated = exInfo;
    calls.push_back({"update fail", result->code});
  }

  std::vector<Call> calls;
  std::vector<std::shared_ptr<Location>> locations;
  std::shared_ptr<Location> other;
  std::vector<std::shared_ptr<School>> schools;
  std::shared_ptr<UserExInfo> updated;
};

class LocationServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  LocationServiceOverLoopback() {
    service->setGetProvincesInfoDelegate(screen);
    service->setGetCitiesInfoDelegate(screen);
    service->setGetAreasInfoDelegate(screen);
    service->setGetSchoolsInfoDelegate(screen);
    service->setUpdateSchoolInfoDelegate(screen);
  }

  bool waitForCalls(std::size_t count) {
    return waitFor([&] { return screen->calls.size() >= count; });
  }

  // A profile of grade 8 in province 11 (北京), city 1101, area 110105.
  static std::shared_ptr<UserExInfo> profile() {
    auto exInfo = std::make_shared<UserExInfo>();
    exInfo->grade = 8;
    exInfo->location = std::make_shared<Location>();
    exInfo->location->provinceId = 11;
    exInfo->location->setProvinceName("北京");
    exInfo->location->cityId = 1101;
    exInfo->location->setCityName("北京市");
    exInfo->location->areaId = 110105;
    exInfo->location->setAreaName("朝阳区");
    return exInfo;
  }

  std::shared_ptr<LocationService> service = LocationService::getInstance();
  std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

TEST_F(LocationServiceOverLoopback, ProvincesComeWithTheOtherLocationAndSkipEntriesOfTheWrongType) {
  server.route("GET", "/mobile/provinces.json",
               Reply::json(envelope(0, {{"provinces",
                                         {{{"id", 11}, {"name", "北京"}},
                                          {{"id", "12"}, {"name", "天津"}},  // id as text: left out
                                          {{"name", "河北"}},
                                          {{"id", 31}, {"name", "上&amp;海"}}}},
                                        {"otherProvincId", 99},
                                        {"otherCityId", 9901},
                                        {"otherAreaId", 990101}})));
  service->startGetProvincesInfo();
  ASSERT_TRUE(waitForCalls(1));

  ASSERT_EQ(screen->calls[0].what, "provinces ok");
  ASSERT_EQ(screen->locations.size(), 2u);
  EXPECT_EQ(screen->locations[0]->provinceId, 11);
  EXPECT_EQ(screen->locations[0]->provinceName(), "北京");
  EXPECT_EQ(screen->locations[0]->cityId, 0);
  EXPECT_EQ(screen->locations[1]->provinceId, 31);
  EXPECT_EQ(screen->locations[1]->provinceName(), "上&海");
  ASSERT_NE(screen->other, nullptr);
  EXPECT_EQ(screen->other->provinceId, 99);
  EXPECT_EQ(screen->other->cityId, 9901);
  EXPECT_EQ(screen->other->areaId, 990101);
  EXPECT_EQ(screen->other->provinceName(), "");
  const auto sent = server.requestsTo("/mobile/provinces.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].query, "");
}

TEST_F(LocationServiceOverLoopback, ProvinceFailuresReachTheFailureCall) {
  const Value provinces = {{{"id", 11}, {"name", "北京"}}};
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t code;
  };
  const Row rows[] = {
      {"no other area id",
       Reply::json(envelope(0, {{"provinces", provinces}, {"otherProvincId", 99}, {"otherCityId", 9901}})), -2049},
      {"no list", Reply::json(envelope(0, {{"otherProvincId", 99}, {"otherCityId", 1}, {"otherAreaId", 2}})), -2049},
      {"list not an array",
       Reply::json(envelope(0, {{"provinces", "x"}, {"otherProvincId", 99}, {"otherCityId", 1}, {"otherAreaId", 2}})),
       -2049},
      // The older facades know only code 0 as success.
      {"code one",
       Reply::json(envelope(1, {{"provinces", provinces}, {"otherProvincId", 9}, {"otherCityId", 1}, {"otherAreaId", 2}})),
       1},
      {"server code", Reply::json(envelope(-5)), -5},
      {"not json", Reply::text("<html>"), -2049},
      {"code not a number", Reply::json({{"result", {{"resultCode", {{"code", "0"}}}}}}), -2048},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    screen->calls.clear();
    server.route("GET", "/mobile/provinces.json", row.reply);
    service->startGetProvincesInfo();
    ASSERT_TRUE(waitForCalls(1));
    ASSERT_EQ(screen->calls.size(), 1u);
    EXPECT_EQ(screen->calls[0].what, "provinces fail");
    EXPECT_EQ(screen->calls[0].code, row.code);
  }
}

TEST_F(LocationServiceOverLoopback, CitiesAndAreasSendTheirParentIdAndFillTheirOwnPair) {
  server.route("GET", "/mobile/cities.json",
               Reply::json(envelope(0, {{"cities", {{{"id", 1101}, {"name", "A&amp;B"}}, {{"id", 1102}, {"name", 7}}}}})));
  server.route("GET", "/mobile/areas.json", Reply::json(envelope(0, {{"areas", {{{"id", 110105}, {"name", "朝阳区"}}}}})));

  service->startGetCitiesInfo(11);
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(screen->calls[0].what, "cities ok");
  ASSERT_EQ(screen->locations.size(), 1u);
  EXPECT_EQ(screen->locations[0]->cityId, 1101);
  EXPECT_EQ(screen->locations[0]->cityName(), "A&B");
  EXPECT_EQ(screen->locations[0]->provinceId, 0);
  EXPECT_EQ(server.requestsTo("/mobile/cities.json").at(0).queryParam("provinceId"), "11");

  service->startGetAreasInfo(1101);
  ASSERT_TRUE(waitForCalls(2));
  ASSERT_EQ(screen->calls[1].what, "areas ok");
  ASSERT_EQ(screen->locations.size(), 1u);
  EXPECT_EQ(screen->locations[0]->areaId, 110105);
  EXPECT_EQ(screen->locations[0]->areaName(), "朝阳区");
  EXPECT_EQ(screen->locations[0]->cityId, 0);
  EXPECT_EQ(server.requestsTo("/mobile/areas.json").at(0).queryParam("cityId"), "1101");
}

TEST_F(LocationServiceOverLoopback, CityAndAreaRepliesWithoutTheirListFail) {
  server.route("GET", "/mobile/cities.json", Reply::json(envelope(0, {{"areas", Value::array()}})));
  server.route("GET", "/mobile/areas.json", Reply::json(envelope(1, {{"areas", Value::array()}})));
  service->startGetCitiesInfo(11);
  ASSERT_TRUE(waitForCalls(1));
  service->startGetAreasInfo(1101);
  ASSERT_TRUE(waitForCalls(2));
  EXPECT_EQ(screen->calls[0].what, "cities fail");
  EXPECT_EQ(screen->calls[0].code, -2049);
  EXPECT_EQ(screen->calls[1].what, "areas fail");
  EXPECT_EQ(screen->calls[1].code, 1);
}

TEST_F(LocationServiceOverLoopback, SchoolsAreAskedForByGradeAndRegion) {
  server.route("GET", "/mobile/school.json",
               Reply::json(envelope(0, {{"schools",
                                         {{{"schoolId", 501}, {"schoolName", "第一中学"}},
                                          {{"schoolId", "502"}, {"schoolName", "第二中学"}},
                                          {{"schoolId", 503}}}}})));
  service->startGetSchoolsInfo(profile());
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_EQ(screen->calls[0].what, "schools ok");
  ASSERT_EQ(screen->schools.size(), 1u);
  EXPECT_EQ(screen->schools[0]->schoolId, 501);
  EXPECT_EQ(screen->schools[0]->schoolName(), "第一中学");
  const auto sent = server.requestsTo("/mobile/school.json").at(0);
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.queryParam("grade"), "8");
  EXPECT_EQ(sent.queryParam("provinceId"), "11");
  EXPECT_EQ(sent.queryParam("cityId"), "1101");
  EXPECT_EQ(sent.queryParam("areaId"), "110105");

  server.route("GET", "/mobile/school.json", Reply::json(envelope(0, {{"schools", {{"schoolId", 1}}}})));
  service->startGetSchoolsInfo(profile());
  ASSERT_TRUE(waitForCalls(2));
  EXPECT_EQ(screen->calls[1].what, "schools fail");
  EXPECT_EQ(screen->calls[1].code, -2049);
}

TEST_F(LocationServiceOverLoopback, UpdateSendsTheSchoolOnlyWhenTheProfileHasOne) {
  struct Row {
    const char* name;
    bool school;
    const char* schoolName;
    std::size_t fields;
  };
  const Row rows[] = {
      {"no school", false, "", 7},
      {"school without a name", true, "", 8},
      {"named school", true, "第一中学", 9},
  };
  server.route("POST", "/mobile/updateSchoolInfo.json", Reply::json({{"resultCode", {{"code", 0}}}}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    screen->calls.clear();
    server.clearRecords();
    auto exInfo = profile();
    if (row.school) {
      exInfo->school = std::make_shared<School>();
      exInfo->school->schoolId = 501;
      exInfo->school->setSchoolName(row.schoolName);
    }
    service->startUpdateSchoolInfo(exInfo);
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(screen->calls[0].what, "update ok");
    // The very profile that was sent comes back.
    EXPECT_EQ(screen->updated, exInfo);
    const auto sent = server.requestsTo("/mobile/updateSchoolInfo.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].formFields.size(), row.fields);
    EXPECT_EQ(sent[0].formField("grade"), "8");
    EXPECT_EQ(sent[0].formField("provinceId"), "11");
    EXPECT_EQ(sent[0].formField("provinceName"), "北京");
    EXPECT_EQ(sent[0].formField("cityId"), "1101");
    EXPECT_EQ(sent[0].formField("cityName"), "北京市");
    EXPECT_EQ(sent[0].formField("areaId"), "110105");
    EXPECT_EQ(sent[0].formField("areaName"), "朝阳区");
    EXPECT_EQ(sent[0].formField("schoolId"), row.school ? std::optional<std::string>("501") : std::nullopt);
    EXPECT_EQ(sent[0].formField("schoolName"),
              std::string(row.schoolName).empty() ? std::nullopt : std::optional<std::string>(row.schoolName));
  }
}

TEST_F(LocationServiceOverLoopback, UpdateReadsItsCodeInTheFlatForm) {
  struct Row {
    const char* name;
    Value body;
    const char* what;
    std::int64_t code;
  };
  const Row rows[] = {
      // The nested form has no code where the update looks.
      {"nested code 0", {{"result", {{"resultCode", {{"code", 0}}}}}}, "update fail", -2048},
      {"flat code 1", {{"resultCode", {{"code", 1}, {"detail", "d"}}}}, "update fail", 1},
      {"flat refusal", {{"resultCode", {{"code", -3}, {"detail", "d"}}}}, "update fail", -3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    screen->calls.clear();
    server.route("POST", "/mobile/updateSchoolInfo.json", Reply::json(row.body));
    auto exInfo = profile();
    service->startUpdateSchoolInfo(exInfo);
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(screen->calls[0].what, std::string(row.what));
    EXPECT_EQ(screen->calls[0].code, row.code);
    EXPECT_EQ(screen->updated, exInfo);
  }
}

TEST_F(LocationServiceOverLoopback, UpdateWithoutALocationIsACallerError) {
  auto exInfo = std::make_shared<UserExInfo>();
  EXPECT_THROW(service->startUpdateSchoolInfo(exInfo), Exception);
  EXPECT_THROW(service->startUpdateSchoolInfo(nullptr), Exception);
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 0u);
}

TEST_F(LocationServiceOverLoopback, CancelledRequestsAndMissingDelegatesReportNothing) {
  Reply slow = Reply::json(envelope(0, {{"cities", Value::array()}}));
  slow.delaySeconds = 1;
  server.route("GET", "/mobile/cities.json", std::vector<Reply>{slow, Reply::json(envelope(0, {{"cities", Value::array()}}))});
  service->startGetCitiesInfo(11);
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));
  service->cancelGetCitiesInfo();
  EXPECT_EQ(DataManager::getInstance()->dataNetManager()->getOperationCount(), 0u);

  // With no delegate set the reply is dropped.
  service->setGetCitiesInfoDelegate(nullptr);
  service->startGetCitiesInfo(12);
  ASSERT_TRUE(waitFor([] { return DataManager::getInstance()->dataNetManager()->getOperationCount() == 0; }));
  EXPECT_TRUE(screen->calls.empty());
}

}  // namespace
}  // namespace kelvo
