// The answer screen's guides on the manual clock: the guide button gone
// once the guide was opened, its layers half a second after the start and
// again after the screen comes back; the picture guide's fades.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "account/manager/UserDefaultHandler.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CAAnimation.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CATextLayer.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"
#include "question/guide/AnswerViewShowGongLueButton.h"
#include "question/guide/ImagePreViewGuideView.h"
#include "question/screen/QuestionScreensRegistration.h"
#include "QuestionOverLoopback.h"

namespace kelvo {
namespace {

// Each test starts with the guide button at (230, 400, 80, 80) in a visible key window, with the
// question screens registered.
class GuideTest : public testing::QuestionOverLoopback {
 protected:
  GuideTest() {
    registerQuestionScreens();
    window->makeKeyAndVisible();
    window->addSubview(button);
  }
  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<AnswerViewShowGongLueButton> button = AnswerViewShowGongLueButton::create(CGRectMake(230, 400, 80, 80));
};

TEST_F(GuideTest, TheButtonLeavesOnceTheGuideWasOpened) {
  // With the first-time flag false for `kFirstKey`, `startAnimation` takes the button off its
  // superview at once, and no layer appears even a second later.
  UserDefaultHandler::setIsFirstUserDefault(false, AnswerViewShowGongLueButton::kFirstKey);
  button->startAnimation();
  EXPECT_EQ(button->superview(), nullptr);
  RunLoop::main().advance(1);
  EXPECT_EQ(button->layer1(), nullptr);
}

TEST_F(GuideTest, TheLayersComeHalfASecondAfterTheStart) {
  // With the flag true, no layers exist at 0.4 s and they are present at 0.5 s.
  UserDefaultHandler::setIsFirstUserDefault(true, AnswerViewShowGongLueButton::kFirstKey);
  button->startAnimation();
  RunLoop::main().advance(0.4);
  EXPECT_EQ(button->layer1(), nullptr);
  RunLoop::main().advance(0.1);
  ASSERT_NE(button->layer1(), nullptr);
  struct Row {
    std::shared_ptr<CALayer> layer;
    double z;
    const char* key;
    double repeat;
  };
  // Every layer is 50 by 50 at (15, 15), which centres it in the 80-point button since (80 − 50) /
  // 2 = 15, and its corner radius of 25 makes it a circle. Layer1 animates once; the two ring
  // layers repeat forever.
  const Row rows[] = {
      {button->layer1(), 4, "la1", 0},
      {button->layer2(), 2, "tr2", HUGE_VALF},
      {button->layer3(), 3, "tr3", HUGE_VALF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    ASSERT_NE(row.layer, nullptr);
    EXPECT_EQ(row.layer->superlayer(), button->layer());
    EXPECT_EQ(row.layer->frame(), CGRectMake(15, 15, 50, 50));
    EXPECT_DOUBLE_EQ(row.layer->zPosition(), row.z);
    EXPECT_DOUBLE_EQ(row.layer->cornerRadius(), 25);
    ASSERT_TRUE(row.layer->backgroundColor());
    // Colour components are fractions, so a green value of 204 is compared as 204/255.
    EXPECT_NEAR(row.layer->backgroundColor()->green(), 204 / 255.0, 1e-9);
    const auto animation = row.layer->animationForKey(row.key);
    ASSERT_NE(animation, nullptr);
    EXPECT_DOUBLE_EQ(animation->duration(), 1.6);
    EXPECT_EQ(animation->repeatCount(), row.repeat);
  }
  ASSERT_EQ(button->layer1()->sublayers().size(), 1u);
  auto text = std::dynamic_pointer_cast<CATextLayer>(button->layer1()->sublayers().front());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->string(), "答题\n攻略");
  // The label sits at (25, 34) inside its 50-point badge, centred horizontally.
  EXPECT_EQ(text->position(), CGPointMake(25, 34));
  EXPECT_DOUBLE_EQ(text->fontSize(), 13);
  EXPECT_EQ(text->alignmentMode(), kCAAlignmentCenter);
  // The badge pops once; the rings go on.
  RunLoop::main().advance(2);
  // Two seconds later the 1.6-second badge animation has finished and been removed, while the ring
  // animation is still attached.
  EXPECT_EQ(button->layer1()->animationForKey("la1"), nullptr);
  EXPECT_NE(button->layer2()->animationForKey("tr2"), nullptr);
}

TEST_F(GuideTest, TheLayersComeBackAfterTheScreenDisappearsAndAppears) {
  UserDefaultHandler::setIsFirstUserDefault(true, AnswerViewShowGongLueButton::kFirstKey);
  button->startAnimation();
  RunLoop::main().advance(0.5);
  // Shown again without having gone: nothing is added twice.
  button->startAnimationAgainWhenAppear();
  EXPECT_EQ(button->layer()->sublayers().size(), 3u);

  const auto old = button->layer1();
  // `disappear` detaches all three layers and clears `layer1`.
  button->disappear();
  EXPECT_EQ(button->layer1(), nullptr);
  EXPECT_EQ(old->superlayer(), nullptr);
  EXPECT_TRUE(button->layer()->sublayers().empty());
  // Right after a `disappear`, the layers and the badge animation are back without advancing the
  // clock; unlike the first start, there is no half-second wait.
  button->startAnimationAgainWhenAppear();
  ASSERT_NE(button->layer1(), nullptr);
  EXPECT_NE(button->layer1()->animationForKey("la1"), nullptr);
  EXPECT_EQ(button->layer()->sublayers().size(), 3u);
  EXPECT_TRUE(button->canAddAnimationWhenButtonAppear());
}

TEST_F(GuideTest, TheOverlayFadesInBelowItsSiblingAndOutOnATap) {
  auto screen = UIView::create(CGRectMake(0, 0, 320, 568));
  auto composer = UIView::create(CGRectMake(0, 500, 320, 68));
  screen->addSubview(composer);
  window->addSubview(screen);
  auto guide = ImagePreViewGuideView::imagePreViewGuideViewWithFrame(CGRectMake(0, 0, 320, 500));
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->frame(), CGRectMake(0, 0, 320, 500));
  // The guide is inserted below the sibling it is given, at index 0 of the screen's subviews,
  // beneath the composer.
  guide->showOnView(screen, composer);
  ASSERT_EQ(screen->subviews().size(), 2u);
  EXPECT_EQ(screen->subviews()[0], guide);
  // Fades in from opacity 0 to 1 over 0.3 s, after which its alpha is 1.
  const auto fade = std::dynamic_pointer_cast<CABasicAnimation>(guide->layer()->animationForKey("opacity"));
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->fromValue(), CAAnimationValue(0.0));
  EXPECT_EQ(fade->toValue(), CAAnimationValue(1.0));
  EXPECT_DOUBLE_EQ(fade->duration(), 0.3);
  RunLoop::main().advance(0.3);
  EXPECT_DOUBLE_EQ(guide->alpha(), 1);

  // After a tap the guide is still attached at 0.2 s and detached by 0.35 s.
  guide->tapBackgound(*guide->gestureRecognizers().front());
  RunLoop::main().advance(0.2);
  EXPECT_EQ(guide->superview(), screen);
  RunLoop::main().advance(0.15);
  EXPECT_EQ(guide->superview(), nullptr);
}

}  // namespace
}  // namespace kelvo
