// The delegate slot of the app service's older version check, which does
// nothing (the version manager checks through AppVersionService). Held
// weakly by AppService; main thread.
#pragma once

namespace kelvo {

class CheckAppVersionDelegate {
 public:
  virtual ~CheckAppVersionDelegate() = default;
};

}  // namespace kelvo
