#include "platform/uikit/UIViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LoggingController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

using testing::CallLog;
using testing::LoggingController;
using testing::makeController;

class UIViewControllerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    window = UIWindow::create();
  }

  // Puts `root` on the visible window and forgets the calls that made.
  void show(const std::shared_ptr<UIViewController>& root) {
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    log->clear();
  }

  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<UIWindow> window;
};

TEST(UIViewController, ViewLoadsOnceOnFirstAccess) {
  auto log = std::make_shared<CallLog>();
  auto screen = makeController("A", log);
  EXPECT_FALSE(screen->isViewLoaded());
  EXPECT_EQ(screen->viewIfLoaded(), nullptr);

  auto first = screen->view();
  auto second = screen->view();
  screen->loadViewIfNeeded();

  EXPECT_EQ(first, second);
  EXPECT_EQ(screen->loadViewCount, 1);
  EXPECT_EQ(*log, CallLog{"A.viewDidLoad"});
  EXPECT_EQ(first->owningViewController(), screen);
}

// A screen whose interface file fills an outlet and the view outlet.
class ProfileScreen : public UIViewController {
 public:
  ProfileScreen() : UIViewController("ProfileScreen") {}
  void viewDidLoad() override { nameLabelSetAtLoad = nameLabel != nullptr; }
  std::shared_ptr<UILabel> nameLabel;
  bool nameLabelSetAtLoad = false;
};

TEST(UIViewController, LoadsItsViewFromTheInterfaceFileOfItsNibName) {
  std::shared_ptr<UIView> built;
  UINib::registerBuilder("ProfileScreen", [&built](const std::shared_ptr<KVCObject>& owner) {
    auto screen = std::dynamic_pointer_cast<ProfileScreen>(owner);
    built = UIView::create(CGRectMake(0, 0, 320, 480));
    auto label = UILabel::create(CGRectMake(10, 10, 100, 20));
    built->addSubview(label);
    screen->nameLabel = label;
    screen->setView(built);
    return NibObjects{built};
  });
  auto screen = std::make_shared<ProfileScreen>();

  EXPECT_EQ(screen->view(), built);
  EXPECT_TRUE(screen->nameLabelSetAtLoad);
  UINib::unregisterBuilderForTesting("ProfileScreen");
}

TEST(UIViewController, AnInterfaceFileThatCannotGiveTheViewRaisesThePlatformException) {
  struct Row {
    const char* name;
    bool registerBuilder;  // a builder that does not set the view outlet
  };
  const Row rows[] = {{"nobody registered the name", false}, {"the builder leaves the view unset", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.registerBuilder) {
      UINib::registerBuilder("BrokenScreen", [](const std::shared_ptr<KVCObject>&) { return NibObjects{}; });
    }
    auto screen = std::make_shared<UIViewController>("BrokenScreen");
    try {
      screen->view();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), kInternalInconsistencyException);
    }
    EXPECT_FALSE(screen->isViewLoaded());
    // Asking again raises again rather than handing out a half-made screen.
    EXPECT_THROW(screen->view(), Exception);
    UINib::unregisterBuilderForTesting("BrokenScreen");
  }
}

TEST_F(UIViewControllerFixture, PresentAndDismissCallInThePlatformOrderWithCompletionAfterTheAnimation) {
  for (bool animated : {false, true}) {
    SCOPED_TRACE(animated ? "animated" : "not animated");
    auto a = makeController("A", log);
    auto b = makeController("B", log);
    show(a);

    a->presentViewController(b, animated, [this] { log->push_back("presented"); });
    if (animated) {
      EXPECT_EQ(*log, (CallLog{"B.viewDidLoad", "A.willDisappear", "B.willAppear"}));
      RunLoop::main().advance(UIViewController::kPresentationDuration - 0.01);
      EXPECT_EQ(log->size(), 3u);
      RunLoop::main().advance(0.01);
    }
    EXPECT_EQ(*log, (CallLog{"B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear",
                             "presented"}));
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(b->presentingViewController(), a);
    EXPECT_EQ(b->view()->window(), window);
    EXPECT_EQ(a->view()->window(), nullptr);

    log->clear();
    b->dismissViewControllerAnimated(animated, [this] { log->push_back("dismissed"); });
    if (animated) {
      EXPECT_EQ(*log, (CallLog{"B.willDisappear", "A.willAppear"}));
      EXPECT_EQ(a->presentedViewController(), b);
      RunLoop::main().advance(UIViewController::kPresentationDuration);
    }
    EXPECT_EQ(*log, (CallLog{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear", "dismissed"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    EXPECT_EQ(a->view()->window(), window);
    EXPECT_EQ(b->view()->window(), nullptr);
  }
}

TEST_F(UIViewControllerFixture, AScreenInANavigationStackPresentsOverTheWholeStack) {
  auto a = makeController("A", log);
  auto nav = UINavigationController::create(a);
  auto b = makeController("B", log);
  show(nav);

  a->presentViewController(b, false);

  EXPECT_EQ(b->presentingViewController(), nav);
  EXPECT_EQ(a->presentedViewController(), b);
  EXPECT_EQ(*log, (CallLog{"B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
  log->clear();
  a->dismissViewControllerAnimated(false);
  EXPECT_EQ(*log, (CallLog{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
}

TEST_F(UIViewControllerFixture, AnOverFullScreenPresentationLeavesThePresenterOnScreen) {
  auto a = makeController("A", log);
  auto b = makeController("B", log);
  b->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
  show(a);

  a->presentViewController(b, false);
  EXPECT_EQ(*log, (CallLog{"B.viewDidLoad", "B.willAppear", "B.didAppear"}));
  EXPECT_EQ(a->view()->window(), window);
  log->clear();
  a->dismissViewControllerAnimated(false);
  EXPECT_EQ(*log, (CallLog{"B.willDisappear", "B.didDisappear"}));
}

TEST_F(UIViewControllerFixture, DismissingAChainOfPresentationsCallsOnlyTheTopAndThePresenter) {
  auto a = makeController("A", log);
  auto b = makeController("B", log);
  auto c = makeController("C", log);
  show(a);
  a->presentViewController(b, false);
  b->presentViewController(c, false);
  log->clear();

  a->dismissViewControllerAnimated(false);

  EXPECT_EQ(*log, (CallLog{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(b->presentedViewController(), nullptr);
  EXPECT_EQ(c->presentingViewController(), nullptr);
  EXPECT_EQ(b->view()->window(), nullptr);
  EXPECT_EQ(c->view()->window(), nullptr);
}

TEST_F(UIViewControllerFixture, PresentingIsRefusedAsOnThePlatform) {
  auto a = makeController("A", log);
  auto b = makeController("B", log);
  show(a);
  a->presentViewController(b, false);
  log->clear();

  // Already presenting: a warning, nothing else, and no completion.
  bool completed = false;
  auto c = makeController("C", log);
  a->presentViewController(c, false, [&] { completed = true; });
  EXPECT_FALSE(completed);
  EXPECT_EQ(a->presentedViewController(), b);
  EXPECT_TRUE(log->empty());

  // A presenter whose view is in no window: the same.
  auto offScreen = makeController("D", log);
  offScreen->presentViewController(c, false, [&] { completed = true; });
  EXPECT_FALSE(completed);
  EXPECT_EQ(c->presentingViewController(), nullptr);

  // A controller that already has a parent cannot be presented.
  auto nav = UINavigationController::create(makeController("E", log));
  try {
    b->presentViewController(nav->topViewController(), false);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), kInvalidArgumentException);
  }
}

TEST_F(UIViewControllerFixture, ChildrenInsideTheParentViewHearItsAppearance) {
  auto parent = makeController("P", log);
  auto shown = makeController("C", log);
  auto notShown = makeController("N", log);
  shown->logsContainment = true;
  parent->addChildViewController(shown);
  parent->view()->addSubview(shown->view());
  shown->didMoveToParentViewController(parent);
  parent->addChildViewController(notShown);
  EXPECT_EQ(*log, (CallLog{"C.willMove(parent)", "P.viewDidLoad", "C.viewDidLoad", "C.didMove(parent)"}));
  log->clear();

  window->setRootViewController(parent);
  window->makeKeyAndVisible();
  EXPECT_EQ(*log, (CallLog{"P.willAppear", "C.willAppear", "P.didAppear", "C.didAppear"}));

  log->clear();
  shown->willMoveToParentViewController(nullptr);
  shown->removeFromParentViewController();
  EXPECT_EQ(*log, (CallLog{"C.willMove(nil)", "C.didMove(nil)"}));
  EXPECT_EQ(shown->parentViewController(), nullptr);
  EXPECT_EQ(parent->childViewControllers(), std::vector<std::shared_ptr<UIViewController>>{notShown});
}

TEST_F(UIViewControllerFixture, TheResponderChainGoesFromAViewThroughItsControllerToTheApplication) {
  auto screen = makeController("A", log);
  auto label = UILabel::create();
  screen->view()->addSubview(label);
  show(screen);

  std::vector<std::shared_ptr<UIResponder>> chain;
  for (std::shared_ptr<UIResponder> r = label; r; r = r->nextResponder()) chain.push_back(r);

  const std::vector<std::shared_ptr<UIResponder>> expected{label, screen->view(), screen, window,
                                                           UIApplication::sharedApplication()};
  EXPECT_EQ(chain, expected);
}

}  // namespace
}  // namespace kelvo
