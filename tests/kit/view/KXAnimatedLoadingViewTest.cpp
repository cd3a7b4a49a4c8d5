#include "kit/view/KXAnimatedLoadingView.h"

#include <gtest/gtest.h>

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {
namespace {

TEST(KXAnimatedLoadingView, JumpsBesideItsCaptionWhileAnimating) {
  auto view = KXAnimatedLoadingView::initWithStyle(0);
  EXPECT_EQ(view->frame(), CGRectMake(0, 0, 320, 100));
  // Around the view's centre (160, 50).
  EXPECT_EQ(view->imageView()->frame(), CGRectMake(81.5, 17.5, 37, 55));
  EXPECT_EQ(view->labelTitle()->frame(), CGRectMake(120, 40, 110, 20));
  EXPECT_EQ(view->labelTitle()->text(), "Kelvito正在努力加载中...");
  // Every numbered frame of the bundle, 0 to 7, repeated without end.
  ASSERT_EQ(view->imageView()->animationImages().size(), 8u);
  EXPECT_EQ(view->imageView()->animationImages()[0]->name(), "image_kelvito_jump_0");
  EXPECT_EQ(view->imageView()->animationRepeatCount(), 0);

  view->startAnimating();
  EXPECT_FALSE(view->isHidden());
  EXPECT_TRUE(view->imageView()->isAnimating());
  view->stopAnimating();
  EXPECT_TRUE(view->isHidden());
  EXPECT_FALSE(view->imageView()->isAnimating());

  // A style without frames keeps the ones there are.
  view->setStyle(3);
  EXPECT_EQ(view->style(), 3);
  EXPECT_EQ(view->imageView()->animationImages().size(), 8u);
}

}  // namespace
}  // namespace kelvo
