// The loader of another user's community posts: pages of the user's
// threads; two are the same when their articleID numbers are equal. Main
// thread.
#pragma once

#include "user/other/LoadOtherUserTableViewProxy.h"

namespace kelvo {

class LoadOtherUserCommunitiesProxy : public LoadOtherUserTableViewProxy {
 protected:
  void startLoadData() override;
  bool isDataDuplicate(const KVCObject& held, const KVCObject& fresh) const override;
};

}  // namespace kelvo
