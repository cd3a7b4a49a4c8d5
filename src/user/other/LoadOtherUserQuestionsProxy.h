// The loader of another user's questions: pages of the user's questions;
// two are the same when their questionId texts are equal. Main thread.
#pragma once

#include "user/other/LoadOtherUserTableViewProxy.h"

namespace kelvo {

class LoadOtherUserQuestionsProxy : public LoadOtherUserTableViewProxy {
 public:
  // Stops this loader's page request, when one runs.
  void stopLoadData();

 protected:
  void startLoadData() override;
  bool isDataDuplicate(const KVCObject& held, const KVCObject& fresh) const override;
};

}  // namespace kelvo
