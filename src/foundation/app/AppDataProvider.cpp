#include "foundation/app/AppDataProvider.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "foundation/app/AppData.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/ValueConversion.h"

namespace kelvo {
namespace {

// The platform's 32-bit reading of a text: its integer reading clamped to
// the 32-bit range.
std::int32_t leadingInt32(const std::string& text) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(ValueConversion::integerFromText(text),
                                                            std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::shared_ptr<AppDataProvider> AppDataProvider::getInstance() {
  static const std::shared_ptr<AppDataProvider> provider(new AppDataProvider);
  return provider;
}

AppDataProvider::AppDataProvider() { AppData::registerClass(); }

void AppDataProvider::initAppDataWithPath(const std::string& path) {
  Value config;
  if (auto read = PropertyList::readFile(path); read.ok() && read->is_object()) config = std::move(*read);
  createAppData(config);
}

void AppDataProvider::createAppData(const Value& config) {
  umsAppData_ = std::make_shared<AppData>();
  if (config.is_object()) {
    for (const auto& [key, value] : config.items()) ClassRegistry::setValueForKeyPath(*umsAppData_, key, value);
  }
  // The bundle's own entries win over same-named keys of the list.
  umsAppData_->appVersionName = getVersionName();
  umsAppData_->appVersionCode = getVersionCode();
  KXLog("load config finish");
}

std::int32_t AppDataProvider::getVersionCode() const {
  const Value version = bundle()->objectForInfoDictionaryKey("CFBundleVersion");
  if (version.is_string()) return leadingInt32(version.get<std::string>());
  // A list may carry the entry as a number; it reads the same way.
  if (version.is_number()) return leadingInt32(version.dump());
  return 0;
}

std::string AppDataProvider::getVersionName() const { return bundle()->shortVersionString(); }

void AppDataProvider::setBundleForTesting(std::shared_ptr<Bundle> bundle) { bundle_ = std::move(bundle); }

void AppDataProvider::resetForTesting() {
  umsAppData_.reset();
  bundle_.reset();
}

std::shared_ptr<Bundle> AppDataProvider::bundle() const { return bundle_ ? bundle_ : Bundle::mainBundle(); }

}  // namespace kelvo
