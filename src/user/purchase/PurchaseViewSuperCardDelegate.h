// Told when a super-card panel's item detail has arrived or failed; the
// super-card action sheet shows the panel once it loaded. Main thread.
#pragma once

namespace kelvo {

class PurchaseViewSuperCardDelegate {
 public:
  virtual ~PurchaseViewSuperCardDelegate() = default;
  virtual void didPurchaseSuperCardLoadSuccess() = 0;
  virtual void didPurchaseSuperCardLoadFail() = 0;
};

}  // namespace kelvo
