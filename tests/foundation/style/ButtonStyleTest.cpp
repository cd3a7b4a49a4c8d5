#include "foundation/style/ButtonStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

void makePraiseBundle() {
  const std::string root = testing::sandboxRoot() + "/bundle";
  const auto pixel = UIImage::imageWithCGImage(CGImage::create(1, 1, Bytes{200, 150, 0, 255}));
  ASSERT_TRUE(Files::writeAtomically(root + "/button_answer_praise.png", UIImagePNGRepresentation(pixel)).ok());
  Sandbox::setBundleRoot(root);
}

// The views the style added: every subview but the button's own.
std::vector<std::shared_ptr<UIView>> addedViews(const UIButton& button) {
  std::vector<std::shared_ptr<UIView>> added;
  for (const auto& view : button.subviews()) {
    if (view != button.titleLabel() && view != button.imageView()) added.push_back(view);
  }
  return added;
}

TEST(ButtonStyle, PraiseButtonIsAWhiteRoundedBoxWithIconAndCount) {
  makePraiseBundle();
  const auto button = UIButton::create(CGRectMake(0, 0, 10, 10));
  ButtonStyle::setPraiseButton(*button, 12, CGPointMake(4, 6));

  EXPECT_EQ(button->frame(), CGRectMake(4, 6, 65, 22));
  EXPECT_EQ(button->backgroundColor(), UIColor::whiteColor());
  EXPECT_EQ(button->layer()->cornerRadius(), 10);
  EXPECT_EQ(button->layer()->borderWidth(), 1);
  EXPECT_EQ(button->layer()->borderColor(), UIColor::lightGrayColor());

  const auto added = addedViews(*button);
  ASSERT_EQ(added.size(), 2u);
  const auto count = std::dynamic_pointer_cast<UILabel>(added[0]);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "12");
  EXPECT_EQ(count->frame(), CGRectMake(30, 3, 30, 16));
  EXPECT_EQ(count->font().pointSize(), 12);
  EXPECT_EQ(count->textColor(), UIColor::lightGrayColor());

  const auto icon = std::dynamic_pointer_cast<UIImageView>(added[1]);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->frame(), CGRectMake(7, 1, 20, 20));
  ASSERT_NE(icon->image(), nullptr);
  EXPECT_EQ(icon->image()->name(), "button_answer_praise.png");
}

TEST(ButtonStyle, PraiseCountIsWrittenAsANumber) {
  for (const int value : {0, -3, 1000}) {
    SCOPED_TRACE(value);
    const auto button = UIButton::create();
    ButtonStyle::setPraiseButton(*button, value, CGPointZero);
    const auto count = std::dynamic_pointer_cast<UILabel>(addedViews(*button).at(0));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), std::to_string(value));
  }
}

}  // namespace
}  // namespace kelvo
