// The module lists the push handler and the message centre open by name:
// replies (module 1), system notices (3), best answers (4), discussions (5),
// requests for help (6) and adoptions (7). Each is the shared list under its
// own class, so its title and empty text are its own; all are made with the
// interface file "BaseMessageViewController". Main thread.
#pragma once

#include "messages/screen/BaseMessageViewController.h"

namespace kelvo {

class ReplyViewController : public BaseMessageViewController {
  using BaseMessageViewController::BaseMessageViewController;
};
class SystemMsgViewController : public BaseMessageViewController {
  using BaseMessageViewController::BaseMessageViewController;
};
class BestViewController : public BaseMessageViewController {
  using BaseMessageViewController::BaseMessageViewController;
};
class DisMsgViewController : public BaseMessageViewController {
  using BaseMessageViewController::BaseMessageViewController;
};
class AskHelpViewController : public BaseMessageViewController {
  using BaseMessageViewController::BaseMessageViewController;
};
class AdoptViewController : public BaseMessageViewController {
  using BaseMessageViewController::BaseMessageViewController;
};

}  // namespace kelvo
