#include "user/screen/MyItemScreenParts.h"

#include "platform/net/ServerConfig.h"
#include "platform/uikit/UINavigationController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/KXNaviView.h"

namespace kelvo {

std::shared_ptr<KXNaviView> makeItemNaviBar(const std::string& title, std::function<void()> onBack) {
  auto navi = KXNaviView::createWithTitle(title, "返回");
  if (!navi) return nullptr;
  navi->setHander([onBack = std::move(onBack)](std::int64_t event, UIControl&) {
    if (event == KXNaviView::kEventBack && onBack) onBack();
  });
  return navi;
}

void pushShopNoticePage(const std::shared_ptr<UINavigationController>& navigation) {
  if (!navigation) return;
  auto page = ScreenTable::create("WapBrowserViewController", "initWithTargetURL:title:",
                                  {ServerConfig::shared()->siteAddress("/jst/shopNoticeItems"), std::string("商城兑换注意事项")});
  if (page) navigation->pushViewController(page, true);
}

}  // namespace kelvo
