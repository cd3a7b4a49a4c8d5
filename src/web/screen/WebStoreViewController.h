// The store page, opened at one of its tabs (0 the first), made with
// initWithStoreTabType: and pushed. For now it keeps the tab and shows the
// title; loading the page comes with the store screens' own work. Main
// thread.
#pragma once

#include <cstdint>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class WebStoreViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "商城";

  explicit WebStoreViewController(std::int64_t storeTabType);
  // Registers the screen.
  static void registerClass();

  std::int64_t storeTabType() const { return storeTabType_; }
  void loadView() override;

 private:
  std::int64_t storeTabType_ = 0;
};

}  // namespace kelvo
