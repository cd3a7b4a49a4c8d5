#include "capture/photo/ImageScreenshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

// The pixel at (x, y) points of a scale-2 image.
CGPixel at(const std::shared_ptr<UIImage>& image, double x, double y) {
  return image->CGImage()->pixelAt(static_cast<std::size_t>(x * 2), static_cast<std::size_t>(y * 2));
}

constexpr CGPixel kWhite{255, 255, 255, 255};
constexpr CGPixel kRed{255, 0, 0, 255};
constexpr CGPixel kBlue{0, 0, 255, 255};

TEST(Screenshot, DrawsEveryShownWindowInWindowOrder) {
  // A white full-screen window with a red square, then a blue window shown
  // over it; a hidden green window is not seen.
  auto main = UIWindow::create();
  main->setBackgroundColor(UIColor::whiteColor());
  auto square = UIView::create(CGRectMake(10, 10, 50, 50));
  square->setBackgroundColor(UIColor::redColor());
  main->addSubview(square);
  main->makeKeyAndVisible();
  auto front = UIWindow::create(CGRectMake(100, 100, 100, 80));
  front->setBackgroundColor(UIColor::blueColor());
  front->makeKeyAndVisible();
  auto hidden = UIWindow::create(CGRectMake(0, 300, 320, 100));
  hidden->setBackgroundColor(UIColor::greenColor());

  auto shot = screenshot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->size().width, 320);
  EXPECT_EQ(shot->size().height, 568);
  EXPECT_EQ(shot->scale(), 2);
  EXPECT_EQ(at(shot, 30, 30), kRed);
  EXPECT_EQ(at(shot, 5, 5), kWhite);
  EXPECT_EQ(at(shot, 150, 150), kBlue);
  EXPECT_EQ(at(shot, 150, 185), kWhite);
  EXPECT_EQ(at(shot, 150, 350), kWhite);

  // Shown again, the white window comes to the front and covers the blue.
  main->setHidden(true);
  main->makeKeyAndVisible();
  EXPECT_EQ(at(screenshot(), 150, 150), kWhite);
}

TEST(Screenshot, PlacesATurnedWindowByItsCentreAndTransform) {
  // A 100 × 40 window centred at (160, 284) turned a quarter clockwise
  // stands 40 wide and 100 high; its left end (red) comes out on top.
  auto window = UIWindow::create(CGRectMake(110, 264, 100, 40));
  window->setBackgroundColor(UIColor::blueColor());
  auto end = UIView::create(CGRectMake(0, 0, 20, 40));
  end->setBackgroundColor(UIColor::redColor());
  window->addSubview(end);
  window->setTransform(CGAffineTransformMakeRotation(std::numbers::pi / 2));
  window->makeKeyAndVisible();

  auto shot = screenshot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(at(shot, 160, 240), kRed);
  EXPECT_EQ(at(shot, 160, 320), kBlue);
  EXPECT_EQ(at(shot, 120, 284).a, 0);  // left of the turned window: nothing
}

}  // namespace
}  // namespace kelvo
