#include "shell/base/pageforward/KXPageForwardBaseVC.h"

#include <memory>

#include "shell/base/ScreenTable.h"

namespace kelvo {

void KXPageForwardBaseVC::registerClass() {
  ScreenTable::define<KXPageForwardBaseVC, void>("KXPageForwardBaseVC")
      .initializer(kInitWithArgs, [] { return std::shared_ptr<KXPageForwardBaseVC>(); });
}

}  // namespace kelvo
