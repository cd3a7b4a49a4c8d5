#include "shell/base/pageforward/KXPageForwardProxy.h"

#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"

namespace kelvo {

void KXPageForwardProxy::pageForwardToController(const std::shared_ptr<UIViewController>& controller, bool anim,
                                                 bool keepLastPage, std::int64_t appearType) {
  auto navigation = navigationController_.lock();
  if (!navigation || !controller) return;
  if (appearType == 1) {
    navigation->presentViewController(controller, anim);
  } else if (appearType == 0) {
    if (!keepLastPage) navigation->popViewControllerAnimated(false);
    navigation->pushViewController(controller, anim);
  }
}

}  // namespace kelvo
