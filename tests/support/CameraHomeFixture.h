// What the tests of the home screen's camera share: the manual clock, the
// capture screens registered, a phone model with a rear camera whose every
// picture (and the album's) is the plus-7 page fixture and which focuses at
// once, the crop screen's first-use guide already seen, and a home screen
// as the root of a key window. A fixture's SetUp calls this SetUp first;
// its own screens go in dropScreens, which runs after shown alerts are
// closed and before the window goes; then what their going set off ends
// with the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "account/manager/TipsEventManager.h"
#include "capture/motion/KXMotionManagerHelper.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/screen/KXImageCropController.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AVCaptureDevice.h"
#include "platform/media/CMMotionManager.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImagePickerController.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseViewController.h"
#include "support/CloseAlerts.h"
#include "support/SettleEventStore.h"
#include "support/TestSandbox.h"

namespace kelvo::testing {

class CameraHomeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock(1.7e9);
    registerCaptureScreens();
    AVCaptureDevice::resetForTesting();
    CMMotionManager::resetForTesting();
    UIImagePickerController::resetForTesting();
    DeviceFacts::sharedFacts()->setMachine("iPhone10,1");
    device_ = AVCaptureDevice::create();
    device_->setImageFile(fixturePath("quality/page-plus7.png"));
    device_->setFocusingTime(0);
    AVCaptureDevice::setDevices({device_});
    UIImagePickerController::setImageFile(fixturePath("quality/page-plus7.png"));
    // The crop screen's own first-use guide is another screen's matter.
    TipsEventManager::sharedManager()->saveTipsEvent(KXImageCropController::kGuideTipsEvent);
    home_ = std::make_shared<BaseViewController>();
    window_ = UIWindow::create();
    window_->setRootViewController(home_);
    window_->makeKeyAndVisible();
  }
  void TearDown() override {
    KXMotionManagerHelper::shareHelper()->stopPostNotification();
    UIEventSimulator::resetForTesting();
    closeOpenAlerts();
    dropScreens();
    window_.reset();
    home_.reset();
    settleEventStore();
  }
  virtual void dropScreens() {}

  // Steps the clock on by 0.05 s, giving the main queue a moment at each
  // step, until `done` (20 s at the most).
  static bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) {
      RunLoop::main().advance(0.05);
      RunLoop::main().runUntil(done, 0.05);
    }
    return done();
  }

  std::shared_ptr<AVCaptureDevice> device_;
  std::shared_ptr<BaseViewController> home_;
  std::shared_ptr<UIWindow> window_;
};

}  // namespace kelvo::testing
