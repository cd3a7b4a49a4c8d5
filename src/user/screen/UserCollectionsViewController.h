// The screen of the user's collected questions. For now the class alone:
// it names itself to the collection service as the collections list, so
// that the uncollects it sends itself post no list signal, and it takes
// back the service's reload mark when it appears. The list and its reloads
// come with the rest of the user area.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class UserCollectionsViewController : public BaseViewController {
 public:
  UserCollectionsViewController();
  ~UserCollectionsViewController() override;

  // Names this screen (shared_from_this(), the owner it passes to the
  // collection service) as the collections list.
  void viewDidLoad() override;
  // A reload mark of the collection service (a collect since the list was
  // shown) goes back to 0, so later uncollects elsewhere signal again.
  void viewDidAppear(bool animated) override;
};

}  // namespace kelvo
