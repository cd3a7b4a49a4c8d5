// The loader of another user's answers: pages of the user's answers; two
// are the same when their answerId numbers are equal. Main thread.
#pragma once

#include "user/other/LoadOtherUserTableViewProxy.h"

namespace kelvo {

class LoadOtherUserAnswersProxy : public LoadOtherUserTableViewProxy {
 protected:
  void startLoadData() override;
  bool isDataDuplicate(const KVCObject& held, const KVCObject& fresh) const override;
};

}  // namespace kelvo
