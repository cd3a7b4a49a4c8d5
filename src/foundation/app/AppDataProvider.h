// Holds the app identity record (AppData), loaded once at launch from the
// bundle's "UmsAppConfig" list and the bundle's version entries. One
// process-wide instance (getInstance), created on first use and never
// destroyed. Main thread: written once at launch, only read afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class AppData;
class Bundle;

class AppDataProvider {
 public:
  // Created once, thread-safely.
  static std::shared_ptr<AppDataProvider> getInstance();

  // Reads the property list at `path` as a dictionary (nothing when it is
  // missing, unreadable or not a dictionary) and builds a new record from it.
  // Throws kelvo::Exception kUndefinedKeyException for a key of the list that
  // names no property of AppData: a configuration error, met at launch. The
  // record already holds the keys before it then.
  void initAppDataWithPath(const std::string& path);

  // The record loaded last; null before initAppDataWithPath.
  std::shared_ptr<AppData> getAppData() const { return umsAppData_; }

  // The bundle's "CFBundleVersion" read as a 32-bit signed integer: its
  // leading decimal digits after blanks and an optional sign, clamped to the
  // 32-bit range; 0 when it starts with no digits or is absent.
  std::int32_t getVersionCode() const;
  // The bundle's "CFBundleShortVersionString"; empty when absent.
  std::string getVersionName() const;

  // The bundle the version entries come from (the main bundle by default).
  void setBundleForTesting(std::shared_ptr<Bundle> bundle);
  // No record and the main bundle again, as the process starts (between
  // tests, which share one process).
  void resetForTesting();

 private:
  AppDataProvider();
  // `config` is null when there was no list; keys are set in its order.
  void createAppData(const Value& config);
  std::shared_ptr<Bundle> bundle() const;

  std::shared_ptr<AppData> umsAppData_;
  std::shared_ptr<Bundle> bundle_;  // null: the main bundle
};

}  // namespace kelvo
