#include "web/screen/WebStoreViewController.h"

#include <memory>

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIView.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {

WebStoreViewController::WebStoreViewController(std::int64_t storeTabType) : storeTabType_(storeTabType) {}

void WebStoreViewController::registerClass() {
  ScreenTable::define<WebStoreViewController, BaseViewController>("WebStoreViewController")
      .initializer("initWithStoreTabType:",
                   [](std::int64_t type) { return std::make_shared<WebStoreViewController>(type); });
}

void WebStoreViewController::loadView() {
  std::shared_ptr<UILabel> label;
  setView(buildTitledView(kTitle, label));
}

}  // namespace kelvo
