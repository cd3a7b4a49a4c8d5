// What the new-version dialog tells its owner when it closes: index 0 for
// the later button, 1 for updating now (not sent for a forced update, which
// never closes). Adopted by the version manager; held weakly by the dialog.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class KXUpdateAlertView;

class KXUpdateAlertViewDelegate {
 public:
  virtual ~KXUpdateAlertViewDelegate() = default;
  virtual void updateAlertView(const std::shared_ptr<KXUpdateAlertView>& alertView, std::int64_t index) = 0;
};

}  // namespace kelvo
