/*
 * Adds this class to the screen table by name, defined with BaseNavigationViewController.
 */
#include "shell/navigation/NavTabBarViewController.h"

#include "shell/base/ScreenTable.h"

namespace kelvo {

void NavTabBarViewController::registerClass() {
  ScreenTable::define<NavTabBarViewController, BaseNavigationViewController>("NavTabBarViewController");
}

}  // namespace kelvo
