// The web screen hosted in a tab: the page of a page-table key ("ZSD", the
// study knowledge page, for instance). For now it keeps the key; resolving
// it to an address and loading the page comes with the page table and the
// hybrid page container.
#pragma once

#include <memory>
#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class WapTabBarViewController : public BaseViewController {
 public:
  // initWithCacheURLKey:.
  explicit WapTabBarViewController(std::string cacheURLKey);
  // Registers the screen.
  static void registerClass();

  const std::string& cacheURLKey() const { return cacheURLKey_; }

 private:
  std::string cacheURLKey_;
};

}  // namespace kelvo
