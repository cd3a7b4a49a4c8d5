// A region of a user's extra profile (province, city and area), or one entry
// of a province, city or area list, which fills only its own pair. A plain
// model held by its UserExInfo. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class Location : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  std::int64_t provinceId = 0;
  std::int64_t cityId = 0;
  std::int64_t areaId = 0;

  // The name setters store the text with its HTML character entities
  // decoded; empty clears.
  const std::string& provinceName() const { return provinceName_; }
  void setProvinceName(const std::string& name);
  const std::string& cityName() const { return cityName_; }
  void setCityName(const std::string& name);
  const std::string& areaName() const { return areaName_; }
  void setAreaName(const std::string& name);

 private:
  std::string provinceName_;
  std::string cityName_;
  std::string areaName_;
};

}  // namespace kelvo
