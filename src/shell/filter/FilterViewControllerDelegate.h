// Hears how the filter sheet closed: confirmed (the filter is saved) or
// cancelled (nothing changed). Both optional. Held weakly by the sheet;
// main thread.
#pragma once

#include <memory>

namespace kelvo {

class FilterViewController;

class FilterViewControllerDelegate {
 public:
  virtual ~FilterViewControllerDelegate() = default;
  virtual void didFilterViewControllerSuccess(const std::shared_ptr<FilterViewController>& /*controller*/) {}
  virtual void didFilterViewControllerCancel(const std::shared_ptr<FilterViewController>& /*controller*/) {}
};

}  // namespace kelvo
