// Pieces the my-items screens share: the green title bar with its back
// button that they draw themselves, and the store's exchange notes page.
// Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kelvo {

class KXNaviView;
class UINavigationController;

// Null when the bar's interface file is not registered.
std::shared_ptr<KXNaviView> makeItemNaviBar(const std::string& title, std::function<void()> onBack);

// Pushes the web page of the site's "/jst/shopNoticeItems", titled
// "商城兑换注意事项".
void pushShopNoticePage(const std::shared_ptr<UINavigationController>& navigation);

}  // namespace kelvo
