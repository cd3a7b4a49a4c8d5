/*
 * Registers the study knowledge tab and, when its view loads, pushes the screen table's web page
 * for the study knowledge cache key as the stack's root.
 */
#include "shell/navigation/NavStudyKnowViewController.h"

#include "shell/base/ScreenTable.h"

namespace kelvo {

void NavStudyKnowViewController::registerClass() {
  ScreenTable::define<NavStudyKnowViewController, NavTabBarViewController>("NavStudyKnowViewController");
}

void NavStudyKnowViewController::viewDidLoad() {
  NavTabBarViewController::viewDidLoad();
  // When the screen table builds no page, the tab stays empty.
  if (auto page = ScreenTable::create("WapTabBarViewController", "initWithCacheURLKey:",
                                      {std::string(kWebCacheStudyKnowledgeKey)})) {
    pushViewController(page, false);
  }
}

}  // namespace kelvo
