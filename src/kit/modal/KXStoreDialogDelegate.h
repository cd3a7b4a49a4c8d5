// What the store dialog tells its owner: the button chosen, 0 for the
// cancel button and 1 for the other one. Adopted by the store panels; held
// weakly by the dialog. Main thread.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class KXStoreDialog;

class KXStoreDialogDelegate {
 public:
  virtual ~KXStoreDialogDelegate() = default;
  virtual void storeDialog(const std::shared_ptr<KXStoreDialog>& dialog, std::int64_t buttonIndex) = 0;
};

}  // namespace kelvo
