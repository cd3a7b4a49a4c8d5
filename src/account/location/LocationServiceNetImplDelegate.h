// What hears the replies of the region and school look-ups' network side:
// one call per reply, with the outcome and the lists read (none after a
// failure). LocationService is the one implementation. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace kelvo {

class Location;
class School;
class ServiceResultObject;
class UserExInfo;

class LocationServiceNetImplDelegate {
 public:
  using Locations = std::vector<std::shared_ptr<Location>>;
  using Schools = std::vector<std::shared_ptr<School>>;

  virtual ~LocationServiceNetImplDelegate() = default;

  // `otherLocation` is never null; its ids are 0 after a failure.
  virtual void resultOfGetProvincesInfo(const std::shared_ptr<ServiceResultObject>& result,
                                        const std::optional<Locations>& provinces,
                                        const std::shared_ptr<Location>& otherLocation) = 0;
  virtual void resultOfGetCitiesInfo(const std::shared_ptr<ServiceResultObject>& result,
                                     const std::optional<Locations>& cities) = 0;
  virtual void resultOfGetAreasInfo(const std::shared_ptr<ServiceResultObject>& result,
                                    const std::optional<Locations>& areas) = 0;
  virtual void resultOfGetSchoolsInfo(const std::shared_ptr<ServiceResultObject>& result,
                                      const std::optional<Schools>& schools) = 0;
  virtual void resultOfUpdateSchoolInfo(const std::shared_ptr<ServiceResultObject>& result,
                                        const std::shared_ptr<UserExInfo>& exInfo) = 0;
};

}  // namespace kelvo
