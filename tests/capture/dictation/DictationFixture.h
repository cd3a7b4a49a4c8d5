// A host screen with a text view inside a navigation controller in a
// window, on the manual clock, with the speech utility made and the
// dictation interfaces registered; helpers to read toasts and alerts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/dictation/DictationRegistration.h"
#include "kit/KitRegistration.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/modal/KXToast.h"
#include "kit/modal/KXToastBaseView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/IFlySpeechUtility.h"
#include "platform/sdk/speech/IFlySpeechRecognizer.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITextView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseViewController.h"
#include "support/CloseAlerts.h"
#include "support/SettleMainQueue.h"
#include "support/SpokenAudio.h"

namespace kelvo::testing {

class DictationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    registerKit();
    registerDictation();
    IFlySpeechUtility::createUtility("appid=test,timeout=20000");
    // A fresh installation (the guide never shown, no language chosen) and a
    // recognizer that fails only where a test says so.
    UserDefaults::standardUserDefaults()->removeObjectForKey("kHasShownSpeechRecognizerGuide");
    UserDefaults::standardUserDefaults()->removeObjectForKey("kRecognizeLanguage");
    IFlySpeechRecognizer::setFailureCodeForTesting(std::nullopt);
    host_ = std::make_shared<BaseViewController>();
    navigation_ = UINavigationController::create(host_);
    window_ = UIWindow::create();
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    textView_ = UITextView::create(CGRectMake(14, 80, 292, 100));
    host_->view()->addSubview(textView_);
    RunLoop::main().advance(0.5);
  }
  // The keyboard goes down, the alerts close, the toasts run their course
  // and the screens go with their window; what their going sets off ends with the test.
  void TearDown() override {
    UIEventSimulator::resetForTesting();
    textView_->resignFirstResponder();
    closeOpenAlerts();
    window_.reset();
    navigation_.reset();
    host_.reset();
    textView_.reset();
    settleMainQueue(KXToast::kLongVisibleSeconds + 3 * KXToast::kAnimationSeconds);
  }

  static void advance(double seconds) {
    RunLoop::main().advance(seconds);
    RunLoop::main().drain();
  }

  // Moves the clock on in small steps until `done` holds (at most
  // `seconds`); returns done().
  static bool advanceUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds && !done(); t += 0.05) advance(0.05);
    return done();
  }

  // The host goes away behind another screen and comes back: children made
  // after it appeared start observing with this appearance.
  void reappear() {
    navigation_->pushViewController(std::make_shared<BaseViewController>(), false);
    navigation_->popViewControllerAnimated(false);
    advance(0.5);
  }

  // The texts of the toasts on screen, oldest first.
  static std::vector<std::string> toasts() {
    std::vector<std::string> texts;
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
      for (const auto& view : window->subviews()) {
        if (auto toast = std::dynamic_pointer_cast<KXToastBaseView>(view)) {
          for (const auto& sub : toast->subviews()) {
            if (auto label = std::dynamic_pointer_cast<UILabel>(sub)) texts.push_back(label->text());
          }
        }
      }
    }
    return texts;
  }

  static std::shared_ptr<KXAlertView> alert() { return KXAlertViewManager::shareManager()->keyAlertView(); }

  static void skipGuide() {
    UserDefaults::standardUserDefaults()->setBool(true, "kHasShownSpeechRecognizerGuide");
  }

  std::shared_ptr<BaseViewController> host_;
  std::shared_ptr<UINavigationController> navigation_;
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UITextView> textView_;
};

}  // namespace kelvo::testing
