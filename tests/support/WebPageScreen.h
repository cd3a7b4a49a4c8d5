// What the tests of a screen that shows one web page share: the loopback
// server, the manual clock, a window whose navigation controller shows the
// screen with its bar hidden (as the app's: the screens draw their own
// bars), and a wait for the page whose first heading is a given name.
// A fixture's SetUp calls this SetUp first, then registers and pushes its
// screen; its TearDown pops and drops the screen, then calls this TearDown,
// which hides the window and lets the pages' load time-outs run out.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/FixtureServer.h"

namespace kelvo::testing {

class WebPageScreenTest : public ::testing::Test {
 protected:
  static constexpr double kLoadSeconds = 30;

  void SetUp() override {
    clock = installManualClock();
    registerShellBase();
    ASSERT_TRUE(server.start().ok());
    window->setRootViewController(navigation);
    navigation->navigationBar()->setHidden(true);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    navigation->popToRootViewControllerAnimated(false);
    window->setHidden(true);
    UIEventSimulator::resetForTesting();
    // The pages' load time-outs run out with nothing left to stop.
    RunLoop::main().advance(61);
    RunLoop::main().drain();
  }

  // Whether `web` finished loading a page whose first heading reads `name`
  // within the load time.
  static bool waitForPage(UIWebView& web, const std::string& name) {
    return RunLoop::main().runUntil(
        [&] {
          return !web.isLoading() &&
                 web.stringByEvaluatingJavaScriptFromString("document.querySelector('h1') ? "
                                                            "document.querySelector('h1').textContent : ''") == name;
        },
        kLoadSeconds);
  }

  // A link the page asks to follow by a click: whether the screen lets the
  // web view load it, and the address the screen remembers after.
  struct LinkCase {
    std::string url;
    bool loads;
    std::string remembered;
  };
  // Asks `screen` (a UIWebViewDelegate that remembers its page as
  // currentUrl()) about each link in turn, as `web`'s clicked link.
  template <typename Screen>
  static void expectLinks(Screen& screen, UIWebView& web, const std::vector<LinkCase>& cases) {
    for (const LinkCase& c : cases) {
      SCOPED_TRACE(c.url);
      EXPECT_EQ(screen.webView(web, NSURLRequest::requestWithURL(c.url), UIWebViewNavigationType::LinkClicked),
                c.loads);
      EXPECT_EQ(screen.currentUrl(), c.remembered);
    }
  }

  FixtureServer server;
  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
  std::shared_ptr<UINavigationController> navigation = UINavigationController::create(root);
  std::shared_ptr<ManualClock> clock;
};

}  // namespace kelvo::testing
