/*
 * Checks that writeScreenshot pictures the screen's visible windows, stacked by window level, at
 * the screen's pixel scale, and that an empty screen comes out black. It also checks the numbered
 * file name screenshotPathForStep builds for a step.
 */
#include "HostScreenshot.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "support/PixelTesting.h"

namespace kelvo::host {
namespace {

using testing::pixelNear;

TEST(HostScreenshot, ShowsTheVisibleWindowsBackToFrontByLevelAtTheScreensScale) {
  UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 40, 30));
  // Scale 2 turns the 40 x 30 point screen into the 80 x 60 pixel picture asserted below.
  UIScreen::mainScreen()->setScale(2);
  // A blue screen, an alert window over its right half shown before it, and a
  // hidden green window over everything.
  auto alert = UIWindow::create(CGRectMake(20, 0, 20, 30));
  alert->setWindowLevel(UIWindowLevelAlert);
  alert->setBackgroundColor(UIColor::redColor());
  // Shown before main, yet its higher level must still put it in front.
  alert->makeKeyAndVisible();
  auto main = UIWindow::create();
  main->setBackgroundColor(UIColor::blueColor());
  auto corner = UIView::create(CGRectMake(0, 20, 10, 10));
  corner->setBackgroundColor(UIColor::whiteColor());
  main->addSubview(corner);
  main->makeKeyAndVisible();
  // Never made visible, so its green must not appear although its level is the highest.
  auto hidden = UIWindow::create();
  hidden->setWindowLevel(UIWindowLevelAlert + 1);
  hidden->setBackgroundColor(UIColor::greenColor());

  const std::string path = Sandbox::root() + "/shots/screen.png";
  ASSERT_TRUE(writeScreenshot(path).ok());
  const auto data = Files::read(path);
  ASSERT_TRUE(data.ok());
  const auto picture = UIImage::imageWithData(*data);
  ASSERT_NE(picture, nullptr);
  const auto& pixels = picture->CGImage();
  ASSERT_EQ(pixels->width(), 80u);
  ASSERT_EQ(pixels->height(), 60u);
  // Pixels are halved to points: (10,10) is point (5,5), blue main only; (60,10) is point (30,5),
  // inside the alert's 20 to 40 span; (10,50) is point (5,25), inside the white corner.
  EXPECT_TRUE(pixelNear(pixels->pixelAt(10, 10), {0, 0, 255, 255}));
  EXPECT_TRUE(pixelNear(pixels->pixelAt(60, 10), {255, 0, 0, 255})) << "the alert level is in front";
  EXPECT_TRUE(pixelNear(pixels->pixelAt(10, 50), {255, 255, 255, 255}));
}

TEST(HostScreenshot, AnEmptyScreenIsBlackAndStepsGetNumberedFiles) {
  UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 4, 4));
  const std::string path = Sandbox::root() + "/empty.png";
  ASSERT_TRUE(writeScreenshot(path).ok());
  const auto picture = UIImage::imageWithData(*Files::read(path));
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(pixelNear(picture->CGImage()->pixelAt(1, 1), {0, 0, 0, 255}));

  // The step number is padded to two digits, and the space and slash become hyphens.
  EXPECT_EQ(screenshotPathForStep("/tmp/s", 3, "version check/2"), "/tmp/s/03-version-check-2.png");
}

}  // namespace
}  // namespace kelvo::host
