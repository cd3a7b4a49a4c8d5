#include "shell/base/BaseViewController.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(BaseViewController, ScreenNamesReadEmptyBeforeAnyScreenWasRecorded) {
  EXPECT_EQ(BaseViewController::getCurrentViewControllerName(), "");
  EXPECT_EQ(BaseViewController::getSourceViewControllerName(), "");
  // Recording one name leaves the other unset.
  BaseViewController::setCurrentViewControllerName("HomePageViewController");
  EXPECT_EQ(BaseViewController::getSourceViewControllerName(), "");
}

}  // namespace
}  // namespace kelvo
