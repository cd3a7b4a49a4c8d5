#include "account/model/Location.h"

#include <mutex>

#include "foundation/util/StringStyle.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void Location::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<Location>("Location")
        .property("provinceId", &Location::provinceId)
        .property("provinceName", &Location::provinceName, &Location::setProvinceName)
        .property("cityId", &Location::cityId)
        .property("cityName", &Location::cityName, &Location::setCityName)
        .property("areaId", &Location::areaId)
        .property("areaName", &Location::areaName, &Location::setAreaName);
  });
}

void Location::setProvinceName(const std::string& name) {
  provinceName_ = StringStyle::stringByReplacingHTMLChars(name);
}

void Location::setCityName(const std::string& name) { cityName_ = StringStyle::stringByReplacingHTMLChars(name); }

void Location::setAreaName(const std::string& name) { areaName_ = StringStyle::stringByReplacingHTMLChars(name); }

}  // namespace kelvo
