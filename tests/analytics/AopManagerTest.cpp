// The method interception library over the hook registry: where blocks run
// around a call, what they see of it, and the registry's refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AopProbe.h"
#include "analytics/aop/AopManager.h"
#include "analytics/aop/AopTarget.h"
#include "platform/foundation/Exception.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {
namespace {

using testing::AopProbe;
using testing::AopProbeChild;

class AopManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { AopProbe::registerClasses(); }
  void TearDown() override { AopTarget::removeAllTargetsForTesting(); }
  std::shared_ptr<AopManager> manager = AopManager::sharedManager();
};

TEST_F(AopManagerTest, BeforeSeesTheArgumentsAfterSeesTheResultAndTheMethodRunsOnce) {
  std::vector<std::string> seen;
  manager->insertAspectForClassBeforeExecutingSelector(AopProbe::kName, "add:to:", [&](Invocation& call) {
    seen.push_back("before " + call.arguments()[0].value.dump() + "," + call.arguments()[1].value.dump() +
                   " return " + std::string(1, call.returnValue().type));
  });
  manager->insertAspectForClassAfterExecutingSelector(AopProbe::kName, "add:to:", [&](Invocation& call) {
    seen.push_back("after " + call.returnValue().value.dump() + " on " + call.selector());
  });
  auto probe = std::make_shared<AopProbe>();
  EXPECT_EQ(probe->add(2, 3), 5);
  EXPECT_EQ(probe->runs, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"before 2,3 return v", "after 5 on __AOP__add:to:"}));
}

TEST_F(AopManagerTest, ASecondBeforeAspectJoinsTheFirst) {
  int before = 0;
  for (int i = 0; i < 2; ++i) {
    manager->insertAspectForClassBeforeExecutingSelector(AopProbe::kName, "begin", [&](Invocation&) { ++before; });
  }
  auto probe = std::make_shared<AopProbe>();
  probe->begin();
  EXPECT_EQ(before, 2);
  EXPECT_EQ(probe->runs, 1);
}

TEST_F(AopManagerTest, AnInsteadAspectDecidesWhetherTheMethodRuns) {
  manager->insertAspectForClassInsteadExecutingSelector(AopProbe::kName, "add:to:", [](Invocation&) {});
  auto probe = std::make_shared<AopProbe>();
  EXPECT_EQ(probe->add(2, 3), 0) << "an empty return value";
  EXPECT_EQ(probe->runs, 0);

  // Removing it brings back the method.
  auto storage = AopTarget::targetForClass(AopProbe::kName)->aspectStorages().at("add:to:");
  storage->removeAspect(storage->excuteInvokeAspect());
  EXPECT_EQ(probe->add(2, 3), 5);
  EXPECT_EQ(probe->runs, 1);
}

TEST_F(AopManagerTest, ASubclassCallRunsItsAncestorsAspectsAndTheMethodOnce) {
  int parentAspects = 0;
  int childAspects = 0;
  manager->insertAspectForClassAfterExecutingSelector(AopProbe::kName, "begin", [&](Invocation&) { ++parentAspects; });
  auto child = std::make_shared<AopProbeChild>();
  child->begin();
  EXPECT_EQ(parentAspects, 1);
  EXPECT_EQ(child->runs, 1);

  // Both intercepted: the nearest class's aspects, the method once, no loop.
  manager->insertAspectForClassAfterExecutingSelector(AopProbeChild::kChildName, "begin",
                                                      [&](Invocation&) { ++childAspects; });
  child->begin();
  EXPECT_EQ(childAspects, 1);
  EXPECT_EQ(parentAspects, 1);
  EXPECT_EQ(child->runs, 2);
  std::make_shared<AopProbe>()->begin();
  EXPECT_EQ(parentAspects, 2);
}

TEST_F(AopManagerTest, TheRegistryRefusesWhatItCannotIntercept) {
  struct Row {
    const char* className;
    const char* selector;
    const char* reason;
  };
  const Row rows[] = {
      {AopProbe::kName, "nothing:", "the class does not respond to the selector"},
      {"AopProbeCovered", "begin", "the class has a method which cover the aop method"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.selector);
    try {
      manager->insertAspectForClassAfterExecutingSelector(row.className, row.selector, [](Invocation&) {});
      ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
      EXPECT_EQ(error.name(), "aop invalid selector");
      EXPECT_EQ(error.reason(), row.reason);
    }
  }
  // Nothing was installed for the refused selector.
  EXPECT_FALSE(MethodHooks::isIntercepted("AopProbeCovered", "begin"));
  // A name that is no class installs nothing and raises nothing.
  EXPECT_NO_THROW(
      manager->insertAspectForClassAfterExecutingSelector("NoSuchClass", "begin", [](Invocation&) { FAIL(); }));
}

TEST_F(AopManagerTest, AViewControllersLifeCycleCallsAreReportedWithTheirFlag) {
  UIViewController::registerClass();
  std::vector<std::string> calls;
  for (const char* selector : {"viewDidLoad", "viewWillAppear:", "viewDidAppear:"}) {
    manager->insertAspectForClassAfterExecutingSelector("UIViewController", selector, [&](Invocation& call) {
      calls.push_back(call.selector() + (call.arguments().empty() ? "" : " " + call.arguments()[0].value.dump()));
    });
  }
  auto screen = std::make_shared<UIViewController>();
  screen->beginAppearanceTransition(true, true);
  screen->endAppearanceTransition();
  EXPECT_EQ(calls, (std::vector<std::string>{"__AOP__viewDidLoad", "__AOP__viewWillAppear: true",
                                             "__AOP__viewDidAppear: true"}));
}

TEST_F(AopManagerTest, AControlsNamedActionIsReportedOnItsTarget) {
  const UIControl* sentBy = nullptr;
  manager->insertAspectForClassBeforeExecutingSelector(AopProbe::kName, "tapped:", [&](Invocation& call) {
    sentBy = dynamic_cast<const UIControl*>(call.arguments()[0].object.get());
  });
  auto probe = std::make_shared<AopProbe>();
  auto control = UIControl::create();
  control->addTarget(probe, "tapped:", &AopProbe::tapped, UIControlEventTouchUpInside);
  control->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(sentBy, control.get());
  EXPECT_EQ(probe->runs, 1);
}

TEST_F(AopManagerTest, ATablesRowSelectionIsReportedOnItsDelegate) {
  UIViewController::registerClass();
  struct Screen : UIViewController, UITableViewDataSource, UITableViewDelegate {
    std::int64_t tableViewNumberOfRowsInSection(UITableView&, std::int64_t) override { return 3; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
      return UITableViewCell::create(UITableViewCellStyle::Default, "row");
    }
    void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override { selected = indexPath.row; }
    std::int64_t selected = -1;
  };
  ClassRegistry::define<Screen>("AopProbeScreen").superclass<UIViewController>();
  Value seen;
  manager->insertAspectForClassAfterExecutingSelector("AopProbeScreen", "tableView:didSelectRowAtIndexPath:",
                                                      [&](Invocation& call) { seen = call.arguments()[1].value; });
  auto screen = std::make_shared<Screen>();
  auto root = UIView::create(CGRectMake(0, 0, 320, 480));
  auto table = UITableView::create(CGRectMake(0, 0, 320, 480));
  root->addSubview(table);
  table->setDataSource(screen);
  table->setDelegate(screen);
  table->layoutIfNeeded();
  EXPECT_TRUE(table->simulateTapRowAtIndexPath({0, 2}));
  UIEventSimulator::resetForTesting();
  EXPECT_EQ(screen->selected, 2);
  EXPECT_EQ(seen, (Value{{"section", 0}, {"row", 2}}));
}

}  // namespace
}  // namespace kelvo
