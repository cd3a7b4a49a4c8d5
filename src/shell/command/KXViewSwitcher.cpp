#include "shell/command/KXViewSwitcher.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ValueConversion.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenArguments.h"
#include "shell/base/ScreenTable.h"
#include "shell/main/QKControllerManager.h"
#include "shell/tabbar/MainTabBarController.h"

namespace kelvo {
namespace {

void setArguments(UIViewController& screen, const Value& arguments) {
  if (auto* holder = dynamic_cast<ScreenArguments*>(&screen)) holder->setInputArguments(arguments);
}

}  // namespace

bool KXViewSwitcher::switchView(const KXCommand& command) {
  const Value& list = command.arguments;
  const std::size_t count = list.is_array() ? list.size() : 0;
  std::string className;
  if (count >= 1 && list[0].is_string()) className = list[0].get<std::string>();
  std::int64_t type = 0;
  if (count >= 2 && (list[1].is_string() || list[1].is_number())) type = ValueConversion::integerFromValue(list[1]);
  const Value arguments = count >= 3 && list[2].is_object() ? list[2] : Value();
  if (type < kPush || type > kPresent) return false;

  auto manager = QKControllerManager::sharedManager();
  auto navigation = manager->mainNavigationController();
  if (!navigation) return false;

  if (type == kBackToTab) {
    auto tabBar = manager->rootTabBarController();
    auto tab = tabBar ? tabBar->getTabViewControllerByName(className) : nullptr;
    if (!tab) return false;
    setArguments(*tab, arguments);
    manager->backRootViewWithPage(tabBar->pageIDWithControllerName(className), true);
    return true;
  }

  const auto kind = ScreenTable::kindOf(className);
  const auto wanted = type == kPresentNavigation ? ScreenTable::Kind::NavigationController : ScreenTable::Kind::Screen;
  if (!kind || *kind != wanted) return false;
  // No name is passed: the table then gives each screen the interface file
  // registered under its class name. Passed on, the class name would reach
  // screens whose one text argument is not a file name at all (a browser
  // would take it for its page address and ask the network for it).
  auto screen = type == kPresentNavigation ? ScreenTable::create(className, ScreenTable::kInit)
                                           : ScreenTable::create(className, ScreenTable::kInitWithNibName);
  if (!screen) return false;
  setArguments(*screen, arguments);

  switch (type) {
    case kPush:
      navigation->pushViewController(screen, true);
      break;
    case kPresentNavigation:
      navigation->presentViewController(screen, true, nullptr);
      break;
    case kWholePush: {
      std::weak_ptr<BaseNavigationViewController> weak = navigation;
      dispatchMainAfter(kWholePushDelay, [weak, screen] {
        auto nav = weak.lock();
        if (!nav) return;
        nav->popViewControllerAnimated(false);
        nav->pushViewController(screen, true);
      });
      break;
    }
    case kFadePush:
    case kFadeWholePush:
      navigation->pushViewControllerFadeIn(screen, type == kFadeWholePush);
      break;
    case kPresent:
      navigation->presentViewController(screen, false, nullptr);
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace kelvo
