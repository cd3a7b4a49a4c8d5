// Fetches the unified server settings ("m/s/setting.json"), keeps the last
// good reply as Documents/"UnifyConfig.json" so the settings survive a
// restart, and seeds that file from the bundle's copy when the build changes.
// Process-wide singleton (getInstance). Main thread; the file is written in
// the reply handler.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class UnifyConfig;

class UnifyConfigService : public KXHttpRequestService {
 public:
  // Called once per fetch on the main thread (not when the caller is gone or
  // stopped): the mapped settings of a code-0 reply, else null.
  using UnifyConfigBlock = std::function<void(const std::shared_ptr<UnifyConfig>& config)>;

  static constexpr const char* kPath = "m/s/setting.json";
  static constexpr const char* kMappingName = "getUnifyConfig";
  // The Documents file and the bundle resource ("UnifyConfig" of type "json").
  static constexpr const char* kFileName = "UnifyConfig.json";
  static constexpr const char* kResourceName = "UnifyConfig";
  static constexpr const char* kResourceType = "json";

  static std::shared_ptr<UnifyConfigService> getInstance();
  ~UnifyConfigService() override;

  // Seeds the local file when the build changed, then fetches. A code-0
  // reply that maps to settings replaces the local file with the received
  // bytes; any other outcome (a failure, another code, a reply that maps to
  // nothing) leaves the file as it was.
  void startGetUnifyConfig(const std::shared_ptr<void>& object, UnifyConfigBlock block);

  // The settings of the local file, or of the bundle copy when no file is
  // stored; null when that text is not JSON or maps to nothing. Does not write the file.
  std::shared_ptr<UnifyConfig> getLocalConfig() const;

 private:
  UnifyConfigService();

  // Replaces the local file by the bundle copy when there is no file, no
  // recorded build, or a recorded build below the running one; records the
  // build only when the copy worked, so a failure is retried next time.
  void handleFileCopy();
  bool ifNeedCopyFile(const std::string& path) const;
  void setUnifyConfigVersionCode();
  static std::string getFilePath();
};

}  // namespace kelvo
