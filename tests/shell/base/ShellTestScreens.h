// Small registered screens for the navigation tests: plain base screens
// named as the client names its screens, and a tab bar controller
// registered under the main tab bar's name.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/ClassRegistry.h"
#include "platform/uikit/UITabBarController.h"
#include "shell/base/BaseViewController.h"

namespace kelvo::testing {

class ScreenA : public BaseViewController {};
class ScreenB : public BaseViewController {};
class ScreenC : public BaseViewController {};
class HomeScreen : public BaseViewController {};
class MineScreen : public BaseViewController {};
class TabBar : public UITabBarController {};

inline void registerTestScreens() {
  ClassRegistry::define<ScreenA>("ScreenA").superclass<BaseViewController>();
  ClassRegistry::define<ScreenB>("ScreenB").superclass<BaseViewController>();
  ClassRegistry::define<ScreenC>("ScreenC").superclass<BaseViewController>();
  ClassRegistry::define<HomeScreen>("HomeScreen").superclass<BaseViewController>();
  ClassRegistry::define<MineScreen>("MineScreen").superclass<BaseViewController>();
  ClassRegistry::define<TabBar>("MainTabBarController");
}

}  // namespace kelvo::testing
