#include "platform/uikit/UIScreenProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "LoggingController.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

using testing::CallLog;
using testing::makeController;

class UIScreenProbeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }

  std::shared_ptr<UIButton> addButton(const std::string& title, CGRect frame) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setFrame(frame);
    button->addTarget(this, [this, title](UIControl&, UIEvent*) { taps.push_back(title); },
                      UIControlEventTouchUpInside);
    screen->view()->addSubview(button);
    return button;
  }

  std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::vector<std::string> taps;
};

TEST_F(UIScreenProbeFixture, DumpsTheWindowsAndWhatTheirViewsShow) {
  auto panel = UIView::create(CGRectMake(10, 20, 300, 100));
  panel->setAlpha(0.5);
  screen->view()->addSubview(panel);
  auto label = UILabel::create(CGRectMake(0, 0, 100, 20.5));
  label->setText("He said \"hi\"");
  panel->addSubview(label);
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setTitle("OK", UIControlStateNormal);
  button->setFrame(CGRectMake(0, 30, 80, 44));
  button->setSelected(true);
  button->setEnabled(false);
  panel->addSubview(button);
  auto avatar = UIImageView::create(CGRectMake(0, 80, 20, 20));
  avatar->setHidden(true);
  avatar->setAccessibilityLabel("avatar");
  panel->addSubview(avatar);

  EXPECT_EQ(UIScreenProbe::dump(),
            "UIWindow frame=(0,0,320,568) level=0 key\n"
            "  UIView frame=(0,0,320,568) vc=UIViewController\n"
            "    UIView frame=(10,20,300,100) alpha=0.5\n"
            "      UILabel frame=(0,0,100,20.5) text=\"He said \\\"hi\\\"\"\n"
            "      UIButton frame=(0,30,80,44) text=\"OK\" selected disabled\n"
            "      UIImageView frame=(0,80,20,20) hidden label=\"avatar\" image=\"\"\n");
  EXPECT_EQ(UIScreenProbe::dumpView(panel, true),
            "UIView frame=(10,20,300,100) alpha=0.5\n"
            "  UILabel frame=(0,0,100,20.5) text=\"He said \\\"hi\\\"\"\n"
            "  UIButton frame=(0,30,80,44) text=\"OK\" selected disabled\n");
}

TEST_F(UIScreenProbeFixture, FindsOnlyWhatIsVisibleFrontmostFirst) {
  auto back = addButton("Send", CGRectMake(0, 100, 100, 44));
  auto front = addButton("Send", CGRectMake(0, 300, 100, 44));
  auto hidden = addButton("Send", CGRectMake(0, 400, 100, 44));
  hidden->setHidden(true);
  auto avatar = UIImageView::create(CGRectMake(200, 100, 40, 40));
  avatar->setAccessibilityLabel("avatar");
  screen->view()->addSubview(avatar);

  EXPECT_EQ(UIScreenProbe::findViewsWithText("Send"), (std::vector<std::shared_ptr<UIView>>{front, back}));
  EXPECT_EQ(UIScreenProbe::findViewsWithAccessibilityLabel("avatar"), std::vector<std::shared_ptr<UIView>>{avatar});
  EXPECT_EQ(UIScreenProbe::findViewsOfClass("UIImageView"), std::vector<std::shared_ptr<UIView>>{avatar});
  EXPECT_EQ(UIScreenProbe::findViews<UIButton>().size(), 2u);

  avatar->setAlpha(0);
  EXPECT_TRUE(UIScreenProbe::findViewsWithAccessibilityLabel("avatar").empty());
  window->setHidden(true);
  EXPECT_EQ(UIScreenProbe::findViewWithText("Send"), nullptr);
}

TEST_F(UIScreenProbeFixture, ImagesAreFoundByTheNameTheDumpGives) {
  auto picture = UIImage::imageWithContentsOfFile(testing::fixturePath("quality/page-plus7.png"));
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->name(), "page-plus7.png");
  auto back = addButton("Back", CGRectMake(0, 100, 100, 44));
  back->setBackgroundImage(picture, UIControlStateNormal);
  auto front = addButton("Front", CGRectMake(0, 300, 100, 44));
  front->setImage(picture, UIControlStateNormal);
  auto empty = UIImageView::create(CGRectMake(200, 100, 40, 40));
  screen->view()->addSubview(empty);
  auto label = UILabel::create(CGRectMake(200, 200, 40, 40));
  screen->view()->addSubview(label);

  EXPECT_EQ(UIScreenProbe::shownImageName(*back), "page-plus7.png") << "a button's background when it has no image";
  EXPECT_EQ(UIScreenProbe::shownImageName(*empty), "") << "an image view without an image";
  EXPECT_EQ(UIScreenProbe::shownImageName(*label), std::nullopt);
  EXPECT_NE(UIScreenProbe::dump().find("text=\"Front\" image=\"page-plus7.png\""), std::string::npos);

  EXPECT_EQ(UIScreenProbe::findViewWithImage("page-plus7.png"), front);
  front->setHidden(true);
  EXPECT_EQ(UIScreenProbe::findViewWithImage("page-plus7.png"), back);
  ASSERT_TRUE(UIScreenProbe::tapViewWithImage("page-plus7.png"));
  EXPECT_EQ(taps, std::vector<std::string>{"Back"});
  EXPECT_FALSE(UIScreenProbe::tapViewWithImage("nothing.png"));
}

TEST_F(UIScreenProbeFixture, PicturesTheBundleLacksAreNamedAndRecordedWithTheirScreen) {
  UIImage::forgetMissingImages();
  auto view = UIImageView::create(CGRectMake(0, 0, 20, 20));
  view->setImage(UIImage::imageNamed("image_never_drawn"));
  screen->view()->addSubview(view);
  auto button = addButton("Go", CGRectMake(0, 100, 100, 44));
  button->setImage(UIImage::imageNamed("button_never_drawn"), UIControlStateNormal);
  auto plate = addButton("Plate", CGRectMake(0, 200, 100, 44));
  plate->setBackgroundImage(UIImage::imageNamed("plate_never_drawn"), UIControlStateNormal);
  plate->setBackgroundImage(UIImage::imageNamed("image_kelvito_jump_0"), UIControlStateHighlighted);

  EXPECT_EQ(UIImage::imageNamed("image_never_drawn"), nullptr) << "a miss is still nothing to the caller";
  EXPECT_EQ(UIScreenProbe::shownImageName(*view), "missing:image_never_drawn");
  EXPECT_EQ(UIScreenProbe::shownImageName(*button), "missing:button_never_drawn");
  EXPECT_EQ(UIScreenProbe::shownImageName(*plate), "missing:plate_never_drawn");
  plate->setHighlighted(true);
  EXPECT_EQ(UIScreenProbe::shownImageName(*plate), "image_kelvito_jump_0") << "the state's own picture";
  EXPECT_NE(UIScreenProbe::dump().find("UIImageView frame=(0,0,20,20) image=\"missing:image_never_drawn\""),
            std::string::npos);
  view->setImage(nullptr);
  EXPECT_EQ(UIScreenProbe::shownImageName(*view), "") << "no picture asked for";

  // Counting a numbered series ends at its first gap: that is no missing
  // picture, a gap further on or a series never begun is.
  for (int i = 0; UIImage::imageNamed("image_kelvito_jump_" + std::to_string(i)); ++i) {
  }
  UIImage::imageNamed("image_kelvito_jump_12");
  UIImage::imageNamed("image_never_counted_1");
  const std::string shown = UIScreenProbe::classNameOf(*screen);
  EXPECT_EQ(UIImage::missingImages(), (std::vector<UIImage::MissingImage>{{"image_never_drawn", shown},
                                                                          {"button_never_drawn", shown},
                                                                          {"plate_never_drawn", shown},
                                                                          {"image_kelvito_jump_12", shown},
                                                                          {"image_never_counted_1", shown}}))
      << "each once, with the screen on show";
}

TEST_F(UIScreenProbeFixture, TapsReachWhatAPersonWouldTouch) {
  addButton("Send", CGRectMake(20, 100, 100, 44));
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("Send"));
  EXPECT_EQ(taps, std::vector<std::string>{"Send"});

  // A window of a higher level in front takes the touch.
  auto overlay = UIWindow::create();
  overlay->setWindowLevel(UIWindowLevelAlert);
  overlay->makeKeyAndVisible();
  EXPECT_FALSE(UIScreenProbe::tapViewWithText("Send"));
  overlay->setHidden(true);

  // So does a view on top in the same window.
  auto cover = UIView::create(CGRectMake(0, 90, 320, 100));
  screen->view()->addSubview(cover);
  EXPECT_FALSE(UIScreenProbe::tapViewWithText("Send"));
  EXPECT_FALSE(UIScreenProbe::tapViewWithText("nothing shows this"));
  EXPECT_EQ(taps, std::vector<std::string>{"Send"});

  // A view that takes no touches lets them through to what is behind.
  cover->setUserInteractionEnabled(false);
  EXPECT_TRUE(UIScreenProbe::tapViewWithText("Send"));
  EXPECT_EQ(taps.size(), 2u);
}

TEST_F(UIScreenProbeFixture, TheVisibleControllerIsTheTopOfWhatTheKeyWindowShows) {
  auto log = std::make_shared<CallLog>();
  auto a = makeController("A", log);
  auto b = makeController("B", log);
  auto nav = UINavigationController::create(a);
  window->setRootViewController(nav);
  nav->pushViewController(b, false);
  EXPECT_EQ(UIScreenProbe::visibleViewController(), b);

  auto modal = makeController("M", log);
  b->presentViewController(modal, false);
  EXPECT_EQ(UIScreenProbe::visibleViewController(), modal);
}

}  // namespace
}  // namespace kelvo
