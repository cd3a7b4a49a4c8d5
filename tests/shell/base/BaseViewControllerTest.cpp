#include "shell/base/BaseViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestScreens.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIView.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenNamesTesting.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"

namespace kelvo {
namespace {

TEST(BaseViewController, ScreenNamesReadEmptyBeforeAnyScreenWasRecorded) {
  // A new process, whatever an earlier test of this one recorded.
  forgetViewControllerNamesForTesting();
  EXPECT_EQ(BaseViewController::getCurrentViewControllerName(), "");
  EXPECT_EQ(BaseViewController::getSourceViewControllerName(), "");
  // Recording one name leaves the other unset.
  BaseViewController::setCurrentViewControllerName("HomePageViewController");
  EXPECT_EQ(BaseViewController::getSourceViewControllerName(), "");
}

// Openers that know only a class name hand in and read back arguments by
// key, on screens and on navigation controllers alike.
TEST(BaseViewController, ArgumentsGoInAndComeOutByKeyOnScreensOpenedByName) {
  registerShellBase();
  testing::registerTestScreens();
  ScreenTable::define<testing::ScreenA, BaseViewController>("ScreenA");
  const Value arguments = {{"questionId", "q1"}, {"page", 2}};
  for (const char* name : {"ScreenA", "BaseNavigationViewController"}) {
    SCOPED_TRACE(name);
    auto opened = ScreenTable::create(name);
    ASSERT_NE(opened, nullptr);
    auto& screen = dynamic_cast<ScreenArguments&>(*opened);
    EXPECT_TRUE(screen.inputArguments().is_null());
    ClassRegistry::setValueForKey(*opened, "inputArguments", arguments);
    EXPECT_EQ(screen.inputArguments(), arguments);
    screen.setOutputArguments({{"answered", true}});
    EXPECT_EQ(ClassRegistry::valueForKey(*opened, "outputArguments"), (Value{{"answered", true}}));
  }
  EXPECT_EQ(ScreenTable::kindOf("ScreenA"), ScreenTable::Kind::Screen);
  EXPECT_EQ(ScreenTable::kindOf("BaseNavigationViewController"), ScreenTable::Kind::NavigationController);
  // Registered in the class registry is not enough to be opened by name.
  EXPECT_EQ(ScreenTable::create("ScreenB"), nullptr);
  EXPECT_TRUE(ClassRegistry::isRegistered("ScreenB"));
}

}  // namespace
class LaterScreen : public BaseViewController {
 public:
  void onDone(UIControl&) {}
};

// A screen, an interface file and an action named by a unit the launch left
// for later are found at their first use, which runs the unit.
TEST(ScreensRegisteredLater, AScreenAnInterfaceFileAndAnActionAreFoundAtTheirFirstUse) {
  using Done = void (LaterScreen::*)(UIControl&);
  struct Row {
    const char* name;
    std::function<void()> unit;
    std::function<bool()> found;
  };
  const std::vector<Row> rows = {
      {"screen", [] { ScreenTable::define<LaterScreen, BaseViewController>("LaterScreen"); },
       [] { return ScreenTable::create("LaterScreen") != nullptr; }},
      {"interface file",
       [] {
         UINib::registerBuilder("LaterPanel", [](const std::shared_ptr<KVCObject>&) {
           return NibObjects{UIView::create(CGRectMake(0, 0, 10, 10))};
         });
       },
       [] { return UINib("LaterPanel").instantiateWithOwner(nullptr).size() == 1; }},
      {"action", [] { nameScreenActions("LaterScreen", screenAction("onDone:", &LaterScreen::onDone)); },
       [] {
         const ScreenActionName* named = ScreenActionNames<Done>::nameOf(&LaterScreen::onDone);
         return named && std::string(named->selector) == "onDone:";
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    bool ran = false;
    ClassRegistry::registerLater([&] {
      ran = true;
      row.unit();
    });
    EXPECT_TRUE(row.found());
    EXPECT_TRUE(ran);
  }
}

}  // namespace kelvo
